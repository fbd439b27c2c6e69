#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/network.h"

namespace quillmere {

// The shortest text that reads back as exactly value, in the C locale ("0.30000000000000004",
// "1e-07"); the non-finite values as the number texts write them ("NaN", "Inf", "-Inf").
std::string RoundTripText(double value);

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
