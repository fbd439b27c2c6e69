#include "ui/learning/learning_window.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <sstream>
#include <utility>

#include "commands/learnt.h"
#include "ui/desktop/enter_presses_button.h"
#include "ui/desktop/key_map.h"
#include "ui/document/document.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/step_view.h"
#include "ui/widgets/focus_framed_scroll_area.h"
#include "ui/widgets/left_to_right_combo_box.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/scrolled_parts.h"
#include "ui/widgets/wrapped_label.h"

namespace quillmere {
namespace {

// Pace 0 must be caught first, as it stands for no limit and not for no runs. 1 gets the singular,
// so 10 reads "10 runs a second".
QString paceText(int runsPerSecond) {
  if (runsPerSecond == 0) return QStringLiteral("as fast as it goes");
  return runsPerSecond == 1 ? QStringLiteral("1 run a second")
                            : QStringLiteral("%1 runs a second").arg(runsPerSecond);
}

// "at 10 runs a second", or "as fast as it goes".
QString atPace(int runsPerSecond) {
  return runsPerSecond == 0 ? paceText(0) : QStringLiteral("at ") + paceText(runsPerSecond);
}

}  // namespace

QSize LearningWindow::sizeHint() const { return m_parts->sizeHint(); }

QSize LearningWindow::minimumSizeHint() const { return ScrolledLeastSize(*m_parts); }

LearningWindow::LearningWindow(Document& document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_history(document.history()) {
  setObjectName("learningWindow");
  setWindowTitle(QStringLiteral("Quillmere: how it learns"));
  setAccessibleName(windowTitle());
  setAccessibleDescription(
      tr("The run counter, Run and Pause, one run, Train until learnt, their pace and what runs "
         "now, the error curve of every run and the last run step by step. The context menu "
         "lists every command with its shortcut."));

  // Everything the window shows, in a scroll area that shows no bar while the window is at least
  // as large as the parts' least size: on a screen smaller than that the window stays within it.
  m_parts = new ScrolledParts(this);
  m_parts->setObjectName("learningParts");
  auto* layout = new QVBoxLayout(m_parts);
  layout->addLayout(createTop());
  m_outcome = new WrappedLabel(QString(), this);
  m_outcome->setObjectName("learningUntilOutcome");
  m_outcome->setAccessibleName(tr("Outcome of Train until learnt"));
  layout->addWidget(m_outcome);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(createCurveBox(split));
  auto* scroll = new FocusFramedScrollArea(split);
  scroll->setObjectName("learningStepsArea");
  scroll->setWidgetResizable(true);
  m_steps = new StepView(scroll);
  scroll->setWidget(m_steps);
  split->addWidget(scroll);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  connect(m_pace, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT paceChanged(pace()); });
  connect(m_run, &QPushButton::clicked, this, &LearningWindow::continuousToggleRequested);
  connect(m_oneRun, &QPushButton::clicked, this, &LearningWindow::oneRunRequested);
  connect(m_until, &QPushButton::clicked, this, [this] {
    if (m_untilRunning) {
      Q_EMIT stopRequested();
    } else {
      Q_EMIT untilLearntRequested();
    }
  });
  connect(m_steps, &StepView::oneStepRequested, this, &LearningWindow::oneStepRequested);
  createActions();
  connectDocument();
  m_save = new SaveFlow(
      *this, {tr("Save the error curve"),
              QStringLiteral("saveCurveDialog"),
              QStringLiteral("replaceCurveQuestion"),
              tr("PNG picture (*.png);;SVG drawing (*.svg);;Numbers, one run a line (*.csv)"),
              QStringLiteral("error-curve.png"),
              QString(),
              {tr("The curve was saved to %1."), tr("The curve was not saved to %1: %2."),
               tr("The curve was saved to %1. %2")}});
  connect(m_save, &SaveFlow::finished, this, &LearningWindow::tellSaved);
  // Return and Enter press the focused button, as Space does, as in the main window.
  auto* enter = new EnterPressesButton(this);
  for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(enter);

  m_parts->setMinimumSize(420, 420);
  PutPartsInScrollArea(*this, *m_parts)->setObjectName("learningScroll");
  resize(760, 720);  // the size it asks for; opened, it is made no larger than the screen
  setProblem(QString::fromStdString(ProblemName(document.sheet().Cells())));
  historyChanged();
  runningChanged();
  showMarkStatus();
}

QLayout* LearningWindow::createTop() {
  // The counter on a line of its own, the buttons under it, then the pace and what runs: at the
  // window's least width every text stays whole, the counter and the indicator wrapping.
  auto* top = new QVBoxLayout;
  m_runs = new WrappedLabel(QString(), this);
  m_runs->setObjectName("learningRuns");
  m_runs->setAccessibleName(tr("Run counter"));
  QFont bold = m_runs->font();
  bold.setBold(true);
  m_runs->setFont(bold);
  top->addWidget(m_runs);
  top->addLayout(createButtons());

  auto* paceRow = new QHBoxLayout;
  auto* paceLabel = new QLabel(tr("Pace:"), this);
  paceRow->addWidget(paceLabel);
  m_pace = new LeftToRightComboBox(this);
  m_pace->setObjectName("learningPace");
  m_pace->setAccessibleName(tr("Pace of continuous training and Train until learnt"));
  m_pace->setToolTip(tr("The runs a second that continuous training and Train until learnt make"));
  for (int pace : kPaces) m_pace->addItem(paceText(pace), pace);
  paceLabel->setBuddy(m_pace);
  paceRow->addWidget(m_pace);
  m_running = new WrappedLabel(QString(), this);
  m_running->setObjectName("learningRunning");
  m_running->setAccessibleName(tr("What runs now"));
  paceRow->addWidget(m_running, 1);
  top->addLayout(paceRow);
  return top;
}

QLayout* LearningWindow::createButtons() {
  auto* buttons = new QHBoxLayout;
  m_run = new QPushButton(tr("Pause"), this);
  m_run->setObjectName("learningRun");
  m_run->setToolTip(tr("Run or pause continuous training at the pace chosen (%1)")
                        .arg(KeyText(KeyCommand::Continuous)));
  // As wide reading "Run" as "Pause": the buttons beside it stay where they are.
  m_run->setMinimumWidth(m_run->sizeHint().width());
  buttons->addWidget(m_run);
  m_oneRun = new QPushButton(tr("One run"), this);
  m_oneRun->setObjectName("learningOneStep");
  m_oneRun->setToolTip(
      tr("Train one run, as Train in the main window does (%1)").arg(KeyText(KeyCommand::Train)));
  buttons->addWidget(m_oneRun);
  m_until = new QPushButton(tr("Train until learnt"), this);
  m_until->setObjectName("learningUntil");
  m_until->setToolTip(
      tr("Train run after run at the pace chosen until the largest row error is below %1, or "
         "10,000 runs have passed (%2)")
          .arg(ToQString(kLearntLimitText), KeyText(KeyCommand::TrainUntilLearnt)));
  m_until->setShortcut(KeySequences(KeyOf(KeyCommand::TrainUntilLearnt)).front());
  buttons->addWidget(m_until);
  buttons->addStretch(1);
  return buttons;
}

QWidget* LearningWindow::createCurveBox(QWidget* parent) {
  auto* curveBox = new QWidget(parent);
  auto* curveLayout = new QVBoxLayout(curveBox);
  curveLayout->setContentsMargins(0, 0, 0, 0);
  m_curve = new ErrorCurve(m_history, curveBox);
  curveLayout->addWidget(m_curve, 1);
  auto* under = new QHBoxLayout;
  m_readOut = new WrappedLabel(QString(), curveBox);
  m_readOut->setObjectName("learningReadOut");
  m_readOut->setText(tr("Point at the curve, or give it the focus and use the arrow keys."));
  under->addWidget(m_readOut, 1);
  m_logarithmic = new QCheckBox(tr("Logarithmic error scale"), curveBox);
  m_logarithmic->setObjectName("learningLogScale");
  under->addWidget(m_logarithmic);
  curveLayout->addLayout(under);
  connect(m_curve, &ErrorCurve::readOutChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) m_readOut->setText(text);
  });
  connect(m_logarithmic, &QCheckBox::toggled, m_curve, &ErrorCurve::setLogarithmic);
  return curveBox;
}

void LearningWindow::createActions() {
  AddKeyActions(*this, {{KeyCommand::SaveCurve, &LearningWindow::save},
                        {KeyCommand::CopyCurve, &LearningWindow::copyPicture},
                        {KeyCommand::CloseLearning, &LearningWindow::hide}});
}

void LearningWindow::contextMenuEvent(QContextMenuEvent* event) {
  ShowActionsMenu(*this, event->globalPos());
}

void LearningWindow::connectDocument() {
  Document& d = m_document;
  connect(this, &LearningWindow::paceChanged, &d, &Document::setPace);
  connect(this, &LearningWindow::continuousToggleRequested, &d, &Document::toggleContinuous);
  connect(this, &LearningWindow::oneRunRequested, &d, &Document::train);
  connect(this, &LearningWindow::untilLearntRequested, &d, &Document::trainUntilLearnt);
  connect(this, &LearningWindow::stopRequested, &d, &Document::stopRuns);
  connect(this, &LearningWindow::oneStepRequested, &d, &Document::oneStep);
  connect(&d, &Document::runEnded, this, [this] {
    // What Train until learnt found holds until the network trains on without it.
    if (!m_document.series()) showMarkStatus();
    counterDue();
    stepsDue();
  });
  connect(&d, &Document::restarted, this, [this] {
    counterDue();
    stepsDue();
  });
  connect(&d, &Document::marked, this, [this] {
    showMarkStatus();
    counterDue();
  });
  // A preset or a typed cell renames the problem, also before the next run.
  connect(&d, &Document::sheetChanged, this, [this](const SheetChange& change) {
    if (change.parts.has(SheetPart::Cells)) counterDue();
  });
  connect(&d, &Document::runningChanged, this, &LearningWindow::runningChanged);
  connect(&d, &Document::trainingEnded, this, [this](Training kind, const RunsOutcome& outcome) {
    if (kind == Training::UntilLearnt) trainingEnded(outcome.runs, outcome.end);
  });
  connect(&d, &Document::stepMade, this, [this](int row, const std::optional<StepRecord>& step) {
    if (step) {
      showSingleStep(*step, row);
    } else {
      setUntilOutcome(tr("Row %1 has a cell that is not a number: no step was made.").arg(row));
    }
  });
  connect(&d.frameClock(), &FrameClock::frame, this, &LearningWindow::frame);
}

void LearningWindow::counterDue() {
  if (!isVisible() || m_counterDue) return;
  m_counterDue = true;
  m_document.frameClock().request();
}

void LearningWindow::stepsDue() {
  if (!isVisible() || m_stepsDue) return;
  m_stepsDue = true;
  m_document.frameClock().request();
}

void LearningWindow::frame() {
  const auto since = [](const QElapsedTimer& shown, int ms) {
    return !shown.isValid() || shown.elapsed() >= ms;
  };
  if (m_counterDue && since(m_counterShown, kCounterMs)) {
    m_counterDue = false;
    m_counterShown.start();
    setProblem(QString::fromStdString(ProblemName(m_document.sheet().Cells())));
    historyChanged();
  }
  // The steps' words take a layout of many lines: they follow four times a second at most, and
  // at once after a pause.
  if (m_stepsDue && since(m_stepsShown, kStepsMs)) {
    m_stepsDue = false;
    m_stepsShown.start();
    showRun(m_document.lastRun());
  }
  if (m_counterDue || m_stepsDue) m_document.frameClock().request();
}

void LearningWindow::trainingEnded(int runs, RunsEnd end) {
  switch (end) {
    case RunsEnd::Learnt:
      setUntilOutcome(runs == 1 ? tr("learnt after 1 run") : tr("learnt after %1 runs").arg(runs));
      break;
    case RunsEnd::Stopped:
      setUntilOutcome(tr("stopped after %1 runs, not learnt yet").arg(runs));
      break;
    case RunsEnd::Done:
    case RunsEnd::Broken:
      setUntilOutcome(tr("not learnt within 10,000 runs: see the lab"));
      break;
    case RunsEnd::Closing:
      break;  // the program is ending: nothing more is shown
  }
}

void LearningWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The Train command keeps each run's steps only while someone follows them.
  m_document.followSteps(true);
  m_counterDue = m_stepsDue = false;
  m_counterShown.start();
  m_stepsShown.start();
  setProblem(QString::fromStdString(ProblemName(m_document.sheet().Cells())));
  historyChanged();
  showRun(m_document.lastRun());
}

void LearningWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_document.followSteps(false);
  // Train until learnt is started, paced and stopped here: closed, the window takes it along,
  // rather than leave a run a second going on where nothing shows it.
  m_document.stopSeries(Training::UntilLearnt);
}

namespace {

// The last mark that set the network anew or took it back, if any: a problem's mark does not
// start the count again, as the problem shows beside it.
const ProblemMark* LastNetworkMark(const RunHistory& history) {
  const std::vector<ProblemMark>& marks = history.marks();
  for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
    if (mark->kind != MarkKind::Problem) return &*mark;
  }
  return nullptr;
}

QString RunsText(std::int64_t runs) {
  return runs == 1 ? QObject::tr("1 run")
                   : QObject::tr("%1 runs").arg(QString::fromStdString(RunNumberText(runs)));
}

}  // namespace

QString LearningWindow::counterText() const {
  const std::int64_t runs = m_history.runs();
  const ProblemMark* mark = LastNetworkMark(m_history);
  QString text;
  if (mark == nullptr) {
    text = tr("%1 since the start").arg(RunsText(runs));
  } else {
    const std::int64_t since = runs - mark->run + 1;
    text = tr("%1 since %2").arg(RunsText(since), QString::fromStdString(mark->label));
    if (since != runs) text += QStringLiteral(" \u00b7 ") + tr("%1 in all").arg(QString::fromStdString(RunNumberText(runs)));
  }
  if (!m_problem.isEmpty()) text += QStringLiteral(" \u00b7 ") + m_problem;
  const int learnt = m_history.problemsLearnt();
  if (learnt > 0) {
    text += QStringLiteral(" \u00b7 ") +
            (learnt == 1 ? tr("1 problem learnt") : tr("%1 problems learnt").arg(learnt));
  }
  return text;
}

QString LearningWindow::markText() const {
  const ProblemMark* mark = LastNetworkMark(m_history);
  if (mark == nullptr) return {};
  const QString label = QString::fromStdString(mark->label);
  const std::int64_t before = mark->run - 1;
  const QString when = before == 0 ? tr("before the first run")
                                   : tr("after run %1").arg(QString::fromStdString(
                                         RunNumberText(before)));
  switch (mark->kind) {
    case MarkKind::ResetWeights:
      return tr("Reset Weights drew new weights %1.").arg(when);
    case MarkKind::RestoredReport:
      return tr("%1 set the network %2.").arg(label, when);
    case MarkKind::LabStart:
      return tr("Opened %1, %2.").arg(label, when);
    case MarkKind::Undo:
      return tr("%1 took the network back %2.").arg(label, when);
    case MarkKind::Redo:
      return tr("%1 brought the network forward again %2.").arg(label, when);
    case MarkKind::Problem:
      break;
  }
  return {};
}

QString LearningWindow::runningText() const {
  const Document& d = m_document;
  QStringList running;
  if (d.continuousRunning()) running << tr("Running continuously %1").arg(atPace(d.pace()));
  if (d.series() == Training::UntilLearnt) {
    running << tr("Training until learnt %1").arg(d.seriesPaced() ? atPace(d.pace()) : paceText(0));
  }
  if (d.series() == Training::Batch) running << tr("Training %1 runs").arg(kBatchPlan.most);
  return running.isEmpty() ? tr("Not training") : running.join(QStringLiteral(" \u00b7 "));
}

void LearningWindow::runningChanged() {
  const bool continuous = m_document.continuousRunning();
  m_run->setText(continuous ? tr("Pause") : tr("Run"));
  const bool training = continuous || m_document.series();
  // A disabled button passes the focus on: Pause takes it, rather than the next command along.
  if (training && m_oneRun->hasFocus()) m_run->setFocus(Qt::OtherFocusReason);
  m_oneRun->setEnabled(!training);
  m_running->setText(runningText());
  m_running->setAccessibleDescription(m_running->text());
  setUntilRunning(m_document.series() == Training::UntilLearnt);
  const std::optional<Training> series = m_document.series();
  if (continuous || (series && *series != Training::UntilLearnt)) showMarkStatus();
}

void LearningWindow::historyChanged() {
  m_runs->setText(counterText());
  m_runs->setAccessibleDescription(m_runs->text());
  m_curve->historyChanged();
}

void LearningWindow::setProblem(const QString& problem) {
  m_problem = problem;
  m_curve->setProblem(problem);
  m_runs->setText(counterText());
  m_runs->setAccessibleDescription(m_runs->text());
}

void LearningWindow::showRun(const RunSteps& run) {
  m_steps->showRun(run);
}

void LearningWindow::showSingleStep(const StepRecord& step, int row) {
  m_steps->showSingleStep(step, row);
}

void LearningWindow::setUntilRunning(bool running) {
  m_untilRunning = running;
  m_until->setText(running ? tr("Stop") : tr("Train until learnt"));
  m_until->setShortcut(KeySequences(KeyOf(KeyCommand::TrainUntilLearnt)).front());
  if (running) m_outcome->setText(tr("Training until learnt…"));
}

void LearningWindow::setUntilOutcome(const QString& outcome) {
  m_outcome->setText(outcome);
  m_outcome->setAccessibleDescription(outcome);
  m_outcomeShown = true;
}

void LearningWindow::showMarkStatus() {
  if (m_untilRunning) return;
  const QString text = markText();
  if (!m_outcomeShown && m_outcome->text() == text) return;
  m_outcome->setText(text);
  m_outcome->setAccessibleDescription(text);
  m_outcomeShown = false;
}

int LearningWindow::pace() const {
  // Reads the number stored with the current item: "10 runs a second" gives 10.
  return m_pace->currentData().toInt();
}

void LearningWindow::copyPicture() {
  QGuiApplication::clipboard()->setImage(m_curve->picture(m_curve->size(), devicePixelRatioF()));
}

void LearningWindow::save() {
  m_save->ask([this](const QString& path) { return fileBytes(path); });
}

QByteArray LearningWindow::fileBytes(const QString& path) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("csv")) {
    std::ostringstream out;
    m_history.writeCsv(out);
    return QByteArray::fromStdString(out.str());
  }
  if (suffix == QLatin1String("svg")) return m_curve->svg(m_curve->size());
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  m_curve->picture(m_curve->size(), devicePixelRatioF()).save(&buffer, "PNG");
  return bytes;
}

void LearningWindow::tellSaved(const QString& path, const FileWrite& write) {
  m_readOut->setText(m_save->said(path, write));
}

}  // namespace quillmere
