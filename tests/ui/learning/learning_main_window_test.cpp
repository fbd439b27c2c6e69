// The learning window on the real main window: Ctrl+L and the context menu, the counter and the
// curve following every run, "Train until learnt", one step by hand, and a main window that
// shows the same with it open or closed.
#include <QComboBox>
#include <QPushButton>
#include <sstream>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "main_window_state.h"
#include "shown_form.h"
#include "learning/curve_axes.h"
#include "text/number_text.h"
#include "text/report.h"
#include "ui/learning/learning_window.h"
#include "ui/learning/step_view.h"

namespace quillmere {
namespace {

// The session as the window has it, with the training table's texts, for a mirror of its runs.
PlainPanel mirrorOf(const MainForm& form) {
  PlainPanel panel;
  for (int i = 0; i < 12; ++i)
    panel.sheet().SetCell(static_cast<std::size_t>(i), ShownCell(form, i));
  panel.sheet().SetTotalError(ShownTotalError(form));
  return panel;
}

struct LearningFixture : ShownFormFixture {
  LearningWindow* open() {
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    LearningWindow* window = program.app.learningWindow();
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return window;
  }
};

TEST_F(LearningFixture, CtrlLOpensAndClosesItAndTheContextMenuListsIt) {
  EXPECT_EQ(program.app.learningWindow(), nullptr);  // nothing is made until asked for
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(contextMenuEntries(QPoint(300, 20)).contains("How it learns\tCtrl+L (checked)"));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(contextMenuEntries(QPoint(300, 20)).contains("How it learns\tCtrl+L"));
}

TEST_F(LearningFixture, TheCounterAndTheCurveHoldEveryRunAsTheWindowShowedIt) {
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  Session mirror = form.document().session();
  PlainPanel panel = mirrorOf(form);
  control<QPushButton>("Command1")->click();
  std::vector<std::string> shown;
  for (int run = 0; run < 400; ++run) {
    ASSERT_TRUE(TrainCommand(mirror, panel.sheet(), panel));
    shown.push_back(panel.sheet().TotalError());
  }
  // The window follows within a frame, its steps within a quarter of a second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->steps()->stepCount() == 56; }, 5000));
  EXPECT_EQ(window->counterText(), "400 runs since the start \u00b7 XOR");
  std::ostringstream csv;
  form.document().history().writeCsv(csv);
  std::istringstream lines(csv.str());
  std::string line;
  while (std::getline(lines, line) && line.starts_with('#')) {
  }
  EXPECT_EQ(line, "run,runs,largest_error,mean_error,problem,mark");
  for (int run = 0; run < 400; ++run) {
    ASSERT_TRUE(std::getline(lines, line)) << run;
    // The largest error as the number the window showed.
    const std::string start =
        std::to_string(run + 1) + ",1," +
        RoundTripText(ReadShownNumber(shown[static_cast<std::size_t>(run)])) + ",";
    EXPECT_EQ(line.substr(0, start.size()), start) << run;
  }
  EXPECT_FALSE(std::getline(lines, line));
  // The step view follows the last run: 56 steps, their last network the one the run left.
  EXPECT_EQ(window->steps()->stepCount(), 56);
  // Reset Weights counts again from its mark, and the record keeps the runs before it.
  control<QPushButton>("btnReset")->click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window->counterText() == "0 runs since Reset Weights \u00b7 400 in all \u00b7 XOR";
      },
      5000))
      << window->counterText().toStdString();
  EXPECT_EQ(window->markText(), "Reset Weights drew new weights after run 400.");
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window->counterText() == "1 run since Reset Weights \u00b7 401 in all \u00b7 XOR";
      },
      5000))
      << window->counterText().toStdString();
}

TEST_F(LearningFixture, APresetOrATypedCellRenamesTheProblemBeforeTheNextRun) {
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->counterText() == "1 run since the start \u00b7 XOR"; }, 5000));
  control<QPushButton>("btnAND")->click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->counterText() == "1 run since the start \u00b7 AND"; }, 5000))
      << window->counterText().toStdString();
  control<QLineEdit>("TrainData_2")->setText("0.5");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window->counterText() == "1 run since the start \u00b7 your own table"; }, 5000))
      << window->counterText().toStdString();
}

TEST_F(LearningFixture, TrainUntilLearntStopsAtTheFirstRunBelowPointOneAsTrainClicksWould) {
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  Session mirror = form.document().session();
  PlainPanel panel = mirrorOf(form);
  int expected = 0;
  while (expected < kUntilLearntPlan.most) {
    ASSERT_TRUE(TrainCommand(mirror, panel.sheet(), panel));
    ++expected;
    if (ReadShownNumber(panel.sheet().TotalError()) < 0.1) break;
  }
  ASSERT_LT(expected, kUntilLearntPlan.most);
  QTest::mouseClick(window->findChild<QPushButton*>("learningUntil"), Qt::LeftButton);
  EXPECT_EQ(window->findChild<QLabel*>("learningUntilOutcome")->text(),
            QString("learnt after %1 runs").arg(expected));
  EXPECT_EQ(ShownTotalError(form), panel.sheet().TotalError());
  EXPECT_EQ(NetworkBits(form.document().session().net), NetworkBits(mirror.net));
  EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
  EXPECT_EQ(program.counted.runs, expected);
}

// The status line says how Train until learnt ended only until the network trains on or is set
// anew; then it says what the last mark was, as the counter counts from it.
TEST_F(LearningFixture, TheStatusLineSaysTheLastMarkOnceTrainUntilLearntIsOver) {
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  auto* status = window->findChild<QLabel*>("learningUntilOutcome");
  QTest::mouseClick(window->findChild<QPushButton*>("learningUntil"), Qt::LeftButton);
  ASSERT_TRUE(status->text().startsWith("learnt after ")) << status->text().toStdString();
  const std::int64_t learnt = form.document().history().runs();

  control<QPushButton>("btnTrain")->click();  // one more run: what was learnt is no news
  EXPECT_EQ(status->text(), "");

  const ReportContents start =
      ReadReport(SessionReport(form.document().session(), form.document().sheet()))
          .contents.value();
  form.document().openStart(start, "XOR start 201 of seed 1, from the lab");
  const QString in_all = QString::fromStdString(RunNumberText(learnt + 1));
  EXPECT_EQ(status->text(),
            QString("Opened XOR start 201 of seed 1, from the lab, after run %1.").arg(in_all));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return window->counterText() ==
               QString("0 runs since XOR start 201 of seed 1, from the lab \u00b7 %1 in all "
                       "\u00b7 XOR")
                   .arg(in_all);
      },
      5000))
      << window->counterText().toStdString();

  // A batch after Reset Weights leaves its mark said.
  control<QPushButton>("btnReset")->click();
  control<QPushButton>("Command1")->click();  // Train 400 times
  EXPECT_TRUE(status->text().startsWith("Reset Weights drew new weights after run "))
      << status->text().toStdString();
}

TEST_F(LearningFixture, OneStepChangesTheNetworkAsADragDoesWithoutATestOrAChartColumn) {
  LearningWindow* window = open();
  ASSERT_NE(window, nullptr);
  control<QPushButton>("btnTrain")->click();
  const MainWindowState before = capture(program);
  Network expected = form.document().session().net;
  const double eta = form.document().session().LearnRate;
  TrainStep(expected, eta, 1, 0, 0.9);  // row 2 of XOR
  window->steps()->findChild<QComboBox*>("learningStepRow")->setCurrentIndex(2);
  QTest::mouseClick(window->findChild<QPushButton*>("learningStepOnce"), Qt::LeftButton);
  EXPECT_EQ(NetworkBits(form.document().session().net), NetworkBits(expected));
  const MainWindowState after = capture(program);
  EXPECT_TRUE(after.chart == before.chart);  // no chart column
  EXPECT_EQ("lblTotError=" + QString::fromStdString(ShownTotalError(form)),
            before.texts.filter("lblTotError=").value(0));
  EXPECT_EQ(control<QLabel>("lblBiasO")->text().toStdString(), FormatFixed(expected.ON.Bias, 3));
  EXPECT_EQ(window->steps()->stepCount(), 1);
  EXPECT_EQ(program.counted.runs, 1);
}

TEST_F(LearningFixture, ThePaceSetsTheContinuousTimersBeat) {
  Document& document = form.document();
  for (auto [pace, interval] :
       {std::pair{100, 10}, std::pair{10, 100}, std::pair{1, 1000}, std::pair{0, 1}}) {
    document.setPace(pace);
    EXPECT_EQ(document.continuousInterval(), interval) << pace;
  }
}

TEST(LearningMainWindow, TheSameActionsWithItOpenOrClosedLeaveTheMainWindowTheSame) {
  const MainWindowState closed = DrivenAlone();
  MainWindowState open;
  {
    Program program;
    MainForm& form = program.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    ASSERT_NE(program.app.learningWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.app.learningWindow()));
    drive(form);
    open = capture(program);
    EXPECT_EQ(program.app.learningWindow()->counterText(),
              "20 runs since Reset Weights \u00b7 823 in all \u00b7 OR \u00b7 1 problem learnt");
  }
  ExpectSameMainWindow(open, closed);
}

}  // namespace
}  // namespace quillmere
