// The study of the start chosen in the lab's list: every rule's curve of its largest error and
// its rows in the hidden plane at the end, ending where RunStart of that start by that rule
// ends; made on a thread of its own while the window goes on, given up for the next start
// chosen, and ended with the window.
#include "commands/commands.h"
#include "lab/start.h"
#include "lab_window_fixture.h"
#include "text/number_text.h"
#include "ui/lab/start_study_view.h"
#include "ui/lab/study_curves_view.h"
#include "ui/surface/hidden_space_view.h"
#include "ui/surface/surface_texts.h"

namespace quillmere {
namespace {

using LabStudyFixture = LabWindowFixture;

TEST_F(LabStudyFixture, AChosenStartShowsEveryRulesCurveAndRowsWhereRunStartEndsThem) {
  labControl<QDoubleSpinBox>("eta")->setValue(0.9);
  labControl<QDoubleSpinBox>("momentum")->setValue(0.2);
  setPlan(20, 200, 3);  // XOR: within 200 runs most are not learnt
  runToTheEnd("run");
  const std::vector<QTreeWidgetItem*> rows = listedStarts();
  ASSERT_GE(rows.size(), 2u);
  const auto* view = labControl<StartStudyView>("startStudy");
  EXPECT_FALSE(view->showsStudy());

  for (QTreeWidgetItem* row : {rows[0], rows.back()}) {
    chooseAndWait(row);
    const std::uint64_t index = startOf(row);
    SCOPED_TRACE("start " + std::to_string(index));
    ASSERT_TRUE(view->showsStudy());
    EXPECT_TRUE(labControl<QLabel>("studyTitle")
                    ->text()
                    .startsWith(QStringLiteral("Start %1 of XOR (seed 1, range 1)").arg(index)));
    const std::vector<StudyLine>& lines = view->curves()->lines();
    ASSERT_EQ(lines.size(), kRules.size());
    const StartPlan& plan = lab->plans()[0].start;
    for (std::size_t r = 0; r < kRules.size(); ++r) {
      SCOPED_TRACE(std::string(kRules[r].name));
      StartPlan ruled = plan;
      ruled.rule.rule = kRules[r].rule;
      const std::optional<StartResult> alone = RunStart(ruled, index);
      ASSERT_TRUE(alone);
      const StudyLine& line = lines[r];
      EXPECT_EQ(line.name.toStdString(), kRules[r].name);
      ASSERT_FALSE(line.points.empty());
      EXPECT_LE(line.points.size(), std::size_t(kStudyPointsPerDecade) * 8);
      EXPECT_EQ(line.points.back().steps, alone->outcome.steps);
      EXPECT_EQ(line.points.back().error, ReadShownNumber(alone->outcome.errorText));
      EXPECT_TRUE(line.outcome.contains(
          alone->outcome.learnt
              ? QString::number(alone->outcome.units)
              : QString::fromUtf8(FailureClassName(alone->outcome.failure).data())))
          << line.outcome.toStdString();
      // The rows in the hidden plane at the end: the hidden outputs of RunStart's weights.
      const auto* map = labControl<HiddenSpaceView>(QStringLiteral("studyMap_") + line.name);
      EXPECT_EQ(map->accessibleDescription(),
                HiddenSpaceDescription(alone->final, ReadSurfaceRows(plan.cells)));
      EXPECT_TRUE(map->accessibleName().contains(line.name));
      EXPECT_TRUE(map->toolTip().startsWith(line.name + QStringLiteral(": ")));
    }
  }
  // Another run leaves no study of a start it does not list.
  runToTheEnd("run");
  EXPECT_FALSE(view->showsStudy());
  EXPECT_FALSE(lab->studying());
}

TEST_F(LabStudyFixture, AnotherStartGivesUpTheFirstStudyAndClosingEndsTheSecond) {
  // A cap so high that the rules that do not learn a start train it for seconds: the study of
  // the first start is still under way when the second is chosen.
  setPlan(3, 1'000'000, 3);
  runToTheEnd("run");  // the window's rule learns these three starts within a few hundred runs
  const std::vector<QTreeWidgetItem*> rows = listedStarts();
  ASSERT_EQ(rows.size(), 3u);
  QSignalSpy shown(lab, &LabWindow::studyShown);
  startList()->setCurrentItem(rows[0]);
  EXPECT_TRUE(lab->studying());  // on its own thread: the window went on at once
  startList()->setCurrentItem(rows[1]);
  EXPECT_TRUE(lab->studying());
  EXPECT_EQ(labControl<QLabel>("studyMessage")->text(),
            QStringLiteral("Every rule is training start %1 of XOR\u2026").arg(startOf(rows[1])));
  QTest::qWait(100);  // the window follows the study meanwhile
  EXPECT_EQ(shown.count(), 0);
  lab->close();
  EXPECT_FALSE(lab->studying());
  EXPECT_EQ(shown.count(), 0);
}

}  // namespace
}  // namespace quillmere
