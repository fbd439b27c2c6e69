#include "commands/training_row.h"

#include <cstddef>

#include "text/number_text.h"

namespace quillmere {

TrainingRow ReadTrainingRow(const std::array<std::string, 12>& cells, int row) {
  TrainingRow read;
  for (std::size_t column = 0; column < 3; ++column) {
    read.cells[column] = ReadStrictNumber(cells.at(3 * static_cast<std::size_t>(row) + column));
  }
  return read;
}

std::string RowCaption(int row) {
  return "Train " + std::to_string(row + 1);
}

std::string RowCaptionWithInputs(int row) {
  const auto& in = kRowInputs[static_cast<std::size_t>(row & 3)];
  return RowCaption(row) + " (" + std::to_string(in[0]) + ", " + std::to_string(in[1]) + ")";
}

}  // namespace quillmere
