#pragma once

#include <array>
#include <optional>
#include <string>

namespace quillmere {

// The inputs of the four rows, in the order the rows stand: (0,0), (0,1), (1,0), (1,1). The Test
// command evaluates exactly these, and the presets write them into the input cells.
inline constexpr std::array<std::array<int, 2>, 4> kRowInputs{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};

// A training row's three cells (input 1, input 2, target), each read strictly: a cell whose whole
// text is not a number is nothing.
struct TrainingRow {
  std::array<std::optional<double>, 3> cells;

  // A complete row trains, and the maps fill its point; any other is skipped and hollow.
  bool complete() const { return cells[0] && cells[1] && cells[2]; }
};

// Row `row` (0 to 3) of the twelve cell texts (row-major, 3r + c).
TrainingRow ReadTrainingRow(const std::array<std::string, 12>& cells, int row);

// A row as the main window's training table names it: "Train 1" to "Train 4" (row 0 is Train 1).
std::string RowCaption(int row);

// The same with the logical inputs the Test command gives it: "Train 3 (1, 0)".
std::string RowCaptionWithInputs(int row);

}  // namespace quillmere
