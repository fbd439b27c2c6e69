#pragma once

#include <array>
#include <string>
#include <vector>

namespace quillmere {

// A row of the training table that trains: its three cells read strictly as numbers.
struct TrainedRow {
  double input1 = 0;  // the first input
  double input2 = 0;  // the second input
  double target = 0;  // the output the network should give
};

// The rows of the twelve cells (row-major, 3r + c) whose three cells read strictly as numbers,
// in table order; every other row is skipped.
std::vector<TrainedRow> ReadTrainedRows(const std::array<std::string, 12>& cells);

}  // namespace quillmere
