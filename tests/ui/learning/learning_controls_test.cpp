// The learning window's controls on the real program: Run and Pause, one run and the indicator
// of what runs, following the document whichever window started it; "Train until learnt" at the
// pace; the program's keys and its menu from the window; its texts whole at its least size and
// read from left to right under a right-to-left layout; a focus frame on every tab stop.
#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "shown_form.h"
#include "ui/history/undo_history.h"
#include "ui/learning/learning_window.h"
#include "ui/learning/step_view.h"

namespace quillmere {
namespace {

struct ControlsFixture : ShownFormFixture {
  Document& document = form.document();
  LearningWindow* window = nullptr;

  void SetUp() override {
    ShownFormFixture::SetUp();
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    window = program.app.learningWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    document.stopRuns();
    ShownFormFixture::TearDown();
  }

  template <typename T = QWidget>
  T* own(const char* name) const {
    T* widget = window->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString indicator() const {
    const auto* label = own<QLabel>("learningRunning");
    return label ? label->text() : QString("(no indicator)");
  }
  // Chooses the pace as the user does, in the window's combo box.
  void choosePace(int runsPerSecond) {
    auto* pace = own<QComboBox>("learningPace");
    pace->setCurrentIndex(pace->findData(runsPerSecond));
    ASSERT_EQ(document.pace(), runsPerSecond);
  }
  // One run, so that the step scrubber takes the focus too, then the window has the keyboard.
  void trainOnceAndActivate() {
    control<QPushButton>("btnTrain")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->steps()->stepCount() == 56; }, 5000));
    activate();
  }
  void activate() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // The document's session and texts as they are now, to train on a plain host beside it.
  struct Mirror {
    Session session;
    PlainPanel panel;
  };
  Mirror mirror() const {
    Mirror m{document.session(), {}};
    m.panel.sheet() = document.sheet();
    return m;
  }
};

TEST_F(ControlsFixture, RunAndPauseFollowTheDocumentWhicheverWindowStartsOrStopsIt) {
  auto* run = own<QPushButton>("learningRun");
  auto* once = own<QPushButton>("learningOneStep");
  auto* mainContinuous = control<QPushButton>("continuous");
  ASSERT_TRUE(run && once && mainContinuous);
  EXPECT_EQ(run->text(), "Run");
  EXPECT_TRUE(once->isEnabled());
  EXPECT_EQ(indicator(), "Not training");
  choosePace(10);
  QTest::mouseClick(run, Qt::LeftButton);
  EXPECT_TRUE(document.continuousRunning());
  EXPECT_EQ(document.continuousInterval(), 100);
  EXPECT_EQ(run->text(), "Pause");
  EXPECT_EQ(mainContinuous->text(), "stop");  // the same training the main window shows
  EXPECT_FALSE(once->isEnabled());
  EXPECT_EQ(indicator(), "Running continuously at 10 runs a second");
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.counted.ticks >= 1; }, 10000));
  // The main window stops it: this window follows.
  mainContinuous->click();
  EXPECT_FALSE(document.continuousRunning());
  EXPECT_EQ(run->text(), "Run");
  EXPECT_TRUE(once->isEnabled());
  EXPECT_EQ(indicator(), "Not training");
  // Started there, its pace changed and paused here, from the keyboard.
  mainContinuous->click();
  EXPECT_EQ(run->text(), "Pause");
  choosePace(0);
  EXPECT_EQ(indicator(), "Running continuously as fast as it goes");
  activate();
  run->setFocus(Qt::TabFocusReason);
  QTest::keyClick(run, Qt::Key_Return);
  EXPECT_FALSE(document.continuousRunning());
  EXPECT_EQ(mainContinuous->text(), "Continuous");
  EXPECT_EQ(run->text(), "Run");
}

TEST_F(ControlsFixture, TheIndicatorSaysWhichSeriesRunsWhileItRuns) {
  struct Case {
    const char* what;
    std::function<void()> start;
    const char* says;
  };
  for (const Case& c :
       {Case{"a batch", [this] { control<QPushButton>("Command1")->click(); }, "Training 400 runs"},
        Case{"train until learnt at the first pace",
             [this] { own<QPushButton>("learningUntil")->click(); },
             "Training until learnt as fast as it goes"}}) {
    SCOPED_TRACE(c.what);
    std::optional<QString> said;
    bool oneRunEnabled = true;
    const QMetaObject::Connection hook = QObject::connect(&document, &Document::yielding, [&] {
      said = indicator();
      oneRunEnabled = own<QPushButton>("learningOneStep")->isEnabled();
      document.stopRuns();
    });
    c.start();
    QObject::disconnect(hook);
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(*said, c.says);
    EXPECT_FALSE(oneRunEnabled);
    EXPECT_EQ(indicator(), "Not training");
    EXPECT_TRUE(own<QPushButton>("learningOneStep")->isEnabled());
  }
}

TEST_F(ControlsFixture, TheButtonsTooltipsNameTheirKeys) {
  for (auto [name, key] :
       {std::pair{"learningRun", "Ctrl+R"}, std::pair{"learningOneStep", "Ctrl+T"},
        std::pair{"learningUntil", "Ctrl+U"}}) {
    auto* button = own<QPushButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(toolTipAt(button).contains(QString("(%1)").arg(key)))
        << name << ": " << toolTipAt(button).toStdString();
  }
  EXPECT_EQ(own<QLabel>("learningRunning")->accessibleName(), "What runs now");
  EXPECT_EQ(own<QLabel>("learningRunning")->accessibleDescription(), "Not training");
}

// One run is Train's run, one step to undo; Ctrl+Z where this window has the keyboard undoes it
// and nothing before it, and Ctrl+D opens the surface window from here.
TEST_F(ControlsFixture, OneRunIsTrainsRunAndTheProgramsKeysWorkFromTheWindow) {
  control<QPushButton>("btnTrain")->click();
  const auto afterFirst = NetworkBits(document.session().net);
  Mirror expected = mirror();
  ASSERT_TRUE(TrainCommand(expected.session, expected.panel.sheet(), expected.panel));
  activate();
  auto* once = own<QPushButton>("learningOneStep");
  ASSERT_NE(once, nullptr);
  QTest::mouseClick(once, Qt::LeftButton);
  EXPECT_EQ(program.counted.runs, 2);
  EXPECT_EQ(NetworkBits(document.session().net), NetworkBits(expected.session.net));
  EXPECT_EQ(document.sheet().TotalError(), expected.panel.sheet().TotalError());
  EXPECT_EQ(document.undo().undoName(), "Train");
  ASSERT_EQ(QApplication::focusWidget(), once);
  QTest::keyClick(once, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(NetworkBits(document.session().net), afterFirst);
  EXPECT_TRUE(document.undo().canUndo());  // the main window's run is still there to undo
  QTest::keyClick(once, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(NetworkBits(document.session().net), NetworkBits(expected.session.net));
  EXPECT_EQ(program.app.surfaceWindow(), nullptr);
  QTest::keyClick(once, Qt::Key_D, Qt::ControlModifier);
  ASSERT_NE(program.app.surfaceWindow(), nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(program.app.surfaceWindow()));
}

// The window's tab stops, in the order Tab reaches them from the window, the first a second time
// at the end; the window then shows the keyboard's focus as Tab gives it.
std::vector<QWidget*> tabStops(QWidget* window) {
  window->setFocus(Qt::OtherFocusReason);
  std::vector<QWidget*> stops;
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    if (now == nullptr || (!stops.empty() && now == stops.front())) break;
    stops.push_back(now);
  }
  return stops;
}

TEST_F(ControlsFixture, EveryProgramWideKeyWorksOnceWhereverTheWindowHasTheKeyboard) {
  trainOnceAndActivate();
  const std::vector<QWidget*> stops = tabStops(window);
  ASSERT_GE(stops.size(), 8u);
  struct Key {
    KeyCommand command;
    QKeySequence keys;
    std::function<void()> before;
  };
  const auto trained = [this] { document.train(); };
  const auto undone = [this] {
    document.train();
    document.undo().undo();
  };
  const auto nothing = [] {};
  const std::vector<Key> keys{
      {KeyCommand::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), trained},
      {KeyCommand::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), undone},
      {KeyCommand::Train, QKeySequence(Qt::CTRL | Qt::Key_T), nothing},
      {KeyCommand::Batch, QKeySequence(Qt::CTRL | Qt::Key_B), nothing},
      {KeyCommand::Continuous, QKeySequence(Qt::CTRL | Qt::Key_R), nothing},
      {KeyCommand::ResetWeights, QKeySequence(Qt::Key_F5), nothing},
  };
  for (QWidget* stop : stops) {
    for (const Key& key : keys) {
      SCOPED_TRACE(stop->objectName().toStdString() + " " + stop->metaObject()->className() + ", " +
                   key.keys.toString().toStdString());
      key.before();
      stop->setFocus(Qt::TabFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), stop);
      QSignalSpy triggered(program.app.action(key.command), &QAction::triggered);
      const auto runs = program.counted.runs;
      QTest::keySequence(stop, key.keys);
      EXPECT_EQ(triggered.count(), 1);
      if (key.command == KeyCommand::Train) {
        EXPECT_EQ(program.counted.runs, runs + 1);
      }
      if (key.command == KeyCommand::Continuous) {
        EXPECT_TRUE(document.continuousRunning());
      }
      document.stopRuns();
    }
  }
}

TEST_F(ControlsFixture, TheContextMenuListsTheProgramsCommandsWithTheirKeys) {
  control<QPushButton>("btnTrain")->click();
  // A menu that would wait for its answer is closed again, so that the case ends.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  guard.start(3000);
  const QStringList entries = contextMenuEntries(QPoint(20, 20), window);
  for (const char* entry :
       {"Undo Train\tCtrl+Z", "Redo\tCtrl+Shift+Z", "Train\tCtrl+T", "Train 400 times\tCtrl+B",
        "Continuous\tCtrl+R", "Reset Weights\tF5", "What the network computes\tCtrl+D",
        "How it learns\tCtrl+L (checked)", "The lab\tCtrl+Shift+L", "Save the curve\u2026\tCtrl+S",
        "Copy the curve\tCtrl+C", "Close\tEsc"}) {
    EXPECT_TRUE(entries.contains(entry)) << entry << " in " << entries.join(", ").toStdString();
  }
}

// "Train until learnt" at any pace but the first makes one run a beat, as continuous training
// does; a stop ends it at once, and the series is one step to undo.
TEST_F(ControlsFixture, TrainUntilLearntKeepsThePaceAndStopsAtOnce) {
  auto* until = own<QPushButton>("learningUntil");
  ASSERT_NE(until, nullptr);
  const auto before = NetworkBits(document.session().net);
  choosePace(10);
  QTest::mouseClick(until, Qt::LeftButton);
  EXPECT_EQ(until->text(), "Stop");
  EXPECT_EQ(indicator(), "Training until learnt at 10 runs a second");
  EXPECT_FALSE(own<QPushButton>("learningOneStep")->isEnabled());
  // Back to back, the start-up weights learn XOR in a few hundred runs at once; at the pace a
  // busy machine only makes fewer runs than ten a second.
  QTest::qWait(500);
  EXPECT_LT(program.counted.runs, 20);
  EXPECT_EQ(document.series(), Training::UntilLearnt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.counted.runs >= 2; }, 10000));
  QTest::mouseClick(until, Qt::LeftButton);
  const auto runs = program.counted.runs;
  EXPECT_EQ(document.series(), std::nullopt);
  EXPECT_EQ(own<QLabel>("learningUntilOutcome")->text(),
            QString("stopped after %1 runs, not learnt yet").arg(runs));
  EXPECT_EQ(until->text(), "Train until learnt");
  EXPECT_EQ(indicator(), "Not training");
  QTest::qWait(300);
  EXPECT_EQ(program.counted.runs, runs);  // nothing ran after the stop
  EXPECT_EQ(document.undo().undoName(), "Train until learnt");
  document.undo().undo();
  EXPECT_EQ(NetworkBits(document.session().net), before);
  EXPECT_FALSE(document.undo().canUndo());
}

// Train until learnt is started, paced and stopped in the window: closing the window stops it
// too, and leaves continuous training, which the main window also runs, going.
TEST_F(ControlsFixture, ClosingTheWindowStopsTrainUntilLearntButNotContinuousTraining) {
  choosePace(1);
  QTest::mouseClick(own<QPushButton>("learningUntil"), Qt::LeftButton);
  ASSERT_EQ(document.series(), Training::UntilLearnt);
  window->close();
  EXPECT_EQ(document.series(), std::nullopt);
  const auto runs = program.counted.runs;
  QTest::qWait(1500);  // past the next beat
  EXPECT_EQ(program.counted.runs, runs);

  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(own<QLabel>("learningUntilOutcome")->text(),
            QString("stopped after %1 runs, not learnt yet").arg(runs));
  document.toggleContinuous();
  window->close();
  EXPECT_TRUE(document.continuousRunning());
  document.toggleContinuous();
}

// Closed between two beats, the program ends the series there and then: nothing waits for the
// next beat, and nothing runs after the close.
TEST_F(ControlsFixture, ClosingTheProgramEndsTrainUntilLearntAtThePaceAtOnce) {
  choosePace(1);
  std::vector<RunsOutcome> ended;
  QObject::connect(&document, &Document::trainingEnded, window,
                   [&](Training, const RunsOutcome& end) { ended.push_back(end); });
  QTest::mouseClick(own<QPushButton>("learningUntil"), Qt::LeftButton);
  ASSERT_EQ(document.series(), Training::UntilLearnt);
  form.close();
  EXPECT_TRUE(document.closing());
  EXPECT_EQ(document.series(), std::nullopt);
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].end, RunsEnd::Closing);
  EXPECT_EQ(ended[0].runs, program.counted.runs);
  const auto runs = program.counted.runs;
  QTest::qWait(1500);  // past the next beat
  EXPECT_EQ(program.counted.runs, runs);
}

TEST_F(ControlsFixture, AtThePaceTrainUntilLearntEndsWhereTheBackToBackSeriesEnds) {
  Mirror expected = mirror();
  const RunsOutcome outcome =
      TrainRuns(expected.session, expected.panel.sheet(), expected.panel, kUntilLearntPlan);
  ASSERT_EQ(outcome.end, RunsEnd::Learnt);
  choosePace(100);
  std::vector<RunsOutcome> ended;
  QObject::connect(&document, &Document::trainingEnded, window,
                   [&](Training, const RunsOutcome& end) { ended.push_back(end); });
  QTest::mouseClick(own<QPushButton>("learningUntil"), Qt::LeftButton);
  EXPECT_TRUE(document.seriesPaced());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !document.series(); }, 120000));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].runs, outcome.runs);
  EXPECT_EQ(ended[0].end, RunsEnd::Learnt);
  EXPECT_EQ(own<QLabel>("learningUntilOutcome")->text(),
            QString("learnt after %1 runs").arg(outcome.runs));
  EXPECT_EQ(program.counted.runs, outcome.runs);
  EXPECT_EQ(NetworkBits(document.session().net), NetworkBits(expected.session.net));
  EXPECT_EQ(document.sheet().TotalError(), expected.panel.sheet().TotalError());
}

// Whether every label, combo box and button of the window shows its whole text: as wide and as
// high as it asks to be, a wrapped label as high as its text at its width.
void expectWhole(QWidget* window) {
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    const bool wrapped = qobject_cast<QLabel*>(widget) && qobject_cast<QLabel*>(widget)->wordWrap();
    if (!wrapped && !qobject_cast<QLabel*>(widget) && !qobject_cast<QComboBox*>(widget) &&
        !qobject_cast<QAbstractButton*>(widget)) {
      continue;
    }
    QString text = widget->objectName();
    if (auto* label = qobject_cast<QLabel*>(widget)) text += ": " + label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text += ": " + button->text();
    SCOPED_TRACE(text.toStdString());
    if (wrapped) {
      EXPECT_GE(widget->height(), widget->heightForWidth(widget->width()));
    } else {
      EXPECT_GE(widget->width(), widget->sizeHint().width());
      EXPECT_GE(widget->height(), widget->sizeHint().height());
    }
  }
}

TEST_F(ControlsFixture, AtItsLeastSizeNoTextIsCut) {
  // The window may be smaller than its parts, which then scroll; they are never below 420 by 420.
  window->resize(window->minimumSize());
  const QWidget* parts = own<QWidget>("learningParts");
  const auto* scroll = own<QScrollArea>("learningScroll");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_LT(window->width(), 420);
  EXPECT_EQ(parts->size(), QSize(420, 420));
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  window->resize(420, 420);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(parts->size(), QSize(420, 420));
  // As large as its parts' least size, the window shows them with no scroll bar.
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  // The longest texts each place shows.
  for (int run = 0; run < 12345; ++run) document.history().addRun(0.5, 0.25f);
  window->setProblem("your own table");
  window->historyChanged();
  choosePace(100);
  document.toggleContinuous();
  own<QPushButton>("learningUntil")->click();
  ASSERT_EQ(indicator(),
            "Running continuously at 100 runs a second \u00b7 Training until learnt at 100 runs "
            "a second");
  window->setUntilOutcome("Row 3 has a cell that is not a number: no step was made.");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  expectWhole(window);
  EXPECT_EQ(parts->size(), QSize(420, 420));
  document.stopRuns();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  expectWhole(window);
}

// The application's layout direction, right to left while it lives.
struct RightToLeft {
  RightToLeft() { QApplication::setLayoutDirection(Qt::RightToLeft); }
  ~RightToLeft() { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_F(ControlsFixture, UnderARightToLeftLayoutTheTextsReadFromLeftToRight) {
  choosePace(10);
  window->setUntilRunning(true);  // "Training until learnt…"
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const std::vector<const char*> names{"learningRuns",   "learningRunning", "learningUntilOutcome",
                                       "learningPace",   "learningReadOut", "learningCurve",
                                       "learningStepRow"};
  std::vector<QImage> leftToRight;
  for (const char* name : names) {
    ASSERT_NE(own(name), nullptr);
    leftToRight.push_back(own(name)->grab().toImage());
  }
  auto* run = own<QPushButton>("learningRun");
  auto* until = own<QPushButton>("learningUntil");
  ASSERT_TRUE(run && until);
  EXPECT_LT(run->x(), until->x());
  RightToLeft reversed;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
  EXPECT_GT(run->x(), until->x());  // the rows mirror
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Every text as it reads from left to right: its number first, its stop or ellipsis last.
    EXPECT_TRUE(own(names[i])->grab().toImage() == leftToRight[i]) << names[i];
  }
}

TEST_F(ControlsFixture, EveryTabStopShowsThatItHasTheFocus) {
  trainOnceAndActivate();
  const std::vector<QWidget*> stops = tabStops(window);
  ASSERT_GE(stops.size(), 8u);
  QStringList reached;
  for (QWidget* stop : stops) {
    const QString name = stop->objectName().isEmpty()
                             ? QString::fromLatin1(stop->metaObject()->className())
                             : stop->objectName();
    reached << name;
    stop->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(stop->hasFocus()) << name.toStdString();
    const QImage focused = stop->grab().toImage();
    window->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(stop->hasFocus()) << name.toStdString();
    EXPECT_FALSE(stop->grab().toImage() == focused) << name.toStdString() << " shows no focus";
  }
  for (const char* name : {"learningRun", "learningOneStep", "learningUntil", "learningPace",
                           "learningCurve", "learningLogScale", "learningStepsArea",
                           "learningStepScrubber", "learningStepRow", "learningStepOnce"}) {
    EXPECT_TRUE(reached.contains(name)) << name << " in " << reached.join(", ").toStdString();
  }
}

}  // namespace
}  // namespace quillmere
