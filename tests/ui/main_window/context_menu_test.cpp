// The context menu holds every command of the window's buttons, each doing what its button does,
// and its Continuous entry shows whether continuous training runs, however it was switched.
#include <QContextMenuEvent>
#include <QTest>
#include <vector>

#include "shown_form.h"

namespace quillmere {
namespace {

struct MenuFixture : ShownFormFixture {
  // The entry `text` of the context menu that a right click opens; the menu is closed again.
  QAction* entry(const QString& text) {
    const QPoint at(300, 300);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, form.mapToGlobal(at));
    QCoreApplication::sendEvent(&form, &event);
    const QList<QMenu*> menus = form.findChildren<QMenu*>("contextMenu");
    if (menus.isEmpty()) {
      ADD_FAILURE() << "no context menu";
      return nullptr;
    }
    QMenu* menu = menus.last();
    QAction* found = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == text) found = action;
    }
    menu->close();
    EXPECT_NE(found, nullptr) << text.toStdString();
    return found;
  }
  bool continuousChecked() {
    return contextMenuEntries({300, 300}).contains("Continuous\tCtrl+R (checked)");
  }
};

TEST_F(MenuFixture, HalveNetAndThePresetsAreThereAndDoWhatTheirButtonsDo) {
  const QStringList entries = contextMenuEntries({300, 300});
  for (const char* listed : {"Halve Net\t", "AND\t", "OR\t", "XOR\t", "NXOR\t"}) {
    EXPECT_TRUE(entries.contains(listed)) << listed << " in " << entries.join(", ").toStdString();
  }

  const Network before = form.document().session().net;
  QAction* halve = entry("Halve Net");
  ASSERT_NE(halve, nullptr);
  halve->trigger();
  EXPECT_EQ(form.document().session().net.ON.Bias, before.ON.Bias * 0.75);
  EXPECT_EQ(form.document().session().net.HN(1).Weight(2), before.HN(1).Weight(2) * 0.75);

  struct Preset {
    const char* name;
    std::vector<std::string> targets;
  };
  for (const Preset& preset :
       {Preset{"AND", {"0.1", "0.1", "0.1", "0.9"}}, Preset{"OR", {"0.1", "0.9", "0.9", "0.9"}},
        Preset{"NXOR", {"0.9", "0.1", "0.1", "0.9"}},
        Preset{"XOR", {"0.1", "0.9", "0.9", "0.1"}}}) {
    for (int cell = 0; cell < 12; ++cell) form.document().sheet().SetCell(cell, "7");
    QAction* action = entry(preset.name);
    ASSERT_NE(action, nullptr);
    action->trigger();
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(ShownCell(form, 3 * row), row < 2 ? "0" : "1") << preset.name;
      EXPECT_EQ(ShownCell(form, 3 * row + 1), row % 2 == 0 ? "0" : "1") << preset.name;
      EXPECT_EQ(ShownCell(form, 3 * row + 2), preset.targets[std::size_t(row)]) << preset.name;
    }
  }
}

TEST_F(MenuFixture, ContinuousIsCheckedWhileItRunsHoweverItWasSwitched) {
  auto* button = control<QPushButton>("continuous");
  EXPECT_FALSE(continuousChecked());
  button->click();
  EXPECT_TRUE(continuousChecked());
  QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(form.document().continuousRunning());
  EXPECT_FALSE(continuousChecked());

  QAction* continuous = entry("Continuous");
  ASSERT_NE(continuous, nullptr);
  continuous->trigger();
  EXPECT_TRUE(form.document().continuousRunning());
  EXPECT_EQ(button->text(), "stop");
  EXPECT_TRUE(continuousChecked());
  continuous->trigger();
  EXPECT_FALSE(form.document().continuousRunning());
  EXPECT_EQ(button->text(), "Continuous");
  EXPECT_FALSE(continuousChecked());

  // Stopped by itself on a broken network: the mark goes too.
  form.document().sheet().SetCell(5, "1e308");
  continuous->trigger();
  ASSERT_TRUE(continuousChecked());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.document().continuousRunning(); }, 10000));
  EXPECT_FALSE(continuousChecked());
}

}  // namespace
}  // namespace quillmere
