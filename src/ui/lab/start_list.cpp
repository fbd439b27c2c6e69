#include "ui/lab/start_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "lab/failure_class.h"
#include "ui/lab/lab_texts.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

constexpr int kPlanRole = Qt::UserRole;
constexpr int kStartRole = Qt::UserRole + 1;
// The filter's choices besides the classes, which are their places in kFailureClasses.
constexpr int kEveryStart = -1;
constexpr int kLearnt = -2;

// The table and the rule, which the group's heading names too, come last.
enum Column { Start, Outcome, Units, Steps, Error, Table, RuleColumn, Columns };

// The starts not learnt that a run kept, of every class, in start order.
std::vector<StartOutcome> Unlearnt(const LabResults& results, std::size_t most) {
  std::vector<StartOutcome> all;
  for (const auto& kept : results.failures) all.insert(all.end(), kept.begin(), kept.end());
  std::sort(all.begin(), all.end(),
            [](const StartOutcome& a, const StartOutcome& b) { return a.index < b.index; });
  all.resize(std::min(all.size(), most));
  return all;
}

// "not learnt: 948 (200 shown)".
QString CountHeading(const QString& what, std::uint64_t count, std::size_t shown) {
  return QStringLiteral("%1: %2 (%3 shown)").arg(what).arg(count).arg(shown);
}

// "the 20 slowest of 52 learnt", or "learnt: 3, the slowest first" when all are listed.
QString SlowestHeading(std::size_t shown, std::uint64_t learnt) {
  if (shown < learnt) return QStringLiteral("the %1 slowest of %2 learnt").arg(shown).arg(learnt);
  return QStringLiteral("learnt: %1, the slowest first").arg(learnt);
}

}  // namespace

StartList::StartList(QWidget* parent) : QWidget(parent) {
  m_filter = new QComboBox(this);
  m_filter->setObjectName(QStringLiteral("classFilter"));
  m_filter->setAccessibleName(QStringLiteral("Which starts the list shows"));
  m_filter->addItem(QString(), kEveryStart);
  for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
    m_filter->addItem(QString(), static_cast<int>(c));
    m_filter->setItemData(int(c) + 1, ClassMeaning(kFailureClasses[c]), Qt::ToolTipRole);
  }
  m_filter->addItem(QString(), kLearnt);
  m_filter->setItemData(m_filter->count() - 1, ClassMeaning(FailureClass::None), Qt::ToolTipRole);
  m_filter->setItemData(0,
                        QStringLiteral("The starts not learnt, in start order, and the slowest "
                                       "learnt"),
                        Qt::ToolTipRole);
  updateFilterTexts();
  auto* filterLabel = new QLabel(QStringLiteral("S&how:"), this);
  filterLabel->setBuddy(m_filter);

  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("startList"));
  m_tree->setAccessibleName(QStringLiteral("The starts the run kept"));
  m_tree->setColumnCount(Columns);
  m_tree->setHeaderLabels({QStringLiteral("Start"), QStringLiteral("Outcome"),
                           QStringLiteral("Runs or epochs"), QStringLiteral("Steps"),
                           QStringLiteral("Largest error"), QStringLiteral("Table"),
                           QStringLiteral("Rule")});
  m_tree->setIndentation(10);
  m_tree->setUniformRowHeights(true);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->header()->setStretchLastSection(false);
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->setMinimumHeight(120);

  m_open = new QPushButton(QStringLiteral("O&pen in the main window"), this);
  m_open->setObjectName(QStringLiteral("openStart"));
  m_open->setToolTip(
      QStringLiteral("Sets the main window to the chosen start, as a restored "
                     "report does: Train then trains it with the window's rule"));
  m_open->setEnabled(false);

  auto* top = new QHBoxLayout;
  top->addWidget(filterLabel);
  top->addWidget(m_filter, 1);
  top->addWidget(m_open);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(m_tree, 1);

  connect(m_filter, &QComboBox::currentIndexChanged, this, &StartList::fill);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
    m_open->setEnabled(current().has_value());
    Q_EMIT currentChanged();
  });
  connect(m_tree, &QTreeWidget::itemActivated, this, [this] {
    if (const auto start = current()) Q_EMIT openRequested(*start);
  });
  connect(m_open, &QPushButton::clicked, this, [this] {
    if (const auto start = current()) Q_EMIT openRequested(*start);
  });
}

void StartList::setPlans(std::vector<ListedPlan> plans) {
  m_plans = std::move(plans);
  updateFilterTexts();
  fill();
}

void StartList::clear() {
  setPlans({});
}

void StartList::updateFilterTexts() {
  std::array<std::uint64_t, kFailureClasses.size()> classes{};
  std::uint64_t learnt = 0;
  for (const ListedPlan& plan : m_plans) {
    for (std::size_t c = 0; c < classes.size(); ++c) classes[c] += plan.results.tally.classes[c];
    learnt += plan.results.tally.learnt;
  }
  m_filter->setItemText(0, QStringLiteral("All the starts kept"));
  for (std::size_t c = 0; c < classes.size(); ++c) {
    m_filter->setItemText(
        int(c) + 1, QStringLiteral("%1: %2").arg(OutcomeName(kFailureClasses[c])).arg(classes[c]));
  }
  m_filter->setItemText(m_filter->count() - 1,
                        QStringLiteral("learnt: %1 (the slowest)").arg(learnt));
}

QTreeWidgetItem* StartList::addGroup(const QString& heading) {
  auto* group = new QTreeWidgetItem(m_tree, {heading});
  group->setFlags(Qt::ItemIsEnabled);
  group->setFirstColumnSpanned(true);
  QFont bold = m_tree->font();
  bold.setBold(true);
  group->setFont(Start, bold);
  // The heading's band parts one group from the next.
  for (int c = 0; c < Columns; ++c) group->setBackground(c, palette().color(QPalette::Window));
  group->setExpanded(true);
  return group;
}

void StartList::addStart(QTreeWidgetItem* group, std::size_t plan, const StartOutcome& outcome) {
  const ListedPlan& listed = m_plans[plan];
  const QString unit = ToQString(Info(listed.rule).unit);
  auto* item = new QTreeWidgetItem(group);
  item->setText(Table, listed.table);
  item->setText(RuleColumn, RuleName(listed.rule));
  item->setText(Start, QString::number(outcome.index));
  item->setText(Outcome, OutcomeName(outcome.failure));
  item->setToolTip(Outcome, ClassMeaning(outcome.failure));
  item->setText(Units, QStringLiteral("%1 %2").arg(outcome.units).arg(unit));
  item->setText(Steps, QString::number(outcome.steps));
  item->setText(Error, ToQString(outcome.errorText));
  for (int c : {Start, Units, Steps, Error})
    item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  item->setData(Start, kPlanRole, static_cast<qulonglong>(plan));
  item->setData(Start, kStartRole, static_cast<qulonglong>(outcome.index));
}

void StartList::fill() {
  const std::optional<ListedStart> chosen = current();
  const QSignalBlocker quiet(m_tree);
  m_tree->clear();
  const int filter = m_filter->currentData().toInt();
  for (std::size_t p = 0; p < m_plans.size(); ++p) {
    const ListedPlan& plan = m_plans[p];
    const LabTally& tally = plan.results.tally;
    const QString prefix =
        QStringLiteral("%1, %2 rule \u2014 ").arg(plan.table, RuleName(plan.rule));
    std::vector<StartOutcome> starts;
    QString heading;
    if (filter == kEveryStart) {
      starts = Unlearnt(plan.results, kListedUnlearnt);
      heading = CountHeading(QStringLiteral("not learnt"), tally.unlearnt, starts.size());
    } else if (filter >= 0) {
      const auto c = static_cast<std::size_t>(filter);
      starts = plan.results.failures[c];
      heading = CountHeading(OutcomeName(kFailureClasses[c]), tally.classes[c], starts.size());
    }
    if (!starts.empty()) {
      QTreeWidgetItem* group = addGroup(prefix + heading);
      for (const StartOutcome& outcome : starts) addStart(group, p, outcome);
    }
    if (filter != kEveryStart && filter != kLearnt) continue;
    std::vector<StartOutcome> slowest = plan.results.slowest;
    slowest.resize(std::min(slowest.size(), kListedSlowest));
    if (slowest.empty()) continue;
    QTreeWidgetItem* group = addGroup(prefix + SlowestHeading(slowest.size(), tally.learnt));
    for (const StartOutcome& outcome : slowest) addStart(group, p, outcome);
  }
  if (!chosen || !choose(*chosen)) m_tree->setCurrentItem(nullptr);
  m_open->setEnabled(current().has_value());
  if (current().has_value() != chosen.has_value()) Q_EMIT currentChanged();
}

std::optional<ListedStart> StartList::current() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr || item->parent() == nullptr) return std::nullopt;
  return ListedStart{static_cast<std::size_t>(item->data(Start, kPlanRole).toULongLong()),
                     static_cast<std::uint64_t>(item->data(Start, kStartRole).toULongLong())};
}

bool StartList::choose(const ListedStart& start) {
  for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = m_tree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      QTreeWidgetItem* item = group->child(i);
      if (item->data(Start, kPlanRole).toULongLong() == start.plan &&
          item->data(Start, kStartRole).toULongLong() == start.index) {
        m_tree->setCurrentItem(item);
        return true;
      }
    }
  }
  return false;
}

}  // namespace quillmere
