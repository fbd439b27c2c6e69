// The lab window: Run on the lab's threads with a progress bar to the end, the figures RunLab
// gives, Cancel and closing that stop a long run at once, Compare, and a start opened in the
// main window.
#include "ui/lab/lab_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <bit>
#include <optional>

#include "commands/commands.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab/summary.h"
#include "shown_form.h"

namespace quillmere {
namespace {

// Bounds the wait in runToTheEnd, so a run that never ends fails the test instead of hanging it.
constexpr int kRunWaitMs = 60000;  // a small plan takes well under a second

// What a run keeps, as text: its summary and the lines of the starts it kept.
std::string Kept(const LabPlan& plan, const LabResults& results) {
  std::string kept = SummaryText("", Summarize(results));
  for (const auto& failures : results.failures) {
    for (const StartOutcome& r : failures) kept += CsvLine(plan.start, r);
  }
  for (const StartOutcome& r : results.slowest) kept += CsvLine(plan.start, r);
  return kept;
}

// Every start of the plan, as RunLab hands them on.
std::vector<StartOutcome> EveryStart(const LabPlan& plan) {
  std::vector<StartOutcome> all;
  LabControl control;
  control.each = [&](const StartOutcome& outcome) { all.push_back(outcome); };
  RunLab(plan, control);
  return all;
}

// The lab window is looked up once and its pointer kept for the whole test, even across close().
// Closing must therefore hide the window and not delete it.
struct LabWindowFixture : ShownFormFixture {
  LabWindow* lab = nullptr;

  void SetUp() override {
    ShownFormFixture::SetUp();
    // The lab is opened as a user opens it, which needs the main window already shown by the base
    // SetUp. It is then searched for among the top-level widgets by object name.
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QStringLiteral("labWindow"))
        lab = qobject_cast<LabWindow*>(widget);
    }
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(lab->isVisible());
    EXPECT_EQ(lab->windowTitle(), QStringLiteral("Quillmere: the lab"));
  }

  // Uses EXPECT because ASSERT needs a function that returns void. A wrong name is thus reported
  // before the caller uses the null pointer.
  template <typename T = QWidget>
  T* labControl(const QString& name) const {
    auto* found = lab->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }

  // Sets only these three fields; seed and range keep what the window holds. Table 0 takes the
  // main window's cells and 3 is XOR.
  void setPlan(int starts, int cap, int table = 0) {
    labControl<QSpinBox>("starts")->setValue(starts);
    labControl<QSpinBox>("cap")->setValue(cap);
    labControl<QComboBox>("tableChoice")->setCurrentIndex(table);
  }

  // Clicks the button and waits for the run to end.
  void runToTheEnd(const QString& button) {
    // The spy is connected before the click so that it sees the end of even a very short run. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    QSignalSpy ended(lab, &LabWindow::runEnded);
    labControl<QPushButton>(button)->click();
    ASSERT_TRUE(lab->running());
    ASSERT_TRUE(ended.wait(kRunWaitMs));
    ASSERT_FALSE(lab->running());
  }

  QString summaryText() const { return labControl<QLabel>("summary")->text(); }
};

TEST_F(LabWindowFixture, RunShowsTheFiguresOfRunLabForTheMainWindowsTable) {
  form.document().PressPreset(Preset::Xor);
  // A cell typed in the main window is part of the table the lab measures.
  form.document().sheet().SetCell(5, " 0.9 ");
  setPlan(40, 230);
  runToTheEnd("run");

  auto* progress = labControl<QProgressBar>("progress");
  EXPECT_EQ(progress->maximum(), 40);
  EXPECT_EQ(progress->value(), 40);

  ASSERT_EQ(lab->plans().size(), 1u);
  const LabPlan& plan = lab->plans()[0];
  for (int i = 0; i < 12; ++i) EXPECT_EQ(plan.start.cells[std::size_t(i)], ShownCell(form, i));
  EXPECT_EQ(plan.start.maxRuns, 230);
  EXPECT_EQ(plan.starts, 40u);
  const LabResults expected = RunLab(plan);
  ASSERT_EQ(lab->results().size(), 1u);
  EXPECT_EQ(Kept(plan, lab->results()[0]), Kept(plan, expected));
  const std::string summary =
      SummaryText("your own table, window rule: 40 starts from seed 1, at most 230 runs, range 1",
                  Summarize(expected));
  EXPECT_EQ(summaryText(), QString::fromStdString(summary).trimmed());
  EXPECT_FALSE(summaryText().contains(QStringLiteral("incomplete")));
  EXPECT_FALSE(labControl<QLabel>("histogram")->pixmap().isNull());

  // The list: every start not learnt, in start order, then the slowest learnt ones.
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
  ASSERT_FALSE(learntRuns.empty());
  std::sort(learntRuns.rbegin(), learntRuns.rend());
  auto* list = labControl<QListWidget>("startList");
  const std::size_t slowest = std::min<std::size_t>(learntRuns.size(), LabWindow::kListedSlowest);
  ASSERT_EQ(std::size_t(list->count()), unlearnt.size() + slowest);
  for (std::size_t i = 0; i < unlearnt.size(); ++i) {
    EXPECT_TRUE(list->item(int(i))->text().startsWith(
        QStringLiteral("your own table, start %1: not learnt within 230 runs").arg(unlearnt[i])))
        << list->item(int(i))->text().toStdString();
  }
  for (std::size_t i = 0; i < slowest; ++i) {
    EXPECT_TRUE(list->item(int(unlearnt.size() + i))
                    ->text()
                    .endsWith(QStringLiteral("learnt after %1 runs").arg(learntRuns[i])));
  }
}

TEST_F(LabWindowFixture, CancelStopsALargeRunAtOnceAndSaysItIsIncomplete) {
  setPlan(1'000'000, 10000, 3);  // XOR: hours of work
  QSignalSpy ended(lab, &LabWindow::runEnded);
  labControl<QPushButton>("run")->click();
  ASSERT_TRUE(lab->running());
  EXPECT_FALSE(labControl<QPushButton>("run")->isEnabled());
  QTest::qWait(300);
  labControl<QPushButton>("cancel")->click();
  EXPECT_FALSE(lab->running());  // the lab's threads have ended
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(labControl<QPushButton>("run")->isEnabled());
  EXPECT_FALSE(labControl<QPushButton>("cancel")->isEnabled());
  EXPECT_TRUE(summaryText().contains(QStringLiteral("incomplete"))) << summaryText().toStdString();
  ASSERT_EQ(lab->results().size(), 1u);
  EXPECT_FALSE(lab->results()[0].complete);
  EXPECT_LT(lab->results()[0].finished, 1'000'000u);
}

TEST_F(LabWindowFixture, ClosingTheLabEscOrTheProgramStopsTheRun) {
  // Set once for the whole test: the fields survive closing and reopening, so the later runs are
  // just as long and cannot end by themselves before they are stopped.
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

  // By Qt's default a shortcut works only in the active window, and activation arrives with later
  // events, so it is waited for before the key is pressed.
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
  // Closing the main window has to stop the lab's run and hide the lab with it, again before
  // close() returns.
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
  // The four histograms side by side are wider than one.
  const QPixmap four = labControl<QLabel>("histogram")->pixmap();
  setPlan(12, 250, 3);
  runToTheEnd("run");
  EXPECT_GT(four.width(), labControl<QLabel>("histogram")->pixmap().width());
}

TEST_F(LabWindowFixture, AChosenStartOpensInTheMainWindowBitForBit) {
  form.document().PressPreset(Preset::Xor);
  labControl<QDoubleSpinBox>("range")->setValue(2.5);
  setPlan(30, 200);
  runToTheEnd("run");
  auto* list = labControl<QListWidget>("startList");
  ASSERT_GT(list->count(), 1);
  list->setCurrentRow(1);
  std::optional<StartResult> chosen;
  const QString text = list->item(1)->text();
  for (const StartOutcome& r : EveryStart(lab->plans()[0])) {
    if (text.startsWith(QStringLiteral("XOR, start %1:").arg(r.index))) {
      chosen = RunStart(lab->plans()[0].start, r.index);
    }
  }
  ASSERT_TRUE(chosen) << text.toStdString();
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
  // Trained there, it ends at the lab's texts.
  for (long long run = 0; run < chosen->outcome.units; ++run) {
    control<QPushButton>("btnTrain")->click();
  }
  EXPECT_EQ(control<QLabel>("lblTotError")->text().toStdString(), chosen->shown.totalError);
}

}  // namespace
}  // namespace quillmere
