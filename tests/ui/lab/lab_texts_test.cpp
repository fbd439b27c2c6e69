// What the lab window says in words: the rows and cells of a table named as the main window names
// them, the notice of a table whose trained rows hold a cell that is not a number, and the
// classes' meanings with the lab's own thresholds.
#include "ui/lab/lab_texts.h"

#include <gtest/gtest.h>

#include <QString>

#include "lab/lab_options.h"
#include "lab/trained_rows.h"

namespace quillmere {
namespace {

struct NoticeCase {
  std::vector<std::pair<int, std::string>> cells;  // typed over XOR's table
  QString notice;
};

TEST(LabTexts, TheNoticeNamesEveryCellThatIsNotANumberAndTheRowsEveryRuleSkips) {
  const std::vector<NoticeCase> cases{
      {{}, QString()},
      {{{5, " 0.9 "}}, QString()},  // spaces round a number: the strict reader takes it
      {{{8, "1 x"}},
       QStringLiteral("Train 3's target (\u201c1 x\u201d) is not a number. Every rule skips Train "
                      "3, so nothing trains that row: a start is learnt only if training the "
                      "other rows brings its error below 0.1 too.")},
      {{{8, "1 x"}, {9, ""}},
       QStringLiteral("Train 3's target (\u201c1 x\u201d) and Train 4's input 1 (empty) are not "
                      "numbers. Every rule skips Train 3 and Train 4, so nothing trains those "
                      "rows: a start is learnt only if training the other rows brings their "
                      "errors below 0.1 too.")},
      {{{0, "a"}, {1, "0,5"}},
       QStringLiteral("Train 1's input 1 (\u201ca\u201d) and Train 1's input 2 (\u201c0,5\u201d) "
                      "are not numbers. Every rule skips Train 1, so nothing trains that row: a "
                      "start is learnt only if training the other rows brings its error below "
                      "0.1 too.")},
      {{{2, "x"}, {5, "x"}, {8, "x"}, {11, "x"}},
       QStringLiteral("Train 1's target (\u201cx\u201d), Train 2's target (\u201cx\u201d), Train "
                      "3's target (\u201cx\u201d) and Train 4's target (\u201cx\u201d) are not "
                      "numbers. Every rule skips a row with such a cell: none trains.")},
  };
  for (const NoticeCase& c : cases) {
    std::array<std::string, 12> cells = PresetCells(Preset::Xor);
    for (const auto& [cell, text] : c.cells) cells[std::size_t(cell)] = text;
    const QString notice = SkippedRowsNotice(cells);
    EXPECT_EQ(notice.toStdString(), c.notice.toStdString());
    // It names exactly the rows the rules do not train.
    const std::vector<TrainedRow> trained = ReadTrainedRows(cells);
    EXPECT_EQ(notice.isEmpty(), trained.size() == 4);
  }
}

TEST(LabTexts, CellsAndRowsAreNamedAsTheMainWindowsTableNamesThem) {
  EXPECT_EQ(CellCaption(0), QStringLiteral("Train 1's input 1"));
  EXPECT_EQ(CellCaption(4), QStringLiteral("Train 2's input 2"));
  EXPECT_EQ(CellCaption(11), QStringLiteral("Train 4's target"));
  // The key of the hidden plane: row 0 is Train 1, at its inputs.
  const QString key = HiddenPlaneKey(PresetCells(Preset::Xor));
  EXPECT_TRUE(key.contains(QStringLiteral("Train 1 at (0, 0),")));
  EXPECT_TRUE(key.contains(QStringLiteral("Train 4 at (1, 1);")));
}

TEST(LabTexts, TheClassesMeanTheirRulesWithTheLabsThresholds) {
  EXPECT_TRUE(ClassMeaning(FailureClass::Saturated)
                  .contains(QStringLiteral("within %1 of 0 or 1").arg(kSaturationMargin)));
  EXPECT_TRUE(
      ClassMeaning(FailureClass::Plateau)
          .contains(QStringLiteral("less than %1").arg(QString::number(kPlateauChange, 'f', 4))));
  EXPECT_TRUE(ClassMeaning(FailureClass::None).contains(QStringLiteral("below 0.1")));
  const QString guide = ClassGuide();
  for (FailureClass failure : kFailureClasses) {
    EXPECT_FALSE(ClassMeaning(failure).isEmpty());
    EXPECT_TRUE(guide.contains(QStringLiteral("<b>%1</b>").arg(OutcomeName(failure))));
  }
  EXPECT_EQ(OutcomeName(FailureClass::None), QStringLiteral("learnt"));
  EXPECT_EQ(OutcomeName(FailureClass::BlownUp), QStringLiteral("blown-up"));
}

}  // namespace
}  // namespace quillmere
