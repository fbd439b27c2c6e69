#pragma once

// The document: the program's state and everything that changes it. It owns the session (the
// network, the learning rate, the mean error, the random source), the sheet (the texts that are
// the program's state), the undo history, the record of the runs since the network last started
// afresh, the continuous-training timer and the frame clock the views follow. Every command the
// user gives reaches the state through it, as one step to undo, and it is the one host (Panel)
// of the commands. It says what happened as signals; the windows are views that listen and read,
// and none of them reaches another.
//
// How a click becomes a picture: a click on "Train" calls train(), which runs TrainCommand on the
// session and the sheet with the document as its host, inside one undo step. The command writes
// the row errors into the sheet (sheetChanged), trains, shows the weights (weightsShown), yields
// once to pending events (yielding, then the event loop; what waits there runs to its end), tests
// again, asks for the diagram and a chart column (diagramDue, chartDue), sets the next learning
// rate from the total error's text and ends (runEnded). The main window shows each of these at
// once, or, while continuous training outpaces the screen, once a frame of the frame clock; the
// other windows look at the state when the clock's frame comes.
//
// Re-entrancy: every event a run's yield handles may start another command. The document keeps
// the rules in one place: runs nested beyond kMaxYieldDepth yield no more, continuous-training
// ticks never nest, a series of runs (a batch, "Train until learnt") never runs inside another,
// a stop request ends the runs under way at their next run's end, and once closing nothing
// starts and every run stops at its yield.
//
// The pace: continuous training makes a run every 1000/pace ms, and so does "Train until learnt"
// at any pace but 0, one run a beat of its own timer, the series one change from its start to its
// end; at 0 (as fast as it goes) it makes its runs back to back, as a batch does.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "commands/commands.h"
#include "commands/panel.h"
#include "commands/run_steps.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "drawing/error_chart.h"
#include "learning/run_history.h"
#include "model/parameters.h"
#include "text/report.h"
#include "ui/desktop/frame_clock.h"
#include "ui/desktop/periodic_timer.h"

namespace quillmere {

class UndoHistory;

// The kinds of training that run over many runs.
enum class Training { Batch, UntilLearnt, Continuous };

// Why the network started afresh.
enum class Restart { ResetWeights, Restored, LabStart };

class Document : public QObject, public Panel {
  Q_OBJECT

 public:
  // Runs nested inside each other's yields beyond this depth still train but yield no more, so
  // that no storm of clicks can grow the stack without bound.
  static constexpr int kMaxYieldDepth = 16;

  explicit Document(QObject* parent = nullptr);
  ~Document() override;

  // The state, which the views read.
  Session& session() { return m_session; }
  const Session& session() const { return m_session; }
  Sheet& sheet() { return m_sheet; }
  const Sheet& sheet() const { return m_sheet; }
  // The changes made, to undo and redo.
  UndoHistory& undo() const { return *m_undo; }
  // The clock every view that follows the state is driven by.
  FrameClock& frameClock() { return m_clock; }
  // Every run since the program started, with a mark wherever the problem changed, the network
  // started afresh (Reset Weights, a restored report, a start of the lab) or an undo or a redo
  // changed it.
  const RunHistory& history() const { return m_history; }
  RunHistory& history() { return m_history; }
  // The last run as it trained, kept while someone follows the steps (followSteps).
  const RunSteps& lastRun() const { return m_lastRun; }

  // The program's first state: the start-up's random weights on the XOR table, nothing to undo.
  void startUp();

  // The user's commands, each one step to undo.
  void train();
  void test();
  void trainBatch();
  void toggleContinuous();
  void trainUntilLearnt();
  void resetWeights();
  void halveNet();
  void applyPreset(Preset preset);
  // One training step on `row` at the rate of the next run, as a change by hand.
  void oneStep(int row);
  // Takes a report's state as the change named `what` ("Paste report").
  void restore(const ReportContents& contents, const QString& what);
  // Sets the network to a start of the lab, as its report restores it, with the texts a start has
  // before its first run (no row errors, the two labels' own names): `name` says which start
  // ("XOR start 201 of seed 1, from the lab").
  void openStart(const ReportContents& start, const QString& name);
  // The lab's start the network last started from, while it has not started afresh otherwise;
  // empty otherwise.
  const QString& startName() const { return m_startName; }
  // Sets one weight or bias, as a drag does: part of whatever change is open.
  void setWeight(Parameter p, double value);
  // Stops continuous training, and the series of runs under way at its next run's end.
  void stopRuns();
  // Stops the series of that kind, if one is under way, as stopRuns() does; continuous training
  // goes on.
  void stopSeries(Training kind);
  // The pace of continuous training and of "Train until learnt" in runs a second; 0 is as fast
  // as it goes (continuous training on the 1 ms timer, "Train until learnt" back to back).
  void setPace(int runsPerSecond);
  int pace() const { return m_pace; }
  // Keeps each run's steps in lastRun() while at least one follower asks for them.
  void followSteps(bool on);
  // The program is closing: whatever runs stops at its next yield, and nothing new starts.
  void close();

  // What runs now.
  bool continuousRunning() const { return m_tmrContinuous.isActive(); }
  // The interval of continuous training's timer, in milliseconds.
  int continuousInterval() const { return m_tmrContinuous.interval(); }
  // The caption `continuous` shows: "Continuous", or "stop" while it runs.
  const QString& continuousCaption() const { return m_caption; }
  // The series of runs under way (Train 400 times, Train until learnt), if any.
  std::optional<Training> series() const { return m_series; }
  // Whether the series under way makes its runs at the pace, one a beat, rather than back to back.
  bool seriesPaced() const { return m_tmrSeries.isActive(); }
  // How many runs are yielding to the event loop now, one inside another's yield.
  int yieldDepth() const { return m_yieldDepth; }
  bool closing() const { return m_closing; }

  // Panel
  void ShowWeights() override;
  void DrawNetwork() override;
  void DrawError() override;
  bool Yield() override;
  bool Closing() const override { return m_closing; }
  bool StopAsked() const override { return m_stopAsked; }
  RunSteps* StepLog() override { return m_stepFollowers > 0 ? &m_lastRun : nullptr; }
  void RunEnded() override;
  void Restored() override;
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override { return continuousRunning(); }
  void SetContinuousTimerEnabled(bool enabled) override;
  void SetContinuousCaption(std::string_view caption) override;

 Q_SIGNALS:
  // ShowWeights: the weights and biases are to be shown as they are now.
  void weightsShown();
  // The weights or biases changed, whether shown or not (Halve Net shows nothing).
  void networkChanged();
  // DrawNetwork: the diagram is to be drawn anew.
  void diagramDue();
  // DrawError: the chart is to move on by this column.
  void chartDue(const ErrorColumn& column);
  // A write to the sheet changed what `change` says.
  void sheetChanged(const SheetChange& change);
  // A run has begun its yield and is about to handle the pending events (one nested beyond the
  // bound handles none, and says nothing); yieldDepth() counts it.
  void yielding();
  // A run reached its end; the history holds it.
  void runEnded();
  // A continuous-training tick reached its end.
  void tickEnded();
  // The network started afresh: the history carries a mark of it.
  void restarted(Restart why);
  // The history took a mark other than a problem's: the network started afresh, or an undo or a
  // redo changed it.
  void marked();
  // What runs changed: continuous training, its caption or pace, or a series of runs.
  void runningChanged();
  // Training of that kind ended, as `outcome` says (continuous training: Stopped or Broken).
  void trainingEnded(Training kind, const RunsOutcome& outcome);
  // A step by hand was made on `row`, or refused (nothing) because a cell of it is no number.
  void stepMade(int row, const std::optional<StepRecord>& step);
  // The program is closing.
  void closed();

 private:
  void tick();
  void runSeries(Training kind, const RunPlan& plan);
  // A series at the pace: started here, a run each beat of tmrSeries, and ended with `end`.
  void startPacedSeries(Training kind, const RunPlan& plan);
  void seriesBeat();
  void endPacedSeries(RunsEnd end);
  void stepOn(int row);
  void restart(Restart why);
  void mark(MarkKind kind, const QString& label);
  // The runs under way stop at their next run's end; a series at the pace at once when between
  // two runs.
  void stopSeriesUnderWay();

  Session m_session;
  Sheet m_sheet;
  std::unique_ptr<UndoHistory> m_undo;
  FrameClock m_clock;
  PeriodicTimer m_tmrContinuous;
  PeriodicTimer m_tmrSeries;  // the beat of a series at the pace
  int m_pace = 0;
  RunHistory m_history;
  RunSteps m_lastRun;
  QString m_caption = QStringLiteral("Continuous");
  // The guards of re-entrancy, all of them.
  int m_yieldDepth = 0;              // runs yielding now, nested
  bool m_tickUnderWay = false;       // a continuous-training tick is running
  std::optional<Training> m_series;  // the series of runs under way
  RunPlan m_seriesPlan;              // a series at the pace: its plan,
  RunsOutcome m_seriesOutcome;       // the runs it made so far,
  bool m_seriesRunUnderWay = false;  // and whether one of them is running
  bool m_stopAsked = false;          // the runs under way stop at their next run's end
  bool m_closing = false;            // nothing new starts; every run stops at its yield
  int m_stepFollowers = 0;           // who asked for each run's steps
  // The restore under way: a report ("Paste report") or a start of the lab, by its name.
  struct RestoreUnderWay {
    Restart why;
    QString label;
  };
  std::optional<RestoreUnderWay> m_restoring;
  QString m_startName;               // the lab's start the network last started from
};

}  // namespace quillmere
