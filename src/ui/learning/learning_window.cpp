#include "ui/learning/learning_window.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>
#include <sstream>
#include <utility>

#include "commands/learnt.h"
#include "ui/desktop/key_map.h"
#include "ui/document/document.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/step_view.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

QString paceText(int runsPerSecond) {
  if (runsPerSecond == 0) return QStringLiteral("as fast as it goes");
  return runsPerSecond == 1 ? QStringLiteral("1 run a second")
                            : QStringLiteral("%1 runs a second").arg(runsPerSecond);
}

}  // namespace

LearningWindow::LearningWindow(Document& document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_history(document.history()) {
  setObjectName("learningWindow");
  setWindowTitle(QStringLiteral("Quillmere: how it learns"));
  setAccessibleName(windowTitle());
  setAccessibleDescription(
      tr("The run counter, the error curve of every run, the pace of "
         "continuous training and the last run step by step"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(createTop());
  m_outcome = new QLabel(this);
  m_outcome->setObjectName("learningUntilOutcome");
  m_outcome->setTextFormat(Qt::PlainText);
  m_outcome->setAccessibleName(tr("Outcome of Train until learnt"));
  layout->addWidget(m_outcome);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(createCurveBox(split));
  auto* scroll = new QScrollArea(split);
  scroll->setWidgetResizable(true);
  m_steps = new StepView(scroll);
  scroll->setWidget(m_steps);
  split->addWidget(scroll);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  connect(m_pace, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT paceChanged(pace()); });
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

  resize(760, 720);  // the size it asks for; opened, it is made no larger than the screen
  setMinimumSize(420, 420);
  setProblem(QString::fromStdString(ProblemName(document.sheet().Cells())));
  historyChanged();
  showMarkStatus();
}

QLayout* LearningWindow::createTop() {
  auto* top = new QHBoxLayout;
  m_runs = new QLabel(this);
  m_runs->setObjectName("learningRuns");
  m_runs->setTextFormat(Qt::PlainText);
  m_runs->setAccessibleName(tr("Run counter"));
  QFont bold = m_runs->font();
  bold.setBold(true);
  m_runs->setFont(bold);
  top->addWidget(m_runs, 1);

  top->addWidget(new QLabel(tr("Pace:"), this));
  m_pace = new QComboBox(this);
  m_pace->setObjectName("learningPace");
  m_pace->setAccessibleName(tr("Pace of continuous training"));
  for (int pace : kPaces) m_pace->addItem(paceText(pace), pace);
  top->addWidget(m_pace);

  m_until = new QPushButton(tr("Train until learnt"), this);
  m_until->setObjectName("learningUntil");
  m_until->setToolTip(
      tr("Train run after run until the largest row error is below %1, or "
         "10,000 runs have passed (%2)")
          .arg(ToQString(kLearntLimitText), KeySequences(KeyOf(KeyCommand::TrainUntilLearnt))
                                                .front()
                                                .toString(QKeySequence::NativeText)));
  m_until->setShortcut(KeySequences(KeyOf(KeyCommand::TrainUntilLearnt)).front());
  top->addWidget(m_until);
  return top;
}

QWidget* LearningWindow::createCurveBox(QWidget* parent) {
  auto* curveBox = new QWidget(parent);
  auto* curveLayout = new QVBoxLayout(curveBox);
  curveLayout->setContentsMargins(0, 0, 0, 0);
  m_curve = new ErrorCurve(m_history, curveBox);
  curveLayout->addWidget(m_curve, 1);
  auto* under = new QHBoxLayout;
  m_readOut = new QLabel(curveBox);
  m_readOut->setObjectName("learningReadOut");
  m_readOut->setTextFormat(Qt::PlainText);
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
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void LearningWindow::connectDocument() {
  Document& d = m_document;
  connect(this, &LearningWindow::paceChanged, &d, &Document::setPace);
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
  connect(&d, &Document::runningChanged, this, [this] {
    setUntilRunning(m_document.series() == Training::UntilLearnt);
    const std::optional<Training> series = m_document.series();
    if (m_document.continuousRunning() || (series && *series != Training::UntilLearnt)) {
      showMarkStatus();
    }
  });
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
