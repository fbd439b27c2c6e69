#include "ui/learning/learning_follower.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>

#include "commands/commands.h"
#include "commands/learnt.h"
#include "commands/training_row.h"
#include "text/number_text.h"
#include "ui/desktop/periodic_timer.h"
#include "ui/history/undo_history.h"
#include "ui/learning/learning_window.h"
#include "ui/widgets/state_changes.h"

namespace quillmere {
namespace {

// The window follows the runs at most this often: a curve and numbers read well at 15 frames a
// second, and the main window keeps the rest of the time for training.
constexpr int kFrameMs = 66;
constexpr int kStepsMs = 250;

// What the training table holds: a preset's name, or "your own table".
std::string problemOf(const Sheet& sheet) {
  return ProblemName(sheet.Cells());
}

}  // namespace

LearningFollower::LearningFollower(Session& session, Sheet& sheet, Panel& panel,
                                   PeriodicTimer& continuousTimer, QWidget& mainWindow,
                                   UndoHistory& undo, const StateChanges& changes)
    : m_session(session),
      m_sheet(sheet),
      m_panel(panel),
      m_timer(continuousTimer),
      m_mainWindow(mainWindow),
      m_undo(undo) {
  m_frame.setSingleShot(true);
  m_frame.setInterval(kFrameMs);
  connect(&m_frame, &QTimer::timeout, this, &LearningFollower::refreshWindow);
  // A preset or a typed cell renames the problem, also before the next run.
  connect(&changes, &StateChanges::sheetChanged, this, [this](const SheetChange& change) {
    if (change.parts.has(SheetPart::Cells) && m_window && m_window->isVisible() &&
        !m_frame.isActive()) {
      m_frame.start();
    }
  });
  m_stepsTimer.setSingleShot(true);
  connect(&m_stepsTimer, &QTimer::timeout, this, &LearningFollower::refreshSteps);
}

LearningFollower::~LearningFollower() {
  m_session.stepLog = nullptr;
}

void LearningFollower::runEnded() {
  m_history.markProblem(problemOf(m_sheet));
  m_history.addRun(ReadShownNumber(m_sheet.TotalError()), m_session.MeanError);
  scheduleRefresh();
}

void LearningFollower::restarted() {
  m_history.clear();
  m_steps = RunSteps{};
  scheduleRefresh();
}

void LearningFollower::refreshWindow() {
  if (!m_window || !m_window->isVisible()) return;
  m_window->setProblem(QString::fromStdString(problemOf(m_sheet)));
  m_window->historyChanged();
}

void LearningFollower::refreshSteps() {
  if (!m_window || !m_window->isVisible()) return;
  m_stepsShown.start();
  m_window->showRun(m_steps);
}

void LearningFollower::scheduleRefresh() {
  if (!m_window || !m_window->isVisible()) return;
  if (!m_frame.isActive()) m_frame.start();
  // The steps' words take a layout of many lines: they follow four times a second at most, and
  // at once after a pause.
  if (!m_stepsTimer.isActive()) {
    const qint64 since = m_stepsShown.isValid() ? m_stepsShown.elapsed() : kStepsMs;
    m_stepsTimer.start(static_cast<int>(std::max<qint64>(0, kStepsMs - since)));
  }
}

void LearningFollower::follow(bool following) {
  // The Train command keeps each run's steps only while someone follows them.
  m_session.stepLog = following ? &m_steps : nullptr;
  if (following) {
    refreshWindow();
    refreshSteps();
  }
  Q_EMIT shownChanged(following);
}

void LearningFollower::toggleWindow() {
  if (!m_window) {
    m_window = std::make_unique<LearningWindow>(m_history);
    m_window->installEventFilter(this);
    connect(m_window.get(), &LearningWindow::paceChanged, this, &LearningFollower::setPace);
    connect(m_window.get(), &LearningWindow::untilLearntRequested, this,
            &LearningFollower::trainUntilLearnt);
    connect(m_window.get(), &LearningWindow::stopRequested, this, &LearningFollower::stop);
    connect(m_window.get(), &LearningWindow::oneStepRequested, this, &LearningFollower::oneStep);
    const QPoint beside = m_mainWindow.frameGeometry().topRight() + QPoint(8, 0);
    m_window->move(beside);
    if (m_untilRunning) m_window->setUntilRunning(true);
    // Its native window cannot be shown again: the next Ctrl+L makes a new window, which starts
    // at the first pace, and so does the timer. The old one is deleted once the events under way
    // have been handled ("Train until learnt", started from it, may be yielding).
    m_windowGone.watch(*m_window, [this] {
      m_window->close();
      m_window.release()->deleteLater();
      setPace(LearningWindow::kPaces[0]);
    });
  }
  if (m_window->isVisible()) {
    m_window->close();
  } else {
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
  }
}

void LearningFollower::closeWindow() {
  if (m_window) m_window->close();
}

bool LearningFollower::eventFilter(QObject* watched, QEvent* event) {
  if (m_window && watched == m_window.get()) {
    if (event->type() == QEvent::Show) follow(true);
    if (event->type() == QEvent::Hide) follow(false);
  }
  return QObject::eventFilter(watched, event);
}

void LearningFollower::setPace(int runsPerSecond) {
  m_timer.setInterval(runsPerSecond <= 0 ? 1 : 1000 / runsPerSecond);
  if (m_timer.isActive()) m_timer.start();  // the new beat from now on
}

void LearningFollower::trainUntilLearnt() {
  m_undo.record(tr("Train until learnt"), [this] { untilLearnt(); });
}

void LearningFollower::untilLearnt() {
  // As "Train 400 times": never inside a batch, and no batch inside it.
  if (m_untilRunning || m_session.batchUnderWay) return;
  m_untilRunning = true;
  m_stopRequested = false;
  m_session.batchUnderWay = true;
  m_session.batchStopAsked = false;
  m_panel.SetBatchEnabled(false);
  if (m_window) m_window->setUntilRunning(true);

  int runs = 0;
  bool learnt = false;
  bool closing = false;
  while (runs < kUntilCap && !m_stopRequested && !m_session.batchStopAsked) {
    if (!TrainCommand(m_session, m_sheet, m_panel)) {
      closing = true;
      break;
    }
    ++runs;
    if (IsLearnt(m_sheet)) {
      learnt = true;
      break;
    }
  }
  m_session.batchUnderWay = false;
  m_untilRunning = false;
  if (closing) return;  // the program is ending: nothing more is shown
  m_panel.SetBatchEnabled(true);
  if (!m_window) return;
  m_window->setUntilRunning(false);
  QString outcome;
  if (learnt) {
    outcome = runs == 1 ? tr("learnt after 1 run") : tr("learnt after %1 runs").arg(runs);
  } else if (m_stopRequested || m_session.batchStopAsked) {
    outcome = tr("stopped after %1 runs, not learnt yet").arg(runs);
  } else {
    outcome = tr("not learnt within 10,000 runs: see the lab");
  }
  m_window->setUntilOutcome(outcome);
}

void LearningFollower::oneStep(int row) {
  m_undo.record(tr("one step on row %1").arg(row), [this, row] { stepOn(row); });
}

void LearningFollower::stepOn(int row) {
  if (row < 0 || row > 3) return;
  const TrainingRow read = ReadTrainingRow(m_sheet.Cells(), row);
  if (!read.complete()) {
    if (m_window) {
      m_window->setUntilOutcome(
          tr("Row %1 has a cell that is not a number: no step was made.").arg(row));
    }
    return;
  }
  const std::array<double, 3> cells{*read.cells[0], *read.cells[1], *read.cells[2]};
  // The rate of the next run: 4 until a run has set one.
  const double eta = m_session.LearnRate == 0 ? 4.0 : m_session.LearnRate;
  StepRecord record;
  TrainStep(m_session.net, eta, cells[0], cells[1], cells[2], record);
  m_panel.ShowWeights();
  m_panel.DrawNetwork();
  if (m_window) m_window->showSingleStep(record, row);
}

}  // namespace quillmere
