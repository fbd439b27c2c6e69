#include "ui/lab/lab_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "commands/commands.h"
#include "lab/app/plot_picture.h"
#include "lab/failure_class.h"
#include "lab/histogram.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab/summary.h"

namespace quillmere {
namespace {

constexpr int kFollowMs = 50;  // the progress bar follows 20 times a second
constexpr std::array<Preset, 4> kComparedPresets{Preset::And, Preset::Or, Preset::Xor,
                                                 Preset::Nxor};
constexpr int kPlanRole = Qt::UserRole;
constexpr int kStartRole = Qt::UserRole + 1;

std::string TableName(const std::array<std::string, 12>& cells) {
  const auto preset = PresetOfTable(cells);
  return preset ? std::string(PresetName(*preset)) : std::string("your own table");
}

QString ItemText(const std::string& name, const StartOutcome& r) {
  const QString table = QString::fromStdString(name);
  if (r.learnt) {
    return QStringLiteral("%1, start %2: learnt after %3 runs")
        .arg(table)
        .arg(r.index)
        .arg(r.units);
  }
  return QStringLiteral("%1, start %2: not learnt within %3 runs (%4), largest error %5")
      .arg(table)
      .arg(r.index)
      .arg(r.units)
      .arg(QString::fromUtf8(FailureClassName(r.failure)))
      .arg(QString::fromStdString(r.errorText));
}

// The starts not learnt that a run kept, of every class, in start order.
std::vector<StartOutcome> Unlearnt(const LabResults& results, std::size_t most) {
  std::vector<StartOutcome> all;
  for (const auto& kept : results.failures) all.insert(all.end(), kept.begin(), kept.end());
  std::sort(all.begin(), all.end(),
            [](const StartOutcome& a, const StartOutcome& b) { return a.index < b.index; });
  all.resize(std::min(all.size(), most));
  return all;
}

}  // namespace

LabWindow::LabWindow(TableSource table, StartOpener opener, QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(std::move(table)), m_opener(std::move(opener)) {
  setObjectName(QStringLiteral("labWindow"));
  setWindowTitle(QStringLiteral("Quillmere: the lab"));

  m_tableChoice = new QComboBox(this);
  m_tableChoice->setObjectName(QStringLiteral("tableChoice"));
  m_tableChoice->addItem(QStringLiteral("The main window's table"));
  for (Preset preset : kComparedPresets) {
    m_tableChoice->addItem(QString::fromUtf8(PresetName(preset)), static_cast<int>(preset));
  }
  m_starts = new QSpinBox(this);
  m_starts->setObjectName(QStringLiteral("starts"));
  m_starts->setRange(1, 1'000'000);
  m_starts->setValue(1000);
  m_starts->setGroupSeparatorShown(true);
  m_cap = new QSpinBox(this);
  m_cap->setObjectName(QStringLiteral("cap"));
  m_cap->setRange(1, 1'000'000);
  m_cap->setValue(10000);
  m_cap->setGroupSeparatorShown(true);
  m_range = new QDoubleSpinBox(this);
  m_range->setObjectName(QStringLiteral("range"));
  m_range->setRange(0.01, 100);
  m_range->setDecimals(2);
  m_range->setValue(1);
  m_range->setToolTip(
      QStringLiteral("Range 1 draws the start values as Reset Weights does, from "
                     "[-0.5, 0.5); the range scales that."));
  m_seed = new QSpinBox(this);
  m_seed->setObjectName(QStringLiteral("seed"));
  m_seed->setRange(0, 2'000'000'000);
  m_seed->setValue(1);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Table:"), m_tableChoice);
  form->addRow(QStringLiteral("&Starts:"), m_starts);
  form->addRow(QStringLiteral("Runs at &most:"), m_cap);
  form->addRow(QStringLiteral("R&ange:"), m_range);
  form->addRow(QStringLiteral("S&eed:"), m_seed);

  m_run = new QPushButton(QStringLiteral("&Run"), this);
  m_run->setObjectName(QStringLiteral("run"));
  m_compare = new QPushButton(QStringLiteral("C&ompare the four"), this);
  m_compare->setObjectName(QStringLiteral("compare"));
  m_compare->setToolTip(
      QStringLiteral("AND, OR, XOR and NXOR with the same starts, seed, cap and range"));
  m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("cancel"));
  m_cancel->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_run);
  buttons->addWidget(m_compare);
  buttons->addWidget(m_cancel);
  buttons->addStretch();

  m_progress = new QProgressBar(this);
  m_progress->setObjectName(QStringLiteral("progress"));
  m_progress->setRange(0, 1);
  m_progress->setValue(0);

  m_histogram = new QLabel(this);
  m_histogram->setObjectName(QStringLiteral("histogram"));
  m_histogram->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_histogram->setAccessibleName(QStringLiteral("Histogram of the runs to learn"));
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(m_histogram);
  scroll->setWidgetResizable(true);
  scroll->setMinimumSize(500, 300);

  m_summary = new QLabel(this);
  m_summary->setObjectName(QStringLiteral("summary"));
  m_summary->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("startList"));
  m_list->setAccessibleName(QStringLiteral("The starts not learnt and the slowest"));
  m_open = new QPushButton(QStringLiteral("O&pen in the main window"), this);
  m_open->setObjectName(QStringLiteral("openStart"));
  m_open->setEnabled(false);

  m_list->setMinimumHeight(120);
  auto* openRow = new QHBoxLayout;
  openRow->addStretch();
  openRow->addWidget(m_open);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(m_progress);
  layout->addWidget(scroll, 2);
  layout->addWidget(m_summary);
  layout->addWidget(m_list, 1);
  layout->addLayout(openRow);

  // Esc closes the window, as it does the program's other windows.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  m_follow.setInterval(kFollowMs);
  connect(&m_follow, &QTimer::timeout, this, &LabWindow::follow);
  connect(m_run, &QPushButton::clicked, this, &LabWindow::run);
  connect(m_compare, &QPushButton::clicked, this, &LabWindow::compare);
  connect(m_cancel, &QPushButton::clicked, this, &LabWindow::cancel);
  connect(m_list, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { m_open->setEnabled(item != nullptr); });
  connect(m_list, &QListWidget::itemActivated, this, &LabWindow::openItem);
  connect(m_open, &QPushButton::clicked, this, [this] { openItem(m_list->currentItem()); });
}

LabWindow::~LabWindow() = default;  // the job cancels and waits for its thread

LabPlan LabWindow::planFor(const std::array<std::string, 12>& cells) const {
  LabPlan plan;
  plan.start.cells = cells;
  plan.start.seed = static_cast<std::uint64_t>(m_seed->value());
  plan.start.maxRuns = m_cap->value();
  plan.start.range = static_cast<float>(m_range->value());
  plan.starts = static_cast<std::uint64_t>(m_starts->value());
  plan.threads = 0;  // every core, each at a lower priority
  return plan;
}

void LabWindow::run() {
  if (m_job) return;
  const QVariant preset = m_tableChoice->currentData();
  // A copy of the table as it is now: typing in the main window does not reach the run.
  const std::array<std::string, 12> cells =
      preset.isValid() ? PresetCells(static_cast<Preset>(preset.toInt())) : m_table();
  start({planFor(cells)}, {TableName(cells)});
}

void LabWindow::compare() {
  if (m_job) return;
  std::vector<LabPlan> plans;
  std::vector<std::string> names;
  for (Preset preset : kComparedPresets) {
    plans.push_back(planFor(PresetCells(preset)));
    names.emplace_back(PresetName(preset));
  }
  start(std::move(plans), std::move(names));
}

void LabWindow::start(std::vector<LabPlan> plans, std::vector<std::string> names) {
  m_plans = plans;
  m_names = std::move(names);
  m_results.clear();
  m_list->clear();
  m_histogram->clear();
  m_summary->clear();
  m_job = std::make_unique<LabJob>(std::move(plans));
  const LabJob::Progress progress = m_job->progress();
  m_progress->setRange(0, static_cast<int>(progress.total));
  m_progress->setValue(0);
  setRunning(true);
  m_follow.start();
}

void LabWindow::follow() {
  if (!m_job) return;
  m_progress->setValue(static_cast<int>(m_job->progress().done));
  if (m_job->finished()) finish();
}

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
  m_follow.stop();
  showResults();
  if (!problem.empty()) {
    m_summary->setText(QStringLiteral("The run stopped: %1.\n\n%2")
                           .arg(QString::fromStdString(problem), m_summary->text()));
  }
  setRunning(false);
  Q_EMIT runEnded();
}

void LabWindow::setRunning(bool running) {
  m_run->setEnabled(!running);
  m_compare->setEnabled(!running);
  m_cancel->setEnabled(running);
  m_tableChoice->setEnabled(!running);
  m_starts->setEnabled(!running);
  m_cap->setEnabled(!running);
  m_range->setEnabled(!running);
  m_seed->setEnabled(!running);
}

void LabWindow::showResults() {
  std::vector<HistogramPanel> panels;
  std::string summaries;
  for (std::size_t p = 0; p < m_results.size(); ++p) {
    const LabPlan& plan = m_plans[p];
    const LabResults& results = m_results[p];
    const std::string& name = m_names[p];
    summaries += SummaryText(SummaryTitle(name, plan), Summarize(results));
    panels.push_back({name + ": " + std::to_string(plan.starts) + " starts, seed " +
                          std::to_string(plan.start.seed) + ", cap " +
                          std::to_string(plan.start.maxRuns),
                      MakeHistogram(results.tally.learntUnits, results.tally.unlearnt,
                                    plan.start.maxRuns, "runs to learn")});

    // The starts not learnt in start order, then the slowest learnt ones, slowest first.
    std::vector<StartOutcome> slowest = results.slowest;
    slowest.resize(std::min<std::size_t>(slowest.size(), kListedSlowest));
    for (const auto& chosen : {Unlearnt(results, kListedUnlearnt), slowest}) {
      for (const StartOutcome& outcome : chosen) {
        auto* item = new QListWidgetItem(ItemText(name, outcome), m_list);
        item->setData(kPlanRole, static_cast<qulonglong>(p));
        item->setData(kStartRole, static_cast<qulonglong>(outcome.index));
      }
    }
  }
  for (std::size_t p = m_results.size(); p < m_plans.size(); ++p) {
    summaries += m_names[p] + ": not run\n";
  }
  m_summary->setText(QString::fromStdString(summaries).trimmed());
  if (!panels.empty())
    m_histogram->setPixmap(QPixmap::fromImage(PlotImage(HistogramScene(panels))));
  m_open->setEnabled(m_list->currentItem() != nullptr);
}

void LabWindow::openItem(QListWidgetItem* item) {
  if (item == nullptr) return;
  const auto p = static_cast<std::size_t>(item->data(kPlanRole).toULongLong());
  const auto index = static_cast<std::uint64_t>(item->data(kStartRole).toULongLong());
  if (p >= m_plans.size()) return;
  m_opener(StartContents(m_plans[p].start, index));
}

void LabWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Q_EMIT shownChanged(true);
}

void LabWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Q_EMIT shownChanged(false);
}

void LabWindow::closeEvent(QCloseEvent* event) {
  cancel();  // closing stops the run: its threads end before the window is gone
  event->accept();
}

}  // namespace quillmere
