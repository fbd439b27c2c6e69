#pragma once

// MainForm is Quillmere's one window: it builds every control from the layout table, owns the
// session (the network, the learning rate, the mean error and the random source) and is the
// Panel through which the commands read and write what the user sees.
//
// How a click becomes a picture: a click on "Train" calls TrainCommand with the session and this
// window. The command runs the Test command (four forward passes whose row errors it writes into
// lblNetOut and the largest into lblTotError), ranks the rows in List1 by those texts, runs 32
// training steps on the worst row and 24 on the second, asks the window to ShowWeights, yields once
// to pending events (where other clicks, ticks and drags run to their ends), tests again, asks the
// window to draw the network diagram into picNetork and advance the error chart in picError, and
// finally reads lblTotError back as the next learning rate plus 0.3. The texts of the window are
// the state: the total error exists only in lblTotError, the training table only in the twelve
// cells.
//
// The controls come from the layout table (form_controls.h); the tooltips of the value labels, the
// output rows and the diagram are read-outs worked out when they are shown (read_outs.h). They,
// the copied report and the keyboard shortcuts (which press the buttons) read the session and the
// texts and change neither.

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/panel.h"
#include "commands/session.h"
#include "ui/desktop/key_repeat_filter.h"
#include "ui/desktop/periodic_timer.h"
#include "ui/desktop/window_gone_filter.h"
#include "ui/main_window/form_controls.h"

namespace quillmere {

class LearningFollower;
class SurfaceWindow;
class WindowActions;
class BreakdownWatch;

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

  // What follows the runs for the learning window.
  LearningFollower& learning() const { return *m_learning; }

  // A report was restored: the network starts afresh from it.
  void restored();

  // The report of the network and the tables as the window shows them now.
  std::string reportText() const;

  // True once the window has been closed; every run stops at its next yield.
  bool isClosing() const { return m_closing; }

  // Panel
  std::string TrainCell(int index) const override;
  void SetTrainCell(int index, std::string_view text) override;
  void MarkTrainCell(int index, bool notANumber) override;
  std::string RowErrorText(int row) const override;
  void SetRowErrorText(int row, std::string_view text) override;
  std::string TotalErrorText() const override;
  void SetTotalErrorText(std::string_view text) override;
  void SetLearnRateText(std::string_view text) override;
  void ClearRanking() override;
  void AddRanking(std::string_view entry) override;
  std::string RankingEntry(int index) const override;
  void ShowWeights() override;
  void DrawNetwork() override;
  void DrawError() override;
  bool Yield() override;
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override;
  void SetContinuousTimerEnabled(bool enabled) override;
  void SetContinuousCaption(std::string_view caption) override;
  void SetBatchEnabled(bool enabled) override;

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
  // Makes List1 show m_rankingEntries.
  void showRanking();

  Session m_session;
  bool m_closing = false;
  bool m_showingWeights = false;  // positions set by ShowWeights never reach the network

  FormControls m_controls;
  std::array<bool, 12> m_markedCells{};
  std::vector<std::string> m_rankingEntries;  // List1's entries, in their order
  bool m_rankingShown = true;                 // List1 shows m_rankingEntries
  PeriodicTimer m_tmrContinuous;
  QImage m_background;
  std::unique_ptr<WindowActions> m_actions;      // the commands' shortcuts and the context menu
  KeyRepeatFilter m_keyRepeatFilter;             // a held key presses once
  WindowGoneFilter m_windowGone;                 // a window destroyed from outside closes
  std::unique_ptr<BreakdownWatch> m_breakdown;   // the notice over the output table
  std::unique_ptr<LearningFollower> m_learning;  // the runs as the learning window shows them
  bool m_batchTookFocus = false;                 // Command1 had the focus as its batch began
};

}  // namespace quillmere
