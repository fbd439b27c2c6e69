#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "lab/lab_run.h"
#include "lab/rule.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillmere {

// A plan's starts as the list shows them: the table's name, the rule and what the run kept.
struct ListedPlan {
  QString table;  // "XOR", "your own table"
  Rule rule = Rule::Window;
  LabResults results;
};

// A start of the list: the plan it belongs to, by its place among the plans, and its index.
struct ListedStart {
  std::size_t plan = 0;
  std::uint64_t index = 0;
};

// The starts a lab run kept, under a heading for each plan and kind ("XOR, window rule — not
// learnt: 948 (200 shown)", "... — the 20 slowest of 52 learnt"), in columns (table, rule,
// start, outcome, runs or epochs, steps, largest error), with a filter by class that reaches the
// starts of every class the run kept, and a button that opens the chosen start in the main window.
class StartList : public QWidget {
  Q_OBJECT

 public:
  // At most this many starts of a plan are listed under "not learnt" (in start order), of each
  // class under its own filter, and of the slowest learnt.
  static constexpr std::size_t kListedUnlearnt = 200;
  static constexpr std::size_t kListedSlowest = 20;

  explicit StartList(QWidget* parent = nullptr);

  // What to list; the filter stays as it is, and so does the chosen start where it is listed.
  void setPlans(std::vector<ListedPlan> plans);
  // Lists nothing.
  void clear();

  // The start chosen, when the current row is a start.
  std::optional<ListedStart> current() const;
  // Makes the listed start current, if it is listed.
  bool choose(const ListedStart& start);

 Q_SIGNALS:
  // Another start was chosen, or none.
  void currentChanged();
  // The start is to be opened in the main window: Enter, a double click or the button.
  void openRequested(ListedStart start);

 private:
  void fill();
  void updateFilterTexts();
  QTreeWidgetItem* addGroup(const QString& heading);
  void addStart(QTreeWidgetItem* group, std::size_t plan, const StartOutcome& outcome);

  QComboBox* m_filter;
  QTreeWidget* m_tree;
  QPushButton* m_open;
  std::vector<ListedPlan> m_plans;
};

}  // namespace quillmere
