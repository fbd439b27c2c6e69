// The lab window: Run on the lab's threads with a progress bar to the end, the figures RunLab
// gives, Cancel and closing that stop a long run at once, Compare, a start opened in the main
// window, and a table with cells that are not numbers named before it runs.
#include "ui/lab/lab_window.h"

#include <QProgressBar>
#include <bit>
#include <optional>

#include "commands/commands.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab_window_fixture.h"
#include "ui/desktop/frame_clock.h"
#include "ui/lab/histogram_view.h"
#include "ui/widgets/notice.h"

namespace quillmere {
namespace {

TEST_F(LabWindowFixture, RunShowsTheFiguresOfRunLabForTheMainWindowsTable) {
  form.document().PressPreset(Preset::Xor);
  // A cell typed in the main window is part of the table the lab measures.
  form.document().sheet().SetCell(5, " 0.9 ");
  setPlan(60, 250);
  runToTheEnd("run");

  auto* progress = labControl<QProgressBar>("progress");
  EXPECT_EQ(progress->maximum(), 60);
  EXPECT_EQ(progress->value(), 60);

  ASSERT_EQ(lab->plans().size(), 1u);
  const LabPlan& plan = lab->plans()[0];
  for (int i = 0; i < 12; ++i) EXPECT_EQ(plan.start.cells[std::size_t(i)], ShownCell(form, i));
  EXPECT_EQ(plan.start.maxRuns, 250);
  EXPECT_EQ(plan.starts, 60u);
  const LabResults expected = RunLab(plan);
  ASSERT_EQ(lab->results().size(), 1u);
  EXPECT_EQ(Kept(plan, lab->results()[0]), Kept(plan, expected));
  const std::string summary =
      SummaryText("your own table, window rule: 60 starts from seed 1, at most 250 runs, range 1",
                  Summarize(expected));
  EXPECT_EQ(summaryText(), QString::fromStdString(summary).trimmed());
  EXPECT_FALSE(summaryText().contains(QStringLiteral("incomplete")));
  auto* histogram = labControl<HistogramView>("histogram");
  ASSERT_EQ(histogram->panels().size(), 1u);
  EXPECT_EQ(histogram->panels()[0].title, "your own table: 60 starts, seed 1, cap 250");
  EXPECT_EQ(histogram->panels()[0].histogram.axis, "runs to learn");
  EXPECT_EQ(histogram->panels()[0].histogram.unlearnt, expected.tally.unlearnt);

  // The list: every start not learnt, in start order, then the slowest learnt ones, each under
  // its heading.
  std::vector<std::uint64_t> unlearnt;
  std::vector<long long> learntRuns;
  for (const StartOutcome& r : EveryStart(plan)) {
    if (r.learnt) {
      learntRuns.push_back(r.units);
    } else {
      unlearnt.push_back(r.index);
    }
  }
  ASSERT_FALSE(unlearnt.empty());
  ASSERT_GT(learntRuns.size(), std::size_t(LabWindow::kListedSlowest));
  std::sort(learntRuns.rbegin(), learntRuns.rend());
  const std::size_t slowest = std::min<std::size_t>(learntRuns.size(), LabWindow::kListedSlowest);
  EXPECT_EQ(
      headings(),
      QStringList({QStringLiteral("your own table, window rule \u2014 not learnt: %1 (%1 shown)")
                       .arg(unlearnt.size()),
                   QStringLiteral("your own table, window rule \u2014 the %1 slowest of %2 learnt")
                       .arg(slowest)
                       .arg(learntRuns.size())}));
  const std::vector<QTreeWidgetItem*> rows = listedStarts();
  ASSERT_EQ(rows.size(), unlearnt.size() + slowest);
  const int outcome = column(QStringLiteral("Outcome"));
  const int runs = column(QStringLiteral("Runs or epochs"));
  for (std::size_t i = 0; i < unlearnt.size(); ++i) {
    EXPECT_EQ(startOf(rows[i]), unlearnt[i]);
    EXPECT_EQ(rows[i]->text(runs), QStringLiteral("250 runs"));
    EXPECT_NE(rows[i]->text(outcome), QStringLiteral("learnt"));
    EXPECT_EQ(rows[i]->text(column(QStringLiteral("Table"))), QStringLiteral("your own table"));
    EXPECT_EQ(rows[i]->text(column(QStringLiteral("Rule"))), QStringLiteral("window"));
  }
  for (std::size_t i = 0; i < slowest; ++i) {
    EXPECT_EQ(rows[unlearnt.size() + i]->text(outcome), QStringLiteral("learnt"));
    EXPECT_EQ(rows[unlearnt.size() + i]->text(runs), QStringLiteral("%1 runs").arg(learntRuns[i]));
  }
}

TEST_F(LabWindowFixture, CancelStopsALargeRunAtOnceAndSaysItIsIncomplete) {
  setPlan(1'000'000, 10000, 3);  // XOR: hours of work
  QSignalSpy ended(lab, &LabWindow::runEnded);
  labControl<QPushButton>("run")->click();
  ASSERT_TRUE(lab->running());
  EXPECT_FALSE(labControl<QPushButton>("run")->isEnabled());
  // The progress bar follows the program's frame clock while the run lasts, and lets it go
  // after: nothing runs while nothing changes.
  FrameClock& clock = program.app.document().frameClock();
  const long long framesBefore = clock.frames();
  QTest::qWait(300);
  EXPECT_TRUE(clock.pending());
  EXPECT_GT(clock.frames(), framesBefore);
  labControl<QPushButton>("cancel")->click();
  EXPECT_FALSE(lab->running());  // the lab's threads have ended
  QTest::qWait(100);  // a frame asked for by the last change comes
  EXPECT_FALSE(clock.pending());
  const long long framesAfter = clock.frames();
  QTest::qWait(100);
  EXPECT_EQ(clock.frames(), framesAfter);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(labControl<QPushButton>("run")->isEnabled());
  EXPECT_FALSE(labControl<QPushButton>("cancel")->isEnabled());
  EXPECT_TRUE(summaryText().contains(QStringLiteral("incomplete"))) << summaryText().toStdString();
  ASSERT_EQ(lab->results().size(), 1u);
  EXPECT_FALSE(lab->results()[0].complete);
  EXPECT_LT(lab->results()[0].finished, 1'000'000u);
}

TEST_F(LabWindowFixture, ClosingTheLabEscOrTheProgramStopsTheRun) {
  setPlan(1'000'000, 10000, 3);
  labControl<QPushButton>("run")->click();
  ASSERT_TRUE(lab->running());
  lab->close();
  EXPECT_FALSE(lab->running());

  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(lab->isVisible());
  labControl<QPushButton>("run")->click();
  ASSERT_TRUE(lab->running());
  lab->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lab));
  QTest::keyClick(lab, Qt::Key_Escape);
  EXPECT_FALSE(lab->isVisible());
  EXPECT_FALSE(lab->running());

  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(lab->isVisible());
  // Ctrl+Shift+L closes it again from itself.
  lab->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lab));
  QTest::keyClick(lab, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(lab->isVisible());

  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(lab->isVisible());
  labControl<QPushButton>("compare")->click();
  ASSERT_TRUE(lab->running());
  form.close();
  EXPECT_FALSE(lab->running());
  EXPECT_FALSE(lab->isVisible());
}

TEST_F(LabWindowFixture, CompareRunsTheFourPresetsWithTheSameSeed) {
  setPlan(12, 250);
  labControl<QSpinBox>("seed")->setValue(5);
  runToTheEnd("compare");
  ASSERT_EQ(lab->plans().size(), 4u);
  ASSERT_EQ(lab->results().size(), 4u);
  const std::array<Preset, 4> presets{Preset::And, Preset::Or, Preset::Xor, Preset::Nxor};
  for (std::size_t p = 0; p < presets.size(); ++p) {
    LabPlan plan;
    plan.start.cells = PresetCells(presets[p]);
    plan.start.seed = 5;
    plan.start.maxRuns = 250;
    plan.starts = 12;
    EXPECT_EQ(Kept(plan, lab->results()[p]), Kept(plan, RunLab(plan))) << PresetName(presets[p]);
    EXPECT_TRUE(summaryText().contains(
        QStringLiteral("%1, window rule: 12 starts from seed 5, at most 250 runs, range 1")
            .arg(QString::fromUtf8(PresetName(presets[p])))));
  }
  // The four histograms in a grid of two by two, each in runs to learn.
  auto* histogram = labControl<HistogramView>("histogram");
  ASSERT_EQ(histogram->panels().size(), 4u);
  EXPECT_EQ(histogram->columns(), 2u);
  EXPECT_EQ(histogram->panels()[3].title, "NXOR: 12 starts, seed 5, cap 250");
  for (const HistogramPanel& panel : histogram->panels())
    EXPECT_EQ(panel.histogram.axis, "runs to learn");
}

TEST_F(LabWindowFixture, AChosenStartOpensInTheMainWindowBitForBitAndStaysChosen) {
  form.document().PressPreset(Preset::Xor);
  labControl<QDoubleSpinBox>("range")->setValue(2.5);
  setPlan(30, 200);
  runToTheEnd("run");
  const std::vector<QTreeWidgetItem*> rows = listedStarts();
  ASSERT_GT(rows.size(), 1u);
  QTreeWidgetItem* chosenRow = rows[1];
  chooseAndWait(chosenRow);
  const std::optional<StartResult> chosen = RunStart(lab->plans()[0].start, startOf(chosenRow));
  ASSERT_TRUE(chosen);
  // Train the main window away from where the start begins, then open the start.
  for (int i = 0; i < 3; ++i) control<QPushButton>("btnTrain")->click();
  auto* open = labControl<QPushButton>("openStart");
  ASSERT_TRUE(open->isEnabled());
  open->click();
  for (const ParameterInfo& p : kParameters) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ValueOf(form.document().session().net, p.id)),
              std::bit_cast<std::uint64_t>(chosen->start[Index(p.id)]))
        << p.name;
  }
  EXPECT_EQ(form.document().session().LearnRate, 0.0);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(ShownCell(form, i), PresetCells(Preset::Xor)[std::size_t(i)]);
  // It shows the texts a start has before its first run, none of the network trained before.
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(control<QLabel>(QStringLiteral("lblNetOut_%1").arg(row))->text(), QString()) << row;
  }
  EXPECT_EQ(control<QLabel>("lblTotError")->text(), QStringLiteral("lblTotError"));
  EXPECT_EQ(control<QLabel>("lblLearnRate")->text(), QStringLiteral("lblLearnRate"));
  // It is named where the learner looks.
  const QString name =
      QStringLiteral("XOR start %1 of seed 1, range 2.5, from the lab").arg(startOf(chosenRow));
  EXPECT_EQ(form.document().startName(), name);
  bool named = false;
  for (const Notice* notice : form.findChildren<Notice*>()) {
    named = named || (notice->isVisible() && notice->text().startsWith(name));
  }
  EXPECT_TRUE(named) << "no notice names " << name.toStdString();
  // The start stays chosen, with its study, to go back to.
  EXPECT_EQ(startList()->currentItem(), chosenRow);
  EXPECT_FALSE(lab->studying());
  EXPECT_TRUE(open->isEnabled());
  // Trained there, it ends at the lab's texts.
  for (long long run = 0; run < chosen->outcome.units; ++run) {
    control<QPushButton>("btnTrain")->click();
  }
  EXPECT_EQ(control<QLabel>("lblTotError")->text().toStdString(), chosen->shown.totalError);

  // Enter on the chosen row opens it again, from its start.
  startList()->setFocus();
  QTest::keyClick(startList(), Qt::Key_Return);
  EXPECT_EQ(
      std::bit_cast<std::uint64_t>(ValueOf(form.document().session().net, Parameter::OutputBias)),
      std::bit_cast<std::uint64_t>(chosen->start[Index(Parameter::OutputBias)]));
  EXPECT_EQ(startList()->currentItem(), chosenRow);
}

TEST_F(LabWindowFixture, ATableWithCellsThatAreNotNumbersIsNamedBeforeItRuns) {
  form.document().PressPreset(Preset::Xor);
  auto* notice = labControl<QLabel>("tableNotice");
  setPlan(20, 100, 0);
  EXPECT_FALSE(notice->isVisible());

  // Typed in the main window; the lab says so when the learner comes back to it, before Run.
  form.document().sheet().SetCell(8, "1 x");
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  lab->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lab));
  ASSERT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(),
            QStringLiteral("Train 3's target (\u201c1 x\u201d) is not a number. Every rule "
                           "skips Train 3, so nothing trains that row: a start is learnt only "
                           "if training the other rows brings its error below 0.1 too."));
  EXPECT_FALSE(lab->running());

  // A preset's table has none; the main window's again has it.
  labControl<QComboBox>("tableChoice")->setCurrentIndex(3);
  EXPECT_FALSE(notice->isVisible());
  labControl<QComboBox>("tableChoice")->setCurrentIndex(0);
  EXPECT_TRUE(notice->isVisible());

  // The run trains that table as it stands.
  runToTheEnd("run");
  EXPECT_EQ(lab->plans()[0].start.cells[8], "1 x");
  EXPECT_TRUE(notice->isVisible());
}

}  // namespace
}  // namespace quillmere
