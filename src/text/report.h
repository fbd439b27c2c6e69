#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/network.h"

namespace quillmere {

// What the window shows of a training session, as its texts.
struct ShownTexts {
  std::array<std::string, 12> cells;     // the training table, row-major: 3r + c
  std::array<std::string, 4> rowErrors;  // the output table's errors, rows 0 to 3
  std::string totalError;                // the largest row error
  std::string learnRate;                 // the learning rate as shown
};

// A plain-text report for pasting: the nine weights and biases at full precision, the training
// table with each row's error, the total error and the learning rate (shown and exact). Columns
// are aligned with spaces, lines end in '\n'; control characters in the texts become spaces.
std::string NetworkReport(const Network& net, const ShownTexts& shown, double learnRate);

}  // namespace quillmere
