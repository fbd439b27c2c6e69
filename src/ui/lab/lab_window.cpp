#include "ui/lab/lab_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "commands/commands.h"
#include "lab/histogram.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab/summary.h"
#include "ui/desktop/frame_clock.h"
#include "ui/lab/histogram_view.h"
#include "ui/lab/lab_texts.h"
#include "ui/lab/start_study_view.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/scrolled_parts.h"

namespace quillmere {
namespace {

constexpr int kLeftColumnWidth = 430;  // the fields, the buttons and the list

// The panel of one plan: in the rule's units when one rule runs, in row updates when the rules
// are compared, as quillmere-lab draws them.
HistogramPanel PanelOf(const std::string& name, const LabPlan& plan, const LabResults& results,
                       bool steps) {
  const RuleInfo& rule = Info(plan.start.rule.rule);
  if (steps) {
    return {name + ", " + std::string(rule.name),
            MakeHistogram(results.tally.learntSteps, results.tally.unlearnt,
                          plan.start.maxRuns * kStepsPerRun, "steps to learn")};
  }
  return {name + ": " + std::to_string(plan.starts) + " starts, seed " +
              std::to_string(plan.start.seed) + ", cap " + std::to_string(UnitCap(plan.start)),
          MakeHistogram(results.tally.learntUnits, results.tally.unlearnt, UnitCap(plan.start),
                        std::string(rule.unit) + " to learn")};
}

}  // namespace

LabWindow::LabWindow(TableSource table, StartOpener opener, FrameClock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_table(std::move(table)),
      m_opener(std::move(opener)),
      m_clock(clock) {
  setObjectName(QStringLiteral("labWindow"));
  setWindowTitle(QStringLiteral("Quillmere: the lab"));

  // Made in the order the Tab key takes them: the fields, the buttons and the list on the left,
  // then the results and the chosen start on the right.
  auto* leftPart = new QWidget(this);
  leftPart->setFixedWidth(kLeftColumnWidth);
  m_c = MakeLabControls(leftPart);
  m_progress = new QProgressBar(leftPart);
  m_progress->setObjectName(QStringLiteral("progress"));
  m_progress->setAccessibleName(QStringLiteral("Starts trained"));
  m_progress->setRange(0, 1);
  m_progress->setValue(0);
  m_list = new StartList(leftPart);
  auto* left = new QVBoxLayout(leftPart);
  left->setContentsMargins(0, 0, 0, 0);
  left->addLayout(m_c.form);
  left->addLayout(m_c.buttons);
  left->addWidget(m_progress);
  left->addWidget(m_list, 1);

  QTabWidget* tabs = makeResultTabs();
  m_studyView = new StartStudyView(this);
  m_studyView->showMessage(
      QStringLiteral("Choose a start in the list: every rule trains it "
                     "again, and its error and its rows show here."));
  auto* right = new QVBoxLayout;
  right->addWidget(tabs, 1);
  right->addWidget(m_studyView);
  // On a screen smaller than the parts' least size their scroll area lets the window stay within
  // it.
  m_content = new QWidget(this);
  m_content->setObjectName(QStringLiteral("labContent"));
  auto* layout = new QHBoxLayout(m_content);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(leftPart);
  layout->addLayout(right, 1);
  PutPartsInScrollArea(*this, *m_content)->setObjectName(QStringLiteral("labScroll"));

  connectParts();
  ruleChosen();
  updateNotice();
}

// The jobs cancel and wait for their threads; the clock is let go.
LabWindow::~LabWindow() {
  followFrames(false);
}

QSize LabWindow::sizeHint() const {
  return m_content->sizeHint();
}

QSize LabWindow::minimumSizeHint() const {
  return ScrolledLeastSize(*m_content);
}

QTabWidget* LabWindow::makeResultTabs() {
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("resultTabs"));
  m_histogram = new HistogramView(m_tabs);
  m_tabs->addTab(m_histogram, QStringLiteral("Histo&grams"));

  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("summary"));
  m_summary->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_summary->setAccessibleName(QStringLiteral("Summaries"));
  auto* summaries = new QScrollArea(m_tabs);
  summaries->setObjectName(QStringLiteral("summaries"));
  summaries->setAccessibleName(QStringLiteral("Summaries, as quillmere-lab prints them"));
  summaries->setWidget(m_summary);
  summaries->setWidgetResizable(true);
  m_tabs->addTab(summaries, QStringLiteral("Summar&ies"));

  auto* guide = new QLabel(ClassGuide(), this);
  guide->setObjectName(QStringLiteral("classGuide"));
  guide->setTextFormat(Qt::RichText);
  guide->setWordWrap(true);
  guide->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  guide->setAccessibleName(QStringLiteral("What the classes mean"));
  auto* guidePage = new QScrollArea(m_tabs);
  guidePage->setAccessibleName(QStringLiteral("What the classes mean"));
  guidePage->setWidget(guide);
  guidePage->setWidgetResizable(true);
  m_tabs->addTab(guidePage, QStringLiteral("&What the classes mean"));
  return m_tabs;
}

void LabWindow::connectParts() {
  // Esc closes the window, as it does the program's other windows.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  connect(&m_clock, &FrameClock::frame, this, [this] {
    if (m_following) follow();
  });
  connect(m_c.run, &QPushButton::clicked, this, &LabWindow::run);
  connect(m_c.compare, &QPushButton::clicked, this, &LabWindow::compare);
  connect(m_c.compareRules, &QPushButton::clicked, this, &LabWindow::compareRules);
  connect(m_c.cancel, &QPushButton::clicked, this, &LabWindow::cancel);
  connect(m_c.rule, &QComboBox::currentIndexChanged, this, &LabWindow::ruleChosen);
  connect(m_c.tableChoice, &QComboBox::currentIndexChanged, this, &LabWindow::updateNotice);
  connect(m_list, &StartList::currentChanged, this, &LabWindow::studyChosen);
  connect(m_list, &StartList::openRequested, this, &LabWindow::openStart);
}

std::array<std::string, 12> LabWindow::chosenCells() const {
  const QVariant preset = m_c.tableChoice->currentData();
  if (preset.isValid()) return PresetCells(static_cast<Preset>(preset.toInt()));
  return m_table ? m_table() : std::array<std::string, 12>{};
}

RuleSettings LabWindow::chosenRule() const {
  return {static_cast<Rule>(m_c.rule->currentData().toInt()), m_c.eta->value(),
          m_c.momentum->value()};
}

LabPlan LabWindow::planFor(const std::array<std::string, 12>& cells, RuleSettings rule) const {
  LabPlan plan;
  plan.start.cells = cells;
  plan.start.seed = static_cast<std::uint64_t>(m_c.seed->value());
  plan.start.maxRuns = m_c.cap->value();
  plan.start.range = static_cast<float>(m_c.range->value());
  plan.start.rule = rule;
  plan.starts = static_cast<std::uint64_t>(m_c.starts->value());
  plan.threads = 0;  // every core, each at a lower priority
  return plan;
}

void LabWindow::run() {
  if (m_job) return;
  // A copy of the table as it is now: typing in the main window does not reach the run.
  const std::array<std::string, 12> cells = chosenCells();
  updateNotice();
  start({planFor(cells, chosenRule())}, {ProblemName(cells)}, Kind::One);
}

void LabWindow::compare() {
  if (m_job) return;
  std::vector<LabPlan> plans;
  std::vector<std::string> names;
  for (const PresetInfo& info : kPresets) {
    const Preset preset = info.id;
    plans.push_back(planFor(PresetCells(preset), chosenRule()));
    names.emplace_back(PresetName(preset));
  }
  start(std::move(plans), std::move(names), Kind::FourTables);
}

void LabWindow::compareRules() {
  if (m_job) return;
  const std::array<std::string, 12> cells = chosenCells();
  updateNotice();
  std::vector<LabPlan> plans;
  for (const RuleInfo& info : kRules) {
    RuleSettings rule = chosenRule();
    rule.rule = info.rule;
    plans.push_back(planFor(cells, rule));
  }
  start(std::move(plans), std::vector<std::string>(kRules.size(), ProblemName(cells)),
        Kind::EveryRule);
}

void LabWindow::start(std::vector<LabPlan> plans, std::vector<std::string> names, Kind kind) {
  m_study.reset();
  m_studied.reset();
  m_plans = plans;
  m_names = std::move(names);
  m_kind = kind;
  m_results.clear();
  m_list->clear();
  m_histogram->setPanels({}, 1);
  m_summary->clear();
  m_job = std::make_unique<LabJob>(std::move(plans));
  const LabJob::Progress progress = m_job->progress();
  m_progress->setRange(0, static_cast<int>(progress.total));
  m_progress->setValue(0);
  setRunning(true);
  followFrames(true);
}

void LabWindow::follow() {
  if (m_job) {
    m_progress->setValue(static_cast<int>(m_job->progress().done));
    if (m_job->finished()) finish();
  }
  if (m_study && m_study->finished()) showStudy();
  if (!m_job && !m_study) followFrames(false);
}

void LabWindow::followFrames(bool on) {
  if (on == m_following) return;
  m_following = on;
  if (on) {
    m_clock.hold();
  } else {
    m_clock.release();
  }
}

// Goes straight to finish() rather than waiting for the next tick, so the results are shown and
// m_job is empty by the time this returns. Without a run it does nothing, which closeEvent()
// relies on.
void LabWindow::cancel() {
  if (!m_job) return;
  m_job->cancel();
  finish();
}

void LabWindow::finish() {
  // Once cancelled, every start stops before its next run: the thread ends at once.
  m_results = m_job->takeResults();
  m_progress->setValue(static_cast<int>(m_job->progress().done));
  const std::string problem = m_job->problem();
  m_job.reset();
  showResults();
  if (!problem.empty()) {
    m_summary->setText(QStringLiteral("The run stopped: %1.\n\n%2")
                           .arg(QString::fromStdString(problem), m_summary->text()));
  }
  setRunning(false);
  Q_EMIT runEnded();
}

void LabWindow::setRunning(bool running) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{m_c.run, m_c.compare, m_c.compareRules, m_c.tableChoice,
                                       m_c.rule, m_c.starts, m_c.cap, m_c.range, m_c.seed}) {
    control->setEnabled(!running);
  }
  m_c.cancel->setEnabled(running);
  ruleChosen();
}

void LabWindow::ruleChosen() {
  const RuleInfo& rule = Info(static_cast<Rule>(m_c.rule->currentData().toInt()));
  m_c.rule->setToolTip(RuleWords(rule.rule));
  m_c.eta->setEnabled(rule.usesEta && !m_job);
  m_c.momentum->setEnabled(rule.usesMomentum && !m_job);
}

void LabWindow::updateNotice() {
  const QString notice = SkippedRowsNotice(chosenCells());
  m_c.notice->setText(notice);
  m_c.notice->setVisible(!notice.isEmpty());
}

void LabWindow::showResults() {
  const bool steps = m_kind == Kind::EveryRule;
  std::vector<HistogramPanel> panels;
  std::vector<ListedPlan> listed;
  std::string summaries;
  for (std::size_t p = 0; p < m_results.size(); ++p) {
    const LabPlan& plan = m_plans[p];
    const Rule rule = plan.start.rule.rule;
    summaries +=
        SummaryText(SummaryTitle(m_names[p], plan), Summarize(m_results[p], Info(rule).unit));
    panels.push_back(PanelOf(m_names[p], plan, m_results[p], steps));
    listed.push_back({ToQString(m_names[p]), rule, m_results[p]});
  }
  for (std::size_t p = m_results.size(); p < m_plans.size(); ++p) {
    summaries += SummaryTitle(m_names[p], m_plans[p]) + ": not run\n";
  }
  m_summary->setText(QString::fromStdString(summaries).trimmed());
  const std::size_t columns = m_kind == Kind::One ? 1 : m_kind == Kind::FourTables ? 2 : 4;
  m_histogram->setPanels(std::move(panels), columns);
  m_list->setPlans(std::move(listed));
  studyChosen();
}

void LabWindow::studyChosen() {
  const std::optional<ListedStart> chosen = m_list->current();
  if (chosen && m_studied && chosen->plan == m_studied->plan && chosen->index == m_studied->index) {
    return;  // the same start: its study stays
  }
  m_study.reset();  // cancels the study under way and waits for its thread, a run's time
  m_studied = chosen;
  if (!chosen || chosen->plan >= m_plans.size()) {
    m_studied.reset();
    m_studyView->showMessage(
        QStringLiteral("Choose a start in the list: every rule trains it "
                       "again, and its error and its rows show here."));
    return;
  }
  m_study = std::make_unique<StudyJob>(m_plans[chosen->plan].start, chosen->index);
  m_studyView->showMessage(QStringLiteral("Every rule is training start %1 of %2\u2026")
                               .arg(chosen->index)
                               .arg(ToQString(m_names[chosen->plan])));
  followFrames(true);
}

void LabWindow::showStudy() {
  const std::string problem = m_study->problem();
  const std::optional<StartStudy> study = m_study->take();
  m_study.reset();
  if (!study || !m_studied) {
    m_studyView->showMessage(
        QStringLiteral("The start could not be trained: %1.").arg(ToQString(problem)));
  } else {
    const LabPlan& plan = m_plans[m_studied->plan];
    m_studyView->showStudy(
        *study, QStringLiteral("Start %1 of %2 (seed %3, range %4), trained by every rule for at "
                               "most %5 runs' work")
                    .arg(study->index)
                    .arg(ToQString(m_names[m_studied->plan]))
                    .arg(plan.start.seed)
                    .arg(static_cast<double>(plan.start.range))
                    .arg(plan.start.maxRuns));
  }
  Q_EMIT studyShown();
}

void LabWindow::openStart(ListedStart start) {
  if (start.plan >= m_plans.size()) return;
  const StartPlan& plan = m_plans[start.plan].start;
  m_opener(StartContents(plan, start.index), StartName(m_names[start.plan], plan, start.index));
  m_list->choose(start);  // the start stays chosen, to go back to
}

void LabWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  updateNotice();
  Q_EMIT shownChanged(true);
}

void LabWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Q_EMIT shownChanged(false);
}

void LabWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Back from the main window, the notice says what the table holds now.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) updateNotice();
}

void LabWindow::closeEvent(QCloseEvent* event) {
  cancel();  // closing stops the run: its threads end before the window is gone
  m_study.reset();
  m_studied.reset();
  event->accept();
}

}  // namespace quillmere
