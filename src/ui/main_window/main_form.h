#pragma once

// MainForm is Quillmere's one window: it builds every control from the layout table, owns the
// session (the network, the learning rate, the mean error and the random source) and the sheet
// (the texts that are the window's state), shows the sheet in its widgets and is the Panel that
// does the host's duties for the commands.
//
// How a click becomes a picture: a click on "Train" calls TrainCommand with the session, the sheet
// and this window. The command runs the Test command (four forward passes whose row errors it
// writes into the sheet, and the largest as the total error), ranks the rows by those texts, runs
// 32 training steps on the worst row and 24 on the second, asks the window to ShowWeights, yields
// once to pending events (where other clicks, ticks and drags run to their ends), tests again,
// asks the window to draw the network diagram into picNetork and advance the error chart in
// picError, reads the total error's text back as the next learning rate plus 0.3 and tells the
// window the run has ended. Every write to the sheet reaches lblNetOut, lblTotError,
// lblLearnRate, List1 and the cells at once (sheet_mirror.h), so the widgets always show what
// the sheet holds; a text typed into a cell goes into the sheet as it is typed. While continuous
// training runs, the weights' labels and bars, those texts, List1 and both pictures follow once
// a frame instead, at the end of a tick, and at once when it stops (paced_views.h): the screen
// shows one state a frame, and the session and the sheet hold every state. Every change the
// user makes of the network or the table is a step of the undo history (undo_history.h).
//
// The controls come from the layout table (form_controls.h); the tooltips of the value labels, the
// output rows and the diagram are read-outs worked out when they are shown (read_outs.h). They,
// the copied report and the keyboard shortcuts (which press the buttons) read the session and the
// sheet and change neither.

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/panel.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "drawing/error_chart.h"
#include "ui/desktop/key_repeat_filter.h"
#include "ui/desktop/periodic_timer.h"
#include "ui/desktop/window_gone_filter.h"
#include "ui/main_window/form_controls.h"
#include "ui/widgets/state_changes.h"

namespace quillmere {

class LearningFollower;
class FramePacer;
class PacedViews;
class SurfaceWindow;
class WindowActions;
class BreakdownWatch;
class SheetMirror;
class UndoHistory;

class MainForm : public QWidget, public Panel {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // The session the commands work on.
  Session& session() { return m_session; }
  const Session& session() const { return m_session; }

  // The decision-surface window, once Ctrl+D has opened it; it only reads the network and the
  // training table.
  SurfaceWindow* surfaceWindow() const;

  // The texts that are the window's state; the widgets show them.
  Sheet& sheet() { return m_sheet; }
  const Sheet& sheet() const { return m_sheet; }

  // Tells the views of every change of the network and of the sheet.
  const StateChanges& changes() const { return m_changes; }

  // What follows the runs for the learning window.
  LearningFollower& learning() const { return *m_learning; }

  // The changes made, to undo and redo.
  UndoHistory& undoHistory() const { return *m_undo; }

  // What the widgets are brought up to date by: at once, or once a frame while continuous
  // training runs.
  PacedViews& pacedViews() const { return *m_views; }

  // True once the window has been closed; every run stops at its next yield.
  bool isClosing() const { return m_closing; }

  // Panel
  void ShowWeights() override;
  void DrawNetwork() override;
  void DrawError() override;
  bool Yield() override;
  void RunEnded() override;
  void Restored() override;
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override;
  void SetContinuousTimerEnabled(bool enabled) override;
  void SetContinuousCaption(std::string_view caption) override;
  void SetBatchEnabled(bool enabled) override;
  bool Closing() const override { return m_closing; }

 Q_SIGNALS:
  // The user closed the window: the program ends.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void connectEvents();
  void startUp();
  void weightDragged(Parameter p, int position);
  // Stops continuous training and any batch at their next yield.
  void stopRuns();
  // Brings the views in `parts` (PacedViews::Part) up to date.
  void showViews(unsigned parts);
  void showWeightViews();
  // True while continuous training runs faster than a tick a frame: the views follow once a frame.
  bool viewsHeld() const;
  void drawChart();

  Session m_session;
  Sheet m_sheet;
  StateChanges m_changes;  // outlives every view that follows it
  bool m_closing = false;
  bool m_showingWeights = false;  // positions set by ShowWeights never reach the network

  FormControls m_controls;
  PeriodicTimer m_tmrContinuous;
  std::unique_ptr<UndoHistory> m_undo;  // the changes made, to undo and redo
  QImage m_background;
  std::unique_ptr<WindowActions> m_actions;      // the commands' shortcuts and the context menu
  KeyRepeatFilter m_keyRepeatFilter;             // a held key presses once
  WindowGoneFilter m_windowGone;                 // a window destroyed from outside closes
  std::unique_ptr<BreakdownWatch> m_breakdown;   // the notice over the output table
  std::unique_ptr<LearningFollower> m_learning;  // the runs as the learning window shows them
  SheetMirror* m_mirror = nullptr;               // the sheet in the widgets
  FramePacer* m_pacer = nullptr;                 // repaints at most once a frame
  PacedViews* m_views = nullptr;                 // when the widgets follow
  // What the views still have to show: the weights as ShowWeights last found them, the last
  // position each bar was given since the views were shown, and the chart's columns.
  std::array<double, 9> m_weightsShown{};
  std::array<std::optional<int>, 9> m_positionsDue{};
  std::vector<ErrorColumn> m_chartDue;
  bool m_batchTookFocus = false;  // Command1 had the focus as its batch began
};

}  // namespace quillmere
