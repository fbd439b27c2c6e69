#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

#include "commands/panel.h"
#include "commands/run_steps.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "learning/run_history.h"
#include "ui/desktop/window_gone_filter.h"

class QWidget;

namespace quillmere {

class LearningWindow;
class PeriodicTimer;
class StateChanges;
class UndoHistory;

// Follows the main window's training for the learning window: counts the runs since the
// network last started afresh, keeps their errors and the last run's steps while the window is
// open, and carries out what the window asks (the pace of continuous training, "Train until
// learnt", one step by hand). It reads the session and the sheet and acts only through
// the commands, as a click would.
class LearningFollower : public QObject {
  Q_OBJECT

 public:
  // Most runs "Train until learnt" makes before it gives up.
  static constexpr int kUntilCap = 10000;

  // "Train until learnt" and a step by hand are each one change of `undo`; `changes` tells of
  // a new table, whose problem the window names within a frame.
  LearningFollower(Session& session, Sheet& sheet, Panel& panel, PeriodicTimer& continuousTimer,
                   QWidget& mainWindow, UndoHistory& undo, const StateChanges& changes);
  ~LearningFollower() override;

  // A training run has ended: its largest error is the total-error text, its mean MeanError.
  void runEnded();

  // The network started afresh (start-up, Reset Weights, a restored report): the counter
  // starts again at 0.
  void restarted();

  // Opens the learning window, or closes it when it is open.
  void toggleWindow();
  void closeWindow();
  LearningWindow* window() const { return m_window.get(); }

  const RunHistory& history() const { return m_history; }

  // Runs training runs, yielding as a batch does, until the largest row error is below 0.1 or
  // kUntilCap runs have passed; says which in the window. Does nothing while a batch runs.
  void trainUntilLearnt();
  // Stops "Train until learnt" at its next run's end.
  void stop() { m_stopRequested = true; }
  bool untilRunning() const { return m_untilRunning; }

  // One training step on `row` at the rate of the next run, as a change by hand: the weights
  // are shown and the diagram drawn, with no test and no chart column.
  void oneStep(int row);

  // The pace of continuous training in runs a second; 0 is the 1 ms timer.
  void setPace(int runsPerSecond);

 Q_SIGNALS:
  // The window was opened or closed.
  void shownChanged(bool shown);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void refreshWindow();
  void refreshSteps();
  void scheduleRefresh();
  void follow(bool following);
  void untilLearnt();
  void stepOn(int row);

  Session& m_session;
  Sheet& m_sheet;
  Panel& m_panel;
  PeriodicTimer& m_timer;
  QWidget& m_mainWindow;
  UndoHistory& m_undo;
  RunHistory m_history;
  RunSteps m_steps;
  std::unique_ptr<LearningWindow> m_window;
  WindowGoneFilter m_windowGone;  // a window destroyed from outside is made anew
  QTimer m_frame;                 // the window follows at most once per frame
  QTimer m_stepsTimer;            // and the step view four times a second at most
  QElapsedTimer m_stepsShown;     // when the step view last followed
  bool m_untilRunning = false;
  bool m_stopRequested = false;
};

}  // namespace quillmere
