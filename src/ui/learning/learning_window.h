#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include "commands/commands.h"
#include "commands/run_steps.h"
#include "learning/run_history.h"
#include "ui/desktop/save_flow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quillmere {

class Document;
class ErrorCurve;
class StepView;

// The window of how the network learns: the run counter with the problem, the error curve of
// every run since the counter's start, Run and Pause of continuous training, one run, "Train
// until learnt", the pace they keep and what runs now, and the last run step by step. A view of the
// document: it shows what the document keeps (the history and the last run's steps), following it
// on the frame clock (the counter and the curve at most 15 times a second, the steps' many lines
// four times), and its controls ask the document, through the signals below, for what changes the
// network.
class LearningWindow : public QWidget {
  Q_OBJECT

 public:
  // The paces of continuous training and "Train until learnt" it offers, in runs a second; 0 is
  // as fast as it goes.
  static constexpr int kPaces[4] = {0, 100, 10, 1};

  // The counter and the curve follow at most once in this many milliseconds, the steps once in
  // kStepsMs: a curve and numbers read well at 15 frames a second, and the main window keeps
  // the rest of the time for training.
  static constexpr int kCounterMs = 66;
  static constexpr int kStepsMs = 250;

  // Shows `document` and asks it for what its controls say.
  explicit LearningWindow(Document& document, QWidget* parent = nullptr);

  // The history grew or was cleared, or the problem changed: the counter and the curve follow.
  void historyChanged();

  // The problem the table holds now: "AND", "OR", "XOR", "NXOR" or "your own table".
  void setProblem(const QString& problem);

  // The run to follow step by step, or one step made on its own.
  void showRun(const RunSteps& run);
  void showSingleStep(const StepRecord& step, int row);

  // "Train until learnt" is under way (the button reads "Stop"), or has ended saying `outcome`.
  void setUntilRunning(bool running);
  void setUntilOutcome(const QString& outcome);

  // The pace chosen, in runs a second; 0 is as fast as it goes.
  int pace() const;

  // The parts' size hints: the window asks for their room, and may be smaller (they scroll).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  ErrorCurve* curve() const { return m_curve; }
  StepView* steps() const { return m_steps; }

  // The counter's text: "400 runs since the start · XOR · 2 problems learnt", or from the last
  // mark that set the network anew or took it back, "5 runs since Reset Weights · 42 in all ·
  // XOR".
  QString counterText() const;
  // The status line's words for that mark: "Reset Weights drew new weights after run 37.";
  // empty before any such mark.
  QString markText() const;
  // What runs now, as the indicator says it: "Running continuously at 10 runs a second",
  // "Training until learnt as fast as it goes", "Training 400 runs", or "Not training".
  QString runningText() const;

 Q_SIGNALS:
  // What its controls ask of the document: a pace, continuous training on or off, one run,
  // "Train until learnt" or its stop, one step by hand on a row.
  void paceChanged(int runsPerSecond);
  void continuousToggleRequested();
  void oneRunRequested();
  void untilLearntRequested();
  void stopRequested();
  void oneStepRequested(int row);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QLayout* createTop();
  QLayout* createButtons();
  // Run or Pause, One run enabled or not, and the indicator, as the document runs now.
  void runningChanged();
  QWidget* createCurveBox(QWidget* parent);
  void createActions();
  void connectDocument();
  // What follows is due at the next frame where enough time has passed.
  void counterDue();
  void stepsDue();
  void frame();
  void trainingEnded(int runs, RunsEnd end);
  // The status line says what the last mark was, unless Train until learnt is under way.
  void showMarkStatus();
  void save();
  void copyPicture();
  // The curve as the file at `path` holds it: a CSV file, an SVG drawing or a PNG picture.
  QByteArray fileBytes(const QString& path) const;
  // Says in the read-out whether the curve was saved to `path`, and why not.
  void tellSaved(const QString& path, const FileWrite& write);

  Document& m_document;
  const RunHistory& m_history;
  bool m_counterDue = false;
  bool m_stepsDue = false;
  QElapsedTimer m_counterShown;  // when the counter and the curve last followed
  QElapsedTimer m_stepsShown;    // when the step view last followed
  QString m_problem;
  QWidget* m_parts = nullptr;  // everything the window shows, in its scroll area
  QLabel* m_runs = nullptr;
  ErrorCurve* m_curve = nullptr;
  QLabel* m_readOut = nullptr;
  QCheckBox* m_logarithmic = nullptr;
  QComboBox* m_pace = nullptr;
  QPushButton* m_run = nullptr;
  QPushButton* m_oneRun = nullptr;
  QPushButton* m_until = nullptr;
  QLabel* m_running = nullptr;
  QLabel* m_outcome = nullptr;
  StepView* m_steps = nullptr;
  bool m_untilRunning = false;
  bool m_outcomeShown = false;  // the status line says how Train until learnt (or a step) ended
  SaveFlow* m_save = nullptr;
};

}  // namespace quillmere
