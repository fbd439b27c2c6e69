// What the commands write into the sheet is what is read back, from the sheet alone and from the
// window that shows it: one test body, run against both.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "form_texts.h"
#include "text/report.h"
#include "ui/program.h"

namespace quillmere {
namespace {

// The sheet with the plain host of the tests, set up as the window starts: the XOR table.
struct SheetAlone {
  PlainPanel panel;
  SheetAlone() { ApplyPreset(panel.sheet(), Preset::Xor); }

  Sheet& sheet() { return panel.sheet(); }
  Panel& host() { return panel; }
  std::string cell(int index) { return panel.sheet().Cell(index); }
  std::string rowError(int row) { return panel.sheet().RowError(row); }
  std::string totalError() { return panel.sheet().TotalError(); }
  std::string learnRate() { return panel.sheet().LearnRate(); }
  std::string rankingEntry(int index) { return panel.sheet().RankingEntry(index); }
  bool marked(int index) { return panel.sheet().Marked(index); }
};

// The window, every text read from its widgets.
struct WindowShown {
  Program program;
  MainForm& form = program.form;

  Sheet& sheet() { return form.document().sheet(); }
  Panel& host() { return form.document(); }
  std::string cell(int index) { return ShownCell(form, index); }
  std::string rowError(int row) { return ShownRowError(form, row); }
  std::string totalError() { return ShownTotalError(form); }
  std::string learnRate() { return ShownText(form, QStringLiteral("lblLearnRate")); }
  std::string rankingEntry(int index) { return ShownRankingEntry(form, index); }
  bool marked(int index) {
    const auto* edit = form.findChild<QLineEdit*>(QStringLiteral("TrainData_%1").arg(index));
    return edit != nullptr && !edit->toolTip().isEmpty();
  }
};

template <typename Holder>
struct TextsContract : ::testing::Test {
  Holder holder;
};

using Holders = ::testing::Types<SheetAlone, WindowShown>;
TYPED_TEST_SUITE(TextsContract, Holders);

TYPED_TEST(TextsContract, StartsWithTheXorTableAndTheStatusLabelsOwnNames) {
  auto& h = this->holder;
  const std::vector<std::string> xorTable{"0", "0", "0.1", "0", "1", "0.9",
                                          "1", "0", "0.9", "1", "1", "0.1"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(h.cell(i), xorTable[std::size_t(i)]) << i;
  for (int row = 0; row < 4; ++row) EXPECT_EQ(h.rowError(row), "") << row;
  EXPECT_EQ(h.totalError(), "lblTotError");
  EXPECT_EQ(h.learnRate(), "lblLearnRate");
  EXPECT_EQ(h.rankingEntry(0), "");
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(h.marked(i)) << i;
}

TYPED_TEST(TextsContract, EveryTextReadsBackAsWrittenAndACellHoldsAtMostItsUnits) {
  auto& h = this->holder;
  Sheet& sheet = h.sheet();
  const std::vector<std::string> cells{"",
                                       "1e400",
                                       "nan",
                                       " 0.5 ",
                                       "\xD9\xA3",
                                       "-",
                                       "x\ty",
                                       "\xF0\x9F\x98\x80",
                                       "0,9",
                                       "1",
                                       "0",
                                       "\xE2\x80\x8F"
                                       "1"};
  for (int i = 0; i < 12; ++i) sheet.SetCell(i, cells[std::size_t(i)]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(h.cell(i), cells[std::size_t(i)]) << i;

  const std::string full(kMaxCellUnits, '9');
  sheet.SetCell(3, full + "and more");
  EXPECT_EQ(h.cell(3), full);
  sheet.SetCell(4, std::string(kMaxCellUnits - 1, '1') + "\xF0\x9F\x98\x80");
  EXPECT_EQ(h.cell(4), std::string(kMaxCellUnits - 1, '1') + "?");

  const std::vector<std::string> errors{"1.2621", "NaN", "Inf", ".0000"};
  for (int row = 0; row < 4; ++row) sheet.SetRowError(row, errors[std::size_t(row)]);
  sheet.SetTotalError("2.5379");
  sheet.SetLearnRate("2.838");
  for (int row = 0; row < 4; ++row) EXPECT_EQ(h.rowError(row), errors[std::size_t(row)]) << row;
  EXPECT_EQ(h.totalError(), "2.5379");
  EXPECT_EQ(h.learnRate(), "2.838");
}

TYPED_TEST(TextsContract, TheRankingKeepsCharacterCodeOrderAndReadsEmptyPastItsEnd) {
  auto& h = this->holder;
  Sheet& sheet = h.sheet();
  sheet.ClearRanking();
  for (const char* entry : {"9.0000 0", "12.0000 1", ".0000 2", ".0000 3"}) sheet.AddRanking(entry);
  const std::vector<std::string> expected{".0000 2", ".0000 3", "12.0000 1", "9.0000 0"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(h.rankingEntry(i), expected[std::size_t(i)]) << i;
  EXPECT_EQ(h.rankingEntry(4), "");
  EXPECT_EQ(h.rankingEntry(-1), "");
  // Fewer entries are shown by the next yield at the latest.
  sheet.ClearRanking();
  sheet.AddRanking("NaN 1");
  sheet.AddRanking("Inf 0");
  ASSERT_TRUE(h.host().Yield());
  EXPECT_EQ(h.rankingEntry(0), "Inf 0");
  EXPECT_EQ(h.rankingEntry(1), "NaN 1");
  EXPECT_EQ(h.rankingEntry(2), "");
}

TYPED_TEST(TextsContract, ARunMarksTheCellsOfItsRowsThatAreNotNumbersAndUnmarksThemLater) {
  auto& h = this->holder;
  Sheet& sheet = h.sheet();
  Session session;
  // Every target a word: the two rows the run chooses are each marked in their target only.
  for (int row = 0; row < 4; ++row) sheet.SetCell(3 * row + 2, "word");
  ASSERT_TRUE(TrainCommand(session, sheet, h.host()));
  std::vector<int> marked;
  for (int i = 0; i < 12; ++i) {
    if (h.marked(i)) marked.push_back(i);
  }
  ASSERT_EQ(marked.size(), 2u);
  for (int i : marked) EXPECT_EQ(i % 3, 2) << i;
  for (int row = 0; row < 4; ++row) sheet.SetCell(3 * row + 2, "0.5");
  ASSERT_TRUE(TrainCommand(session, sheet, h.host()));
  for (int i : marked) EXPECT_FALSE(h.marked(i)) << i;
}

TEST(WindowSheet, WhatIsTypedIntoACellIsInTheSheetAtOnceAndTheEditorKeepsItsCursor) {
  Program program;
  MainForm& form = program.form;
  auto* edit = form.findChild<QLineEdit*>(QStringLiteral("TrainData_5"));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("0.75"));
  EXPECT_EQ(form.document().sheet().Cell(5), "0.75");
  edit->setCursorPosition(1);
  QTest::keyClick(edit, Qt::Key_Backspace);  // the "0" goes; the cursor stays where it was
  EXPECT_EQ(form.document().sheet().Cell(5), ".75");
  EXPECT_EQ(edit->cursorPosition(), 0);
  // The first Test reads the typed target.
  TestCommand(form.document().session(), form.document().sheet());
  Session reference = form.document().session();
  Sheet typed;
  ApplyPreset(typed, Preset::Xor);
  typed.SetCell(5, ".75");
  TestCommand(reference, typed);
  EXPECT_EQ(form.document().sheet().RowError(1), typed.RowError(1));
}

TEST(WindowSheet, BytesThatAreNotUtf8ReadBackAsTheCellHoldsThem) {
  Program program;
  MainForm& form = program.form;
  form.document().sheet().SetCell(0,
                                  "1\xFF"
                                  "2");
  EXPECT_EQ(form.document().sheet().Cell(0),
            "1\xEF\xBF\xBD"
            "2");  // U+FFFD, as the cell shows it
  EXPECT_EQ(ShownCell(form, 0), form.document().sheet().Cell(0));
}

}  // namespace
}  // namespace quillmere
