/*
 * Checks how a Sheet stores its texts and reports writes to its one listener. Each notice names
 * the part that changed and an index, with -1 where no single place applies. Some setters stay
 * silent when the text is unchanged, while cells and the total always report. The listener belongs
 * to the sheet object and not to its contents, which decides what copying and assigning do. The
 * last test covers the length limit on cell text, counted in UTF-16 units although the strings
 * hold UTF-8.
 */
#include "commands/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/report.h"

namespace quillmere {
namespace {

// A sheet whose every notice is kept.
struct ListenedSheet : ::testing::Test {
  Sheet sheet;
  std::vector<SheetChange> told;
  void SetUp() override {
    sheet.SetListener([this](const SheetChange& change) { told.push_back(change); });
  }
};

TEST_F(ListenedSheet, EachWriteTellsWhatItChangedAndWhere) {
  sheet.SetCell(4, "1");
  sheet.Mark(4, true);
  sheet.SetRowError(2, ".8000");
  sheet.SetTotalError(".8000");
  sheet.SetLearnRate("1.100");
  sheet.ClearRanking();
  sheet.AddRanking(".8000 1");
  // Both additions report index 0: ".8000 0" sorts ahead of ".8000 1", so it takes the first place
  // and pushes the earlier entry down.
  sheet.AddRanking(".8000 0");  // sorts before the first
  const std::vector<SheetChange> expected{{SheetPart::Cells, 4},      {SheetPart::Marks, 4},
                                          {SheetPart::RowErrors, 2},  {SheetPart::TotalError, -1},
                                          {SheetPart::LearnRate, -1}, {SheetPart::Ranking, -1},
                                          {SheetPart::Ranking, 0},    {SheetPart::Ranking, 0}};
  EXPECT_EQ(told, expected);
}

TEST_F(ListenedSheet, TextsThatStayTellNothingButCellsAndTheTotalAlwaysTell) {
  sheet.SetRowError(1, "");  // as it was
  sheet.SetLearnRate(Sheet::kLearnRateBefore);
  sheet.Mark(3, false);
  EXPECT_TRUE(told.empty());
  // A cell written with its own text is still put back as written in the window, and every
  // Test command's total counts for the breakdown notice.
  sheet.SetCell(0, "");
  sheet.SetTotalError(Sheet::kTotalErrorBefore);
  EXPECT_EQ(told.size(), 2u);
}

TEST_F(ListenedSheet, ACopyHasTheTextsButNoListenerAndAnAssignmentTellsEverything) {
  sheet.SetCell(7, "0.9");
  Sheet copy = sheet;
  EXPECT_EQ(copy, sheet);
  // Drops the notice of the SetCell above, so that what follows is counted from nothing.
  told.clear();
  copy.SetCell(7, "0.1");  // tells no one: the copy is not listened to
  EXPECT_TRUE(told.empty());
  EXPECT_NE(copy, sheet);
  // The assignment takes over the texts but keeps this sheet's own listener, although the copy has
  // none. It sends a single notice covering all parts instead of one for each changed text.
  sheet = copy;
  EXPECT_EQ(sheet.Cell(7), "0.1");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].parts, SheetParts::All());
  EXPECT_EQ(told[0].index, -1);
}

TEST_F(ListenedSheet, WithoutAListenerWritesStillHappen) {
  sheet.SetListener(nullptr);
  sheet.SetTotalError("NaN");
  EXPECT_EQ(sheet.TotalError(), "NaN");
  EXPECT_TRUE(told.empty());
}

TEST(SheetParts, CombineAndTell) {
  const SheetParts parts = SheetParts(SheetPart::Cells) | SheetPart::Ranking;
  EXPECT_TRUE(parts.has(SheetPart::Cells));
  EXPECT_TRUE(parts.has(SheetPart::Ranking));
  EXPECT_FALSE(parts.has(SheetPart::Marks));
  EXPECT_TRUE(SheetParts().empty());
  for (SheetPart part : {SheetPart::Cells, SheetPart::Marks, SheetPart::RowErrors,
                         SheetPart::TotalError, SheetPart::LearnRate, SheetPart::Ranking}) {
    EXPECT_TRUE(SheetParts::All().has(part));
  }
}

TEST(CellText, KeepsAtMostTheCellsUnitsAndCutsAPairAsTheEditorDoes) {
  const std::string full(kMaxCellUnits, '7');
  struct Case {
    std::string text;
    std::string held;
  };
  const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
  const std::string aWithRing = "\xC3\xA5";      // one unit in two bytes
  // With one unit left, a two-unit character is cut in half and its remaining half becomes "?",
  // while the "b" after it is dropped. With no unit left, nothing of the character remains, not
  // even the "?".
  const std::vector<Case> cases{
      {"", ""},
      {full, full},
      {full + "8", full},
      {std::string(kMaxCellUnits - 2, 'a') + smile, std::string(kMaxCellUnits - 2, 'a') + smile},
      {std::string(kMaxCellUnits - 1, 'a') + smile + "b",
       std::string(kMaxCellUnits - 1, 'a') + "?"},
      {std::string(kMaxCellUnits, 'a') + smile, std::string(kMaxCellUnits, 'a')},
      {[&] {
         std::string s;
         for (std::size_t i = 0; i < kMaxCellUnits + 5; ++i) s += aWithRing;
         return s;
       }(),
       [&] {
         // The result holds twice kMaxCellUnits bytes, so a limit counted in bytes would cut this
         // text too early.
         std::string s;
         for (std::size_t i = 0; i < kMaxCellUnits; ++i) s += aWithRing;
         return s;
       }()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellText(c.text), c.held) << c.text.size() << " bytes";
  }
  Sheet sheet;
  // SetCell applies the same limit, so a stored cell cannot exceed it.
  sheet.SetCell(11, full + "tail");
  EXPECT_EQ(sheet.Cell(11), full);
}

}  // namespace
}  // namespace quillmere
