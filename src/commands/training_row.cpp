/*
 * Takes row-major cells 3r to 3r + 2 and parses each on its own: row 2 reads cells 6, 7 and 8.
 */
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

}  // namespace quillmere
