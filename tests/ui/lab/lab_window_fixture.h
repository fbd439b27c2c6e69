#pragma once

// The lab window opened from the main window as the user opens it, with helpers that set a plan,
// run it to the end and choose a start of the list.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "lab/lab_csv.h"
#include "lab/lab_run.h"
#include "lab/summary.h"
#include "shown_form.h"
#include "ui/lab/lab_window.h"

namespace quillmere {

// A small plan takes well under a second; a long wait only when something is wrong.
inline constexpr int kLabWaitMs = 60000;

// What a run keeps, as text: its summary and the lines of the starts it kept.
inline std::string Kept(const LabPlan& plan, const LabResults& results) {
  std::string kept = SummaryText("", Summarize(results, Info(plan.start.rule.rule).unit));
  for (const auto& failures : results.failures) {
    for (const StartOutcome& r : failures) kept += CsvLine(plan.start, r);
  }
  for (const StartOutcome& r : results.slowest) kept += CsvLine(plan.start, r);
  return kept;
}

// Every start of the plan, as RunLab hands them on.
inline std::vector<StartOutcome> EveryStart(const LabPlan& plan) {
  std::vector<StartOutcome> all;
  LabControl control;
  control.each = [&](const StartOutcome& outcome) { all.push_back(outcome); };
  RunLab(plan, control);
  return all;
}

struct LabWindowFixture : ShownFormFixture {
  LabWindow* lab = nullptr;

  void SetUp() override {
    ShownFormFixture::SetUp();
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QStringLiteral("labWindow"))
        lab = qobject_cast<LabWindow*>(widget);
    }
    ASSERT_NE(lab, nullptr);
    ASSERT_TRUE(lab->isVisible());
    EXPECT_EQ(lab->windowTitle(), QStringLiteral("Quillmere: the lab"));
  }

  template <typename T = QWidget>
  T* labControl(const QString& name) const {
    auto* found = lab->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }

  // The starts, the cap and the table (0 the main window's, 1 to 4 AND, OR, XOR, NXOR).
  void setPlan(int starts, int cap, int table = 0) {
    labControl<QSpinBox>("starts")->setValue(starts);
    labControl<QSpinBox>("cap")->setValue(cap);
    labControl<QComboBox>("tableChoice")->setCurrentIndex(table);
  }

  // Chooses the rule by its name, as the rule field lists it.
  void setRule(std::string_view name) {
    auto* rule = labControl<QComboBox>("rule");
    const int at = rule->findText(QString::fromUtf8(name.data(), qsizetype(name.size())));
    ASSERT_GE(at, 0) << name;
    rule->setCurrentIndex(at);
  }

  // Clicks the button and waits for the run to end.
  void runToTheEnd(const QString& button) {
    QSignalSpy ended(lab, &LabWindow::runEnded);
    labControl<QPushButton>(button)->click();
    ASSERT_TRUE(lab->running());
    ASSERT_TRUE(ended.wait(kLabWaitMs));
    ASSERT_FALSE(lab->running());
  }

  QString summaryText() const { return labControl<QLabel>("summary")->text(); }

  QTreeWidget* startList() const { return labControl<QTreeWidget>("startList"); }

  // The rows of the list that are starts, in order, under every heading.
  std::vector<QTreeWidgetItem*> listedStarts() const {
    std::vector<QTreeWidgetItem*> starts;
    QTreeWidget* tree = startList();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
        starts.push_back(tree->topLevelItem(g)->child(i));
    }
    return starts;
  }

  // The headings of the list, in order.
  QStringList headings() const {
    QStringList texts;
    QTreeWidget* tree = startList();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) texts << tree->topLevelItem(g)->text(0);
    return texts;
  }

  // The column of the list whose heading is `heading`.
  int column(const QString& heading) const {
    QTreeWidgetItem* header = startList()->headerItem();
    for (int c = 0; c < header->columnCount(); ++c) {
      if (header->text(c) == heading) return c;
    }
    ADD_FAILURE() << "no column " << heading.toStdString();
    return 0;
  }

  // The start a row of the list is, by its Start column.
  std::uint64_t startOf(const QTreeWidgetItem* item) const {
    return item->text(column(QStringLiteral("Start"))).toULongLong();
  }

  // Makes the row current as a click does and waits until every rule's study of it shows.
  void chooseAndWait(QTreeWidgetItem* item) {
    QSignalSpy shown(lab, &LabWindow::studyShown);
    startList()->setCurrentItem(item);
    ASSERT_TRUE(lab->studying());
    ASSERT_TRUE(shown.wait(kLabWaitMs));
    ASSERT_FALSE(lab->studying());
  }
};

}  // namespace quillmere
