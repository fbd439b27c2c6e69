// The lab's list of starts: headed groups that count what the run found and what is shown, a
// filter that reaches every class the run kept (a single saturated start among hundreds of slow
// ones), the classes' meanings on their names, and a chosen start that stays chosen through the
// filter where it is listed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include "fixtures/lab_fixtures.h"
#include "lab/failure_class.h"
#include "ui/lab/lab_texts.h"
#include "ui/lab/start_list.h"

namespace quillmere {
namespace {

using fixtures::LearntOutcome;
using fixtures::NotLearntOutcome;

// What a run of the outcomes, in start order, keeps.
LabResults Kept(const std::vector<StartOutcome>& outcomes) {
  return fixtures::ResultsOf(outcomes, outcomes.size());
}

// 948 slow starts, one saturated start after the first 200 of them, and 52 learnt.
LabResults RareClassRun() {
  std::vector<StartOutcome> outcomes;
  for (std::uint64_t i = 0; i < 1001; ++i) {
    if (i == 700) {
      outcomes.push_back(NotLearntOutcome(i, FailureClass::Saturated));
    } else if (i >= 900 && i < 952) {
      outcomes.push_back(LearntOutcome(i, 100 + static_cast<long long>(i)));
    } else {
      outcomes.push_back(NotLearntOutcome(i, FailureClass::Slow));
    }
  }
  return Kept(outcomes);
}

struct StartListFixture : ::testing::Test {
  StartList list;

  QComboBox* filter() const { return list.findChild<QComboBox*>("classFilter"); }
  QTreeWidget* tree() const { return list.findChild<QTreeWidget*>("startList"); }

  void show(const QString& what) {
    const int at = filter()->findText(what, Qt::MatchStartsWith);
    ASSERT_GE(at, 0) << what.toStdString();
    filter()->setCurrentIndex(at);
  }

  QStringList headings() const {
    QStringList texts;
    for (int g = 0; g < tree()->topLevelItemCount(); ++g) texts << tree()->topLevelItem(g)->text(0);
    return texts;
  }

  // The starts under heading `g`, by their Start column.
  std::vector<std::uint64_t> startsUnder(int g) const {
    std::vector<std::uint64_t> starts;
    const QTreeWidgetItem* group = tree()->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i)
      starts.push_back(group->child(i)->text(0).toULongLong());
    return starts;
  }
};

TEST_F(StartListFixture, TheFilterReachesARareClassThatAllDoesNotShow) {
  const LabResults results = RareClassRun();
  ASSERT_EQ(results.tally.unlearnt, 949u);
  ASSERT_EQ(results.tally.learnt, 52u);
  list.setPlans({{QStringLiteral("XOR"), Rule::Window, results}});

  // All: the first 200 not learnt in start order, all slow; then the 20 slowest learnt.
  EXPECT_EQ(headings(),
            QStringList({QStringLiteral("XOR, window rule \u2014 not learnt: 949 (200 shown)"),
                         QStringLiteral("XOR, window rule \u2014 the 20 slowest of 52 learnt")}));
  std::vector<std::uint64_t> all = startsUnder(0);
  ASSERT_EQ(all.size(), 200u);
  EXPECT_LT(all.back(), 700u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  ASSERT_EQ(startsUnder(1).size(), 20u);
  EXPECT_EQ(startsUnder(1).front(), 951u);  // the slowest: 100 + its index

  // The filter names each class with its count, and says what it means.
  EXPECT_EQ(filter()->count(), int(kFailureClasses.size()) + 2);
  for (int i = 1; i <= int(kFailureClasses.size()); ++i) {
    const FailureClass failure = kFailureClasses[std::size_t(i - 1)];
    EXPECT_TRUE(filter()->itemText(i).startsWith(OutcomeName(failure) + QStringLiteral(": ")));
    EXPECT_EQ(filter()->itemData(i, Qt::ToolTipRole).toString(), ClassMeaning(failure));
  }
  show(QStringLiteral("saturated"));
  EXPECT_EQ(filter()->currentText(), QStringLiteral("saturated: 1"));
  EXPECT_EQ(headings(),
            QStringList({QStringLiteral("XOR, window rule \u2014 saturated: 1 (1 shown)")}));
  EXPECT_EQ(startsUnder(0), std::vector<std::uint64_t>{700});
  const QTreeWidgetItem* rare = tree()->topLevelItem(0)->child(0);
  EXPECT_EQ(rare->text(1), QStringLiteral("saturated"));
  EXPECT_EQ(rare->toolTip(1), ClassMeaning(FailureClass::Saturated));
  EXPECT_TRUE(
      rare->toolTip(1).contains(QStringLiteral("within 0.01 of 0 or 1 on at least two rows")));

  show(QStringLiteral("slow"));
  EXPECT_EQ(headings(),
            QStringList({QStringLiteral("XOR, window rule \u2014 slow: 948 (200 shown)")}));
  show(QStringLiteral("plateau"));
  EXPECT_TRUE(headings().isEmpty());
  show(QStringLiteral("learnt"));
  EXPECT_EQ(headings(),
            QStringList({QStringLiteral("XOR, window rule \u2014 the 20 slowest of 52 learnt")}));
}

TEST_F(StartListFixture, TheHeadingsCountEachPlanAndWhatIsShown) {
  // Each plan its headings, in the order of the plans; no heading over nothing.
  const LabResults fewLearnt =
      Kept({NotLearntOutcome(0, FailureClass::Plateau), LearntOutcome(1, 40), LearntOutcome(2, 90),
            NotLearntOutcome(3, FailureClass::Oscillating), LearntOutcome(4, 60)});
  const LabResults allLearnt = Kept({LearntOutcome(0, 12), LearntOutcome(1, 30)});
  const LabResults noneLearnt = Kept({NotLearntOutcome(0, FailureClass::BlownUp)});
  list.setPlans({{QStringLiteral("AND"), Rule::Online, fewLearnt},
                 {QStringLiteral("OR"), Rule::FannRprop, allLearnt},
                 {QStringLiteral("XOR"), Rule::Batch, noneLearnt}});
  EXPECT_EQ(headings(),
            QStringList({QStringLiteral("AND, online rule \u2014 not learnt: 2 (2 shown)"),
                         QStringLiteral("AND, online rule \u2014 learnt: 3, the slowest first"),
                         QStringLiteral("OR, fann-rprop rule \u2014 learnt: 2, the slowest first"),
                         QStringLiteral("XOR, batch rule \u2014 not learnt: 1 (1 shown)")}));
  EXPECT_EQ(startsUnder(0), (std::vector<std::uint64_t>{0, 3}));
  EXPECT_EQ(startsUnder(1), (std::vector<std::uint64_t>{2, 4, 1}));
  // A row says its rule's unit, its row updates and its largest error.
  const QTreeWidgetItem* row = tree()->topLevelItem(1)->child(0);
  EXPECT_EQ(row->text(2), QStringLiteral("90 epochs"));
  EXPECT_EQ(row->text(3), QString::number(90 * kStepsPerRun));
  EXPECT_EQ(row->text(4), QStringLiteral(".0999"));
  EXPECT_EQ(row->text(5), QStringLiteral("AND"));
  EXPECT_EQ(row->text(6), QStringLiteral("online"));
  EXPECT_EQ(row->toolTip(1), ClassMeaning(FailureClass::None));
  // Headings are not starts: they cannot be chosen or opened.
  EXPECT_FALSE(tree()->topLevelItem(0)->flags() & Qt::ItemIsSelectable);
  tree()->setCurrentItem(tree()->topLevelItem(0));
  EXPECT_FALSE(list.current());
  EXPECT_FALSE(list.findChild<QPushButton*>("openStart")->isEnabled());
}

TEST_F(StartListFixture, AChosenStartStaysChosenThroughTheFilterWhereItIsListed) {
  list.setPlans({{QStringLiteral("XOR"), Rule::Window, RareClassRun()}});
  QSignalSpy changed(&list, &StartList::currentChanged);
  QSignalSpy opened(&list, &StartList::openRequested);
  show(QStringLiteral("saturated"));
  tree()->setCurrentItem(tree()->topLevelItem(0)->child(0));
  ASSERT_TRUE(list.current());
  EXPECT_EQ(list.current()->index, 700u);
  EXPECT_EQ(changed.count(), 1);
  auto* open = list.findChild<QPushButton*>("openStart");
  ASSERT_TRUE(open->isEnabled());
  open->click();
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.at(0).at(0).value<ListedStart>().index, 700u);

  // All does not list it: none is chosen. Back to saturated, it is listed but not chosen again.
  show(QStringLiteral("All"));
  EXPECT_FALSE(list.current());
  EXPECT_EQ(changed.count(), 2);
  EXPECT_FALSE(open->isEnabled());
  // A start that all lists stays chosen when its class is shown.
  tree()->setCurrentItem(tree()->topLevelItem(0)->child(5));
  const std::uint64_t chosen = list.current()->index;
  show(QStringLiteral("slow"));
  ASSERT_TRUE(list.current());
  EXPECT_EQ(list.current()->index, chosen);
  EXPECT_EQ(changed.count(), 3);  // chosen once; the filter kept it
}

}  // namespace
}  // namespace quillmere
