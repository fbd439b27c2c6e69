// Undo and redo of the main window: each change of the network or the table is one step, and
// undoing it gives back the state before it bit for bit, as the report of that moment shows it
// and the window shows it; while training runs, undo stops it first.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QTimer>
#include <string>
#include <vector>

#include "main_window_state.h"
#include "shown_form.h"
#include "text/report.h"
#include "ui/history/undo_history.h"

namespace quillmere {
namespace {

struct UndoFixture : ShownFormFixture {
  std::string report() const {
    return SessionReport(form.document().session(), form.document().sheet());
  }

  void keys(QKeySequence keys) {
    // A context menu closed may have left no window active.
    if (!form.isActiveWindow()) {
      form.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : &form, keys);
  }
  void undoKey() { keys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
  void redoKey() { keys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); }

  // The text of the context menu's first entry, which starts with `verb`.
  QString menuEntry(const QString& verb) {
    for (const QString& entry : contextMenuEntries({300, 300})) {
      if (entry.startsWith(verb)) return entry.section('\t', 0, 0);
    }
    return {};
  }

  // What the window shows that undo gives back: every text and the network's bits. The chart
  // goes on as it was drawn, the runs counted stay counted, and the diagram is drawn anew with
  // the pen the last drawing left.
  struct Shown {
    QStringList texts;
    std::array<std::uint64_t, 15> bits{};
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  Shown shown() {
    const MainWindowState state = capture(program);
    return Shown{state.texts, state.bits};
  }

  void click(const char* name) { control<QPushButton>(name)->click(); }
};

TEST_F(UndoFixture, UndoAndRedoOfResetWeightsGiveTheReportsOfBeforeAndAfterIt) {
  form.setFocus();
  for (int run = 0; run < 37; ++run) keys(QKeySequence(Qt::CTRL | Qt::Key_T));
  ASSERT_EQ(program.counted.runs, 37);
  const std::string beforeReset = report();
  const Shown shownBefore = shown();
  const Network drawnFirst = form.document().session().net;

  keys(QKeySequence(Qt::Key_F5));
  const std::string afterReset = report();
  const Shown shownAfter = shown();
  ASSERT_NE(afterReset, beforeReset);
  EXPECT_EQ(menuEntry("Undo"), "Undo Reset Weights");

  undoKey();
  EXPECT_EQ(report(), beforeReset);
  EXPECT_TRUE(shown() == shownBefore);
  EXPECT_EQ(NetworkBits(form.document().session().net), NetworkBits(drawnFirst));
  EXPECT_EQ(menuEntry("Redo"), "Redo Reset Weights");

  redoKey();
  EXPECT_EQ(report(), afterReset);
  EXPECT_TRUE(shown() == shownAfter);

  // Ctrl+Y redoes too.
  undoKey();
  keys(QKeySequence(Qt::CTRL | Qt::Key_Y));
  EXPECT_EQ(report(), afterReset);

  // The random source is not rewound: a Reset after the undo draws new weights.
  undoKey();
  click("btnReset");
  EXPECT_NE(report(), afterReset);
}

TEST_F(UndoFixture, ADragAPresetABatchAndAPasteAreUndoneOneByOneInReverse) {
  click("btnTrain");
  std::vector<std::string> reports{report()};
  std::vector<Shown> shownAt{shown()};
  std::vector<QString> names;
  const auto done = [&](const QString& name) {
    reports.push_back(report());
    shownAt.push_back(shown());
    names.push_back(name);
    ASSERT_NE(reports.back(), reports[reports.size() - 2]) << name.toStdString();
  };

  drag(form, "sldHidden1_1", 23);
  done("Undo the drag of HN(1).Weight(1)");
  click("btnAND");
  done("Undo the AND table");
  click("Command1");
  done("Undo Train 400 times");
  // A report of another state on the clipboard, pasted.
  Session other;
  RandomizeWeights(other.net, other.random);
  other.LearnRate = 2.5;
  Sheet otherSheet = form.document().sheet();
  otherSheet.SetCell(5, "0.75");
  QGuiApplication::clipboard()->setText(QString::fromStdString(SessionReport(other, otherSheet)));
  form.setFocus();
  keys(QKeySequence::Paste);
  done("Undo Paste report");

  for (std::size_t step = names.size(); step-- > 0;) {
    EXPECT_EQ(menuEntry("Undo"), names[step]);
    undoKey();
    EXPECT_EQ(report(), reports[step]) << "after " << names[step].toStdString();
    EXPECT_TRUE(shown() == shownAt[step]) << "after " << names[step].toStdString();
  }
  for (std::size_t step = 1; step < reports.size(); ++step) {
    redoKey();
    EXPECT_EQ(report(), reports[step]);
    EXPECT_TRUE(shown() == shownAt[step]);
  }
}

TEST_F(UndoFixture, UndoDuringContinuousTrainingStopsItAndGivesBackTheStateBeforeItStarted) {
  click("btnTrain");
  const std::string beforeStart = report();
  const Shown shownBefore = shown();
  const long long runsBefore = program.counted.runs;
  click("continuous");
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.counted.runs > runsBefore + 30; }));
  EXPECT_EQ(menuEntry("Undo"), "Undo continuous training");

  // The key comes as any event does: between ticks or inside a run's yield.
  form.setFocus();
  undoKey();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.document().continuousRunning(); }));
  QTest::qWait(20);
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "Continuous");
  EXPECT_EQ(report(), beforeStart);
  EXPECT_TRUE(shown() == shownBefore);

  // Redo gives back where training stopped.
  redoKey();
  EXPECT_NE(report(), beforeStart);
  EXPECT_FALSE(form.document().continuousRunning());
}

TEST_F(UndoFixture, UndoDuringABatchStopsItAtItsNextYieldAndUndoesIt) {
  const std::string beforeBatch = report();
  const long long runsBefore = program.counted.runs;
  // Inside the batch's first yield.
  QTimer::singleShot(0, &form, [this] { form.document().undo().undo(); });
  click("Command1");
  const long long runs = program.counted.runs - runsBefore;
  EXPECT_GT(runs, 0);
  EXPECT_LT(runs, 400);
  EXPECT_EQ(report(), beforeBatch);
  EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
  EXPECT_EQ(menuEntry("Redo"), "Redo Train 400 times");

  // The next batch runs all its runs again.
  click("Command1");
  EXPECT_EQ(program.counted.runs - runsBefore, runs + 400);
}

TEST_F(UndoFixture, TypingIntoACellUntilItIsLeftIsOneStepAndTheCellUndoesItsOwnTyping) {
  const std::string before = report();
  auto* cell = control<QLineEdit>("TrainData_2");
  auto* other = control<QLineEdit>("TrainData_5");
  cell->setFocus();
  cell->selectAll();
  QTest::keyClicks(cell, "0.35");
  EXPECT_EQ(form.document().sheet().Cell(2), "0.35");

  // In the cell, Ctrl+Z is the cell's own: its typing goes, and the sheet follows the cell.
  QTest::keySequence(cell, QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_NE(cell->text(), "0.35");
  EXPECT_EQ(form.document().sheet().Cell(2), cell->text().toStdString());
  cell->selectAll();
  QTest::keyClicks(cell, "0.4");
  const std::string typed = report();

  other->setFocus();  // the cell is left
  QTest::keyClicks(other, "1");
  const std::string typedBoth = report();
  form.setFocus();
  EXPECT_EQ(menuEntry("Undo"), "Undo typing in Train 2 target");

  undoKey();
  EXPECT_EQ(report(), typed);
  undoKey();
  EXPECT_EQ(report(), before);
  EXPECT_EQ(cell->text().toStdString(), form.document().sheet().Cell(2));
  redoKey();
  redoKey();
  EXPECT_EQ(report(), typedBoth);
}

TEST_F(UndoFixture, KeysOnOneWeightBarAreOneStepAndAChangeThatChangesNothingIsNone) {
  const std::string before = report();
  auto* bar = control<QScrollBar>("sldBiasO");
  bar->setFocus();
  // The arrows move the thumb, Enter sets the number from it: twice on the same bar, one step.
  for (int press = 0; press < 5; ++press) QTest::keyClick(bar, Qt::Key_Right);
  QTest::keyClick(bar, Qt::Key_Return);
  QTest::keyClick(bar, Qt::Key_Left);
  QTest::keyClick(bar, Qt::Key_Return);
  const std::string pressed = report();
  ASSERT_NE(pressed, before);

  form.setFocus();
  const QString undoBefore = menuEntry("Undo");
  click("btnTest");  // the texts are those of a test already; no network or table change
  EXPECT_EQ(menuEntry("Undo"), undoBefore);

  undoKey();
  EXPECT_EQ(report(), before);
  EXPECT_EQ(menuEntry("Undo"), "Undo");  // start-up made nothing to undo
  EXPECT_FALSE(form.document().undo().canUndo());
}

TEST_F(UndoFixture, AThousandStepsAreKeptAndTheOldestGoFirst) {
  const std::string first = report();
  std::vector<std::string> reports{first};
  ASSERT_GE(UndoHistory::kSteps, 1000);
  const int steps = UndoHistory::kSteps + 5;
  for (int step = 0; step < steps; ++step) {
    control<QLineEdit>("TrainData_2")->setText(QString::number(step));
    form.document().undo().seal();
    reports.push_back(report());
  }
  EXPECT_EQ(form.document().undo().steps(), UndoHistory::kSteps);
  for (int step = steps; step-- > steps - UndoHistory::kSteps;) {
    form.document().undo().undo();
    ASSERT_EQ(report(), reports[std::size_t(step)]) << step;
  }
  EXPECT_FALSE(form.document().undo().canUndo());
}

TEST_F(UndoFixture, BigPastesAreKeptWithinTheByteBoundAndTheNewestStillUndo) {
  // Every cell at its limit, a digit and characters of three UTF-8 bytes: a state of about
  // 1.2 MB, and each paste a step of one more such state, since steps share the states between
  // them.
  const QString big(int(kMaxCellUnits) - 1, QChar(0x20AC));
  const std::size_t cellBytes = 1 + 3 * (kMaxCellUnits - 1);
  const int pastes = int(UndoHistory::kBytes / (12 * cellBytes)) + 10;
  std::vector<std::string> reports{report()};
  form.setFocus();
  for (int paste = 0; paste < pastes; ++paste) {
    Sheet sheet = form.document().sheet();
    for (int cell = 0; cell < 12; ++cell) {
      sheet.SetCell(cell, (QString::number(paste % 10) + big).toStdString());
    }
    sheet.SetCell(paste % 12, "0." + std::to_string(paste));
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(SessionReport(form.document().session(), sheet)));
    keys(QKeySequence::Paste);
    reports.push_back(report());
    ASSERT_NE(reports.back(), reports[reports.size() - 2]) << paste;
    ASSERT_LE(form.document().undo().bytes(), UndoHistory::kBytes) << paste;
  }
  const int kept = form.document().undo().steps();
  // Fewer than the pastes, and no fewer than fit: each step holds eleven such cells at least.
  EXPECT_LT(kept, pastes);
  EXPECT_GE(std::size_t(kept + 1) * 12 * cellBytes, UndoHistory::kBytes);
  // What is counted is what the steps hold: at least their cells' bytes.
  EXPECT_GE(form.document().undo().bytes(), std::size_t(kept) * 11 * cellBytes);

  // The newest undo one by one, back to the oldest kept; the ones before are gone.
  for (int step = pastes; step > pastes - kept; --step) {
    ASSERT_EQ(menuEntry("Undo"), "Undo Paste report");
    form.document().undo().undo();
    ASSERT_EQ(report(), reports[std::size_t(step - 1)]) << step;
  }
  EXPECT_FALSE(form.document().undo().canUndo());
  for (int step = pastes - kept + 1; step <= pastes; ++step) {
    form.document().undo().redo();
    ASSERT_EQ(report(), reports[std::size_t(step)]) << step;
  }
}

}  // namespace
}  // namespace quillmere
