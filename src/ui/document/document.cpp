#include "ui/document/document.h"

#include <QCoreApplication>
#include <algorithm>

#include "commands/restore_command.h"
#include "commands/training_row.h"
#include "text/number_text.h"
#include "ui/history/undo_history.h"

namespace quillmere {
namespace {

QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Document::Document(QObject* parent) : QObject(parent) {
  m_undo = std::make_unique<UndoHistory>(
      m_session, m_sheet, *this, [this] { stopRuns(); }, [this] { return m_yieldDepth > 0; });
  m_tmrContinuous.setObjectName(QStringLiteral("tmrContinuous"));
  m_tmrContinuous.setInterval(1);
  connect(&m_tmrContinuous, &PeriodicTimer::timeout, this, &Document::tick);
  m_tmrSeries.setObjectName(QStringLiteral("tmrSeries"));
  m_tmrSeries.setInterval(1);
  connect(&m_tmrSeries, &PeriodicTimer::timeout, this, &Document::seriesBeat);
  m_sheet.SetListener([this](const SheetChange& change) { Q_EMIT sheetChanged(change); });
  // An undo or a redo that changed the network marks the record: the run after it does not
  // follow from the run before.
  connect(m_undo.get(), &UndoHistory::stepPutBack, this,
          [this](bool redo, const QString& name, bool networkChanged) {
            if (!networkChanged) return;
            mark(redo ? MarkKind::Redo : MarkKind::Undo,
                 (redo ? QStringLiteral("Redo ") : QStringLiteral("Undo ")) + name);
          });
}

Document::~Document() {
  m_sheet.SetListener({});
}

void Document::startUp() {
  // Two randomisations on purpose: the first one's draws still advance the random source, so
  // the weights shown are those of the second, drawn by Reset Weights.
  RandomizeWeights(m_session.net, m_session.random);
  ShowWeights();
  ApplyPreset(m_sheet, Preset::Xor);
  resetWeights();
  m_undo->forget();
  m_history.clear();  // the record starts with the program's first run
}

// --- the user's commands -------------------------------------------------------------------

void Document::train() {
  m_undo->record(QStringLiteral("Train"), [this] { TrainCommand(m_session, m_sheet, *this); });
}

void Document::test() {
  TestCommand(m_session, m_sheet);
}

void Document::trainBatch() {
  m_undo->record(QStringLiteral("Train 400 times"),
                 [this] { runSeries(Training::Batch, kBatchPlan); });
}

void Document::trainUntilLearnt() {
  if (m_pace > 0) {
    startPacedSeries(Training::UntilLearnt, kUntilLearntPlan);
    return;
  }
  m_undo->record(QStringLiteral("Train until learnt"),
                 [this] { runSeries(Training::UntilLearnt, kUntilLearntPlan); });
}

void Document::runSeries(Training kind, const RunPlan& plan) {
  // A series never runs inside another: the disabled buttons keep a second one out, and so
  // does this.
  if (m_series || m_closing) return;
  m_series = kind;
  m_stopAsked = false;
  Q_EMIT runningChanged();
  const RunsOutcome outcome = TrainRuns(m_session, m_sheet, *this, plan);
  m_series.reset();
  Q_EMIT runningChanged();
  Q_EMIT trainingEnded(kind, outcome);
}

void Document::startPacedSeries(Training kind, const RunPlan& plan) {
  if (m_series || m_closing) return;
  m_series = kind;
  m_seriesPlan = plan;
  m_seriesOutcome = {};
  m_stopAsked = false;
  // The series from its start to its end is one change, as a stretch of continuous training is.
  m_undo->open(QStringLiteral("Train until learnt"));
  m_tmrSeries.start();
  Q_EMIT runningChanged();
}

void Document::seriesBeat() {
  // A beat that falls due while the series' run is yielding starts nothing: its runs never nest.
  if (!m_tmrSeries.isActive() || m_seriesRunUnderWay) return;
  m_seriesRunUnderWay = true;
  std::optional<RunsEnd> end =
      TrainNextRun(m_session, m_sheet, *this, m_seriesPlan, m_seriesOutcome);
  m_seriesRunUnderWay = false;
  // A stop asked during the run ends the series after it, as it ends a batch.
  if (!end && m_stopAsked) end = RunsEnd::Stopped;
  if (end) endPacedSeries(*end);
}

void Document::endPacedSeries(RunsEnd end) {
  if (!m_tmrSeries.isActive()) return;
  m_tmrSeries.stop();
  const Training kind = *m_series;
  m_series.reset();
  m_seriesOutcome.end = end;
  Q_EMIT runningChanged();
  Q_EMIT trainingEnded(kind, m_seriesOutcome);
  // Last, as a recorded series closes its change: an undo asked meanwhile comes now.
  m_undo->close();
}

void Document::toggleContinuous() {
  ContinuousClick(*this);
}

void Document::tick() {
  // A tick that falls due while an earlier tick's run is yielding starts nothing: ticks never
  // nest inside each other.
  if (m_closing || m_tickUnderWay) return;
  m_tickUnderWay = true;
  m_clock.suspend();  // the views see the tick whole, preset and all
  bool stopped = false;
  m_undo->record(QStringLiteral("continuous training"),
                 [this, &stopped] { stopped = ContinuousTick(m_session, m_sheet, *this); });
  m_tickUnderWay = false;
  m_clock.resume();
  Q_EMIT tickEnded();
  if (stopped) Q_EMIT trainingEnded(Training::Continuous, {0, RunsEnd::Broken});
}

void Document::resetWeights() {
  m_undo->record(QStringLiteral("Reset Weights"), [this] {
    ResetWeightsCommand(m_session, *this);
    restart(Restart::ResetWeights);
  });
}

void Document::halveNet() {
  m_undo->record(QStringLiteral("Halve Net"), [this] {
    HalveNetCommand(m_session);  // which shows nothing, but the views that follow it follow
    Q_EMIT networkChanged();
  });
}

void Document::applyPreset(Preset preset) {
  m_undo->record(QStringLiteral("the %1 table").arg(qtext(PresetName(preset))),
                 [this, preset] { ApplyPreset(m_sheet, preset); });
}

void Document::oneStep(int row) {
  m_undo->record(QStringLiteral("one step on row %1").arg(row), [this, row] { stepOn(row); });
}

void Document::stepOn(int row) {
  if (row < 0 || row > 3) return;
  const TrainingRow read = ReadTrainingRow(m_sheet.Cells(), row);
  if (!read.complete()) {
    Q_EMIT stepMade(row, std::nullopt);
    return;
  }
  // The rate of the next run: 4 until a run has set one.
  const double eta = m_session.LearnRate == 0 ? 4.0 : m_session.LearnRate;
  StepRecord record;
  TrainStep(m_session.net, eta, *read.cells[0], *read.cells[1], *read.cells[2], record);
  ShowWeights();
  DrawNetwork();
  Q_EMIT stepMade(row, record);
}

void Document::restore(const ReportContents& contents, const QString& what) {
  if (m_closing) return;
  m_undo->record(what, [&] {
    m_restoring = RestoreUnderWay{Restart::Restored, what};
    RestoreCommand(m_session, m_sheet, *this, contents);
    m_restoring.reset();
  });
}

void Document::openStart(const ReportContents& start, const QString& name) {
  if (m_closing) return;
  m_undo->record(QStringLiteral("Open the lab's start"), [&] {
    m_restoring = RestoreUnderWay{Restart::LabStart, name};
    RestoreCommand(m_session, m_sheet, *this, start);
    m_restoring.reset();
    // What the window shows of a start before its first run, as its report has it: no row
    // errors, the labels' own names, no ranking.
    for (int row = 0; row < 4; ++row) {
      m_sheet.SetRowError(row, start.shown.rowErrors[static_cast<std::size_t>(row)]);
    }
    m_sheet.SetTotalError(start.shown.totalError);
    m_sheet.SetLearnRate(start.shown.learnRate);
    m_sheet.ClearRanking();
  });
}

void Document::setWeight(Parameter p, double value) {
  ValueOf(m_session.net, p) = value;
  ShowWeights();
}

void Document::stopRuns() {
  if (continuousRunning()) ContinuousClick(*this);
  stopSeriesUnderWay();
}

void Document::stopSeries(Training kind) {
  if (m_series == kind) stopSeriesUnderWay();
}

void Document::stopSeriesUnderWay() {
  m_stopAsked = true;
  // A series at the pace stops at once between two runs, and after its run during one.
  if (!m_seriesRunUnderWay) endPacedSeries(RunsEnd::Stopped);
}

void Document::setPace(int runsPerSecond) {
  m_pace = std::max(0, runsPerSecond);
  const int interval = m_pace == 0 ? 1 : 1000 / m_pace;
  for (PeriodicTimer* timer : {&m_tmrContinuous, &m_tmrSeries}) {
    timer->setInterval(interval);
    if (timer->isActive()) timer->start();  // the new beat from now on
  }
  Q_EMIT runningChanged();
}

void Document::followSteps(bool on) {
  m_stepFollowers += on ? 1 : -1;
}

void Document::close() {
  if (m_closing) return;
  // Whatever is under way stops where it is: every run checks this after its yield.
  m_closing = true;
  m_tmrContinuous.stop();
  // A series at the pace between two runs ends here; one whose run yields ends at its yield.
  if (!m_seriesRunUnderWay) endPacedSeries(RunsEnd::Closing);
  Q_EMIT runningChanged();
  Q_EMIT closed();
}

void Document::restart(Restart why) {
  const QString label = m_restoring ? m_restoring->label : QString();
  m_startName = why == Restart::LabStart ? label : QString();
  m_lastRun = RunSteps{};
  switch (why) {
    case Restart::ResetWeights:
      mark(MarkKind::ResetWeights, QStringLiteral("Reset Weights"));
      break;
    case Restart::Restored:
      mark(MarkKind::RestoredReport, label.isEmpty() ? QStringLiteral("Restored report") : label);
      break;
    case Restart::LabStart:
      mark(MarkKind::LabStart, m_startName);
      break;
  }
  Q_EMIT restarted(why);
}

void Document::mark(MarkKind kind, const QString& label) {
  m_history.markEvent(kind, label.toStdString());
  Q_EMIT marked();
}

// --- Panel ---------------------------------------------------------------------------------

void Document::ShowWeights() {
  // Every change of the weights and biases is shown here, but Halve Net's.
  Q_EMIT weightsShown();
  Q_EMIT networkChanged();
}

void Document::DrawNetwork() {
  Q_EMIT diagramDue();
}

void Document::DrawError() {
  Q_EMIT chartDue(ErrorColumn{ReadShownNumber(m_sheet.TotalError()), m_session.MeanError});
}

bool Document::Yield() {
  // The run is under way until it ends: no frame shows it half done.
  m_clock.suspend();
  // Beyond the nesting bound a run keeps its training but yields no more.
  if (!m_closing && m_yieldDepth < kMaxYieldDepth) {
    ++m_yieldDepth;
    Q_EMIT yielding();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --m_yieldDepth;
  }
  if (m_closing) m_clock.resume();  // the run stops here
  return !m_closing;
}

void Document::RunEnded() {
  m_history.markProblem(ProblemName(m_sheet.Cells()));
  m_history.addRun(ReadShownNumber(m_sheet.TotalError()), m_session.MeanError);
  Q_EMIT runEnded();
  m_clock.resume();
}

void Document::Restored() {
  restart(m_restoring ? m_restoring->why : Restart::Restored);
}

void Document::PressPreset(Preset preset) {
  applyPreset(preset);
}

void Document::SetContinuousTimerEnabled(bool enabled) {
  const bool wasRunning = m_tmrContinuous.isActive();
  if (enabled && !m_closing) {
    m_tmrContinuous.start();
  } else {
    m_tmrContinuous.stop();
  }
  const bool running = m_tmrContinuous.isActive();
  // A stretch of continuous training from start to stop is one change.
  if (running && !wasRunning) m_undo->open(QStringLiteral("continuous training"));
  if (wasRunning && !running) m_undo->close();
  Q_EMIT runningChanged();
  if (wasRunning && !running) Q_EMIT trainingEnded(Training::Continuous, {0, RunsEnd::Stopped});
}

void Document::SetContinuousCaption(std::string_view caption) {
  m_caption = qtext(caption);
  Q_EMIT runningChanged();
}

}  // namespace quillmere
