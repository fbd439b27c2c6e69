#include "ui/learning/learning_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "commands/commands.h"
#include "commands/run_steps.h"
#include "learning/run_history.h"
#include "text/number_text.h"
#include "ui/document/document.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/step_texts.h"
#include "ui/learning/step_view.h"

namespace quillmere {
namespace {

// The learning window of a document trained through the commands, the document its host.
class LearningWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ApplyPreset(document.sheet(), Preset::Xor);
    session.net.HN(1).Weight(1) = 0.4;
    session.net.HN(2).Weight(2) = -0.3;
    document.followSteps(true);
    window.setProblem("XOR");
  }

  void train(int runs) {
    for (int i = 0; i < runs; ++i) ASSERT_TRUE(TrainCommand(session, document.sheet(), document));
    window.historyChanged();
    window.showRun(steps);
  }

  Document document;
  Session& session = document.session();
  RunHistory& history = document.history();
  const RunSteps& steps = document.lastRun();
  LearningWindow window{document};
};

TEST_F(LearningWindowTest, TheCounterCountsRunsAndNamesTheProblem) {
  EXPECT_EQ(window.findChild<QLabel*>("learningRuns")->text(), "0 runs since the start \u00b7 XOR");
  train(1);
  EXPECT_EQ(window.findChild<QLabel*>("learningRuns")->text(), "1 run since the start \u00b7 XOR");
  train(1233);
  history.addRun(0.05, 0.02f);  // learnt; continuous training moves on
  ApplyPreset(document.sheet(), Preset::And);
  window.setProblem("AND");
  train(3);
  EXPECT_EQ(window.findChild<QLabel*>("learningRuns")->text(),
            "1,238 runs since the start \u00b7 AND \u00b7 1 problem learnt");
  EXPECT_EQ(window.objectName(), "learningWindow");
  EXPECT_EQ(window.windowTitle(), "Quillmere: how it learns");
}

TEST_F(LearningWindowTest, TheStepViewScrubsOverTheLastRunsStepsWithTheirNumbers) {
  train(5);
  StepView* view = window.steps();
  auto* scrubber = view->findChild<QSlider*>("learningStepScrubber");
  ASSERT_NE(scrubber, nullptr);
  EXPECT_EQ(view->stepCount(), 56);
  EXPECT_EQ(view->currentStep(), 55);
  const std::vector<StepRecord> replay = ReplaySteps(steps);
  for (int k : {0, 31, 32, 55}) {
    SCOPED_TRACE(k);
    view->setCurrentStep(k);
    const int row = k < 32 ? steps.bursts[0].row : steps.bursts[1].row;
    const QList<StepLine> expected = DescribeStep(replay[static_cast<std::size_t>(k)], row, k, 56);
    const QStringList shown = view->shownLines();
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i].text);
  }
  window.show();
  scrubber->setFocus();
  QTest::keyClick(scrubber, Qt::Key_Home);
  EXPECT_EQ(view->currentStep(), 0);
  QTest::keyClick(scrubber, Qt::Key_Right);
  EXPECT_EQ(view->currentStep(), 1);
  QTest::keyClick(scrubber, Qt::Key_End);
  EXPECT_EQ(view->currentStep(), 55);
  // The last step leaves the network the run left (its trained numbers and terms).
  EXPECT_EQ(replay.back().after.ON.Weight(1), session.net.ON.Weight(1));
  EXPECT_EQ(replay.back().after.HN(2).Delta, session.net.HN(2).Delta);
}

TEST_F(LearningWindowTest, ItsControlsAskTheOwnerForPaceUntilLearntAndOneStep) {
  QSignalSpy pace(&window, &LearningWindow::paceChanged);
  QSignalSpy until(&window, &LearningWindow::untilLearntRequested);
  QSignalSpy stop(&window, &LearningWindow::stopRequested);
  QSignalSpy once(&window, &LearningWindow::oneStepRequested);
  auto* paceBox = window.findChild<QComboBox*>("learningPace");
  EXPECT_EQ(window.pace(), 0);
  paceBox->setCurrentIndex(2);
  ASSERT_EQ(pace.count(), 1);
  EXPECT_EQ(pace.at(0).at(0).toInt(), 10);
  auto* button = window.findChild<QPushButton*>("learningUntil");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(until.count(), 1);
  window.setUntilRunning(true);
  EXPECT_EQ(button->text(), "Stop");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(stop.count(), 1);
  window.setUntilRunning(false);
  window.setUntilOutcome("learnt after 312 runs");
  EXPECT_EQ(window.findChild<QLabel*>("learningUntilOutcome")->text(), "learnt after 312 runs");
  window.steps()->findChild<QComboBox*>("learningStepRow")->setCurrentIndex(2);
  QTest::mouseClick(window.findChild<QPushButton*>("learningStepOnce"), Qt::LeftButton);
  ASSERT_EQ(once.count(), 1);
  EXPECT_EQ(once.at(0).at(0).toInt(), 2);
}

TEST_F(LearningWindowTest, CtrlSSavesTheCurveAsCsvPngOrSvgAndAsksBeforeReplacing) {
  train(30);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto saveThroughTheDialog = [&](const QString& path) {
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    auto* dialog = window.findChild<QFileDialog*>("saveCurveDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isModal());
    Q_EMIT dialog->fileSelected(path);
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // The numbers: one line per run, the largest error as the window showed it.
  const QString csv = dir.filePath("curve.csv");
  saveThroughTheDialog(csv);
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = file.readAll().split('\n');
  while (!lines.isEmpty() && lines.front().startsWith('#')) lines.removeFirst();
  ASSERT_EQ(lines.size(), 32);  // the header, 30 runs, and the end of the last line
  EXPECT_TRUE(lines[30].startsWith(
      "30,1," +
      QByteArray::fromStdString(RoundTripText(ReadShownNumber(document.sheet().TotalError()))) +
      ","));
  file.close();
  // A picture and a drawing.
  saveThroughTheDialog(dir.filePath("curve.png"));
  EXPECT_FALSE(QImage(dir.filePath("curve.png")).isNull());
  saveThroughTheDialog(dir.filePath("curve.svg"));
  QFile svg(dir.filePath("curve.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));
  // An existing file, under a name that would be rich text: asked first, in plain text, without
  // holding anything up; the file stays as it was until the answer is yes.
  const QString named = dir.filePath("<font color=red size=6>kept.csv");
  {
    QFile old(named);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  saveThroughTheDialog(named);
  auto* question = window.findChild<QMessageBox*>("replaceCurveQuestion");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->textFormat(), Qt::PlainText);
  EXPECT_FALSE(question->isModal());
  QFile before(named);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  EXPECT_EQ(before.readAll(), "old");
  before.close();
  question->button(QMessageBox::Yes)->click();
  QFile after(named);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_TRUE(after.readAll().contains("\nrun,runs,largest_error"));
  EXPECT_TRUE(
      window.findChild<QLabel*>("learningReadOut")->text().startsWith("The curve was saved"));
}

// The curve, its PNG and its SVG name the problem the window names.
TEST_F(LearningWindowTest, TheCurveNamesTheProblemTheWindowNames) {
  LearningWindow fresh(document);  // named by the table, as the window opens
  EXPECT_EQ(fresh.curve()->problem(), "XOR");
  train(3);
  ApplyPreset(document.sheet(), Preset::And);
  window.setProblem("AND");
  EXPECT_EQ(window.curve()->problem(), "AND");
  EXPECT_TRUE(window.curve()->svg(QSize(500, 300)).contains(">AND</text>"));
}

TEST_F(LearningWindowTest, EscapeClosesIt) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace quillmere
