#include "commands/training_row.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quillmere {
namespace {

TEST(TrainingRow, IsCompleteOnlyWhenEachOfItsThreeCellsIsANumberAsAWhole) {
  struct Case {
    std::array<std::string, 3> cells;
    std::array<bool, 3> numbers;
  };
  const std::vector<Case> cases{
      {{"0", "1", "0.9"}, {true, true, true}},
      {{" 1 ", "\t0", "9e-1"}, {true, true, true}},  // white space around a number is fine
      {{"0", "1", "0.9 and"}, {true, true, false}},  // a leading number is not enough
      {{"", "1", "0.1"}, {false, true, true}},
      {{"1e400", "1", "0.1"}, {false, true, true}},  // beyond the double range
      {{"nan", "inf", "-"}, {false, false, false}},
      {{"0,5", "1", "0.1"}, {false, true, true}},
      {{"1e-400", "-0", "1"}, {true, true, true}},  // too small for a double: 0
  };
  for (const Case& c : cases) {
    for (int row = 0; row < 4; ++row) {
      std::array<std::string, 12> table;
      // The other nine cells hold no number, so reading from a wrong row or column would show up.
      table.fill("junk");
      for (int column = 0; column < 3; ++column) {
        table[std::size_t(3 * row + column)] = c.cells[std::size_t(column)];
      }
      const TrainingRow read = ReadTrainingRow(table, row);
      for (std::size_t column = 0; column < 3; ++column) {
        EXPECT_EQ(read.cells[column].has_value(), c.numbers[column])
            << '"' << c.cells[column] << "\" in row " << row;
      }
      EXPECT_EQ(read.complete(), c.numbers[0] && c.numbers[1] && c.numbers[2]);
      if (read.complete()) {
        // Only the middle cell is compared: std::stod can throw on 1e-400, which stands in a first
        // cell.
        EXPECT_EQ(*read.cells[1], std::stod(c.cells[1]));
      }
    }
  }
}

TEST(TrainingRow, RowsAreNamedAsTheTrainingTableNamesThem) {
  EXPECT_EQ(RowCaption(0), "Train 1");
  EXPECT_EQ(RowCaption(3), "Train 4");
  EXPECT_EQ(RowCaptionWithInputs(1), "Train 2 (0, 1)");
  EXPECT_EQ(RowCaptionWithInputs(2), "Train 3 (1, 0)");
}

TEST(TrainingRow, TheFourRowsStandAtTheCornersOfTheUnitSquareInBinaryOrder) {
  for (int row = 0; row < 4; ++row) {
    // Row 2, for example, gives 2 / 2 = 1 and 2 % 2 = 0, the inputs (1, 0).
    EXPECT_EQ(kRowInputs[std::size_t(row)][0], row / 2) << row;
    EXPECT_EQ(kRowInputs[std::size_t(row)][1], row % 2) << row;
  }
}

}  // namespace
}  // namespace quillmere
