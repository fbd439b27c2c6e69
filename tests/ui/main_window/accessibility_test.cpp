// What a screen reader and a keyboard user meet: names, values, descriptions, the keyboard
// order, Return and Enter on buttons, and the shortcuts of the four training buttons.
#include <QAccessible>
#include <QListWidget>
#include <QSet>
#include <functional>
#include <vector>

#include "commands/commands.h"
#include "keyboard_order.h"
#include "shown_form.h"
#include "ui/main_window/layout_table.h"

namespace quillmere {
namespace {

using AccessibilityFixture = ShownFormFixture;

// Every interface of the tree below `node`, depth first.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  visit(node);
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* child = node->child(i)) walk(child, visit);
  }
}

QString layoutName(const ControlEntry& entry) {
  QString name = QString::fromLatin1(entry.name);
  if (entry.index >= 0) name += QStringLiteral("_%1").arg(entry.index);
  return name;
}

TEST_F(AccessibilityFixture, EveryControlInTheAccessibleTreeHasAName) {
  control<QPushButton>("btnTrain")->click();  // the list and the result labels now hold entries
  QSet<QString> named;
  QStringList nameless;
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&form);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(QAccessible::Name), "Quillmere");
  walk(root, [&](QAccessibleInterface* node) {
    const QString name = node->text(QAccessible::Name);
    const QString id = node->object() ? node->object()->objectName() : QStringLiteral("(item)");
    if (name.trimmed().isEmpty()) nameless << id + " role " + QString::number(node->role());
    if (node->object() && node->object()->parent() == &form) named.insert(id);
  });
  EXPECT_TRUE(nameless.isEmpty()) << nameless.join(", ").toStdString();
  // The walk reached every control of the layout.
  for (const ControlEntry& entry : LayoutTable()) {
    EXPECT_TRUE(named.contains(layoutName(entry))) << layoutName(entry).toStdString();
  }
  // List1's entries are read as the texts they show.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control("List1"));
  ASSERT_EQ(list->childCount(), 4);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name),
            control<QListWidget>("List1")->item(0)->text());
}

TEST_F(AccessibilityFixture, AValueLabelIsReadAsWhatItIsAndWhatItShowsNow) {
  struct Case {
    const char* label;
    QString name;  // what it is
  };
  const std::vector<Case> cases{
      {"lblNetOut_0", "Error of row 0 (Train 1)"},
      {"lblNetOut_3", "Error of row 3 (Train 4)"},
      {"lblTotError", "Largest row error"},
      {"lblLearnRate", "Learning rate of the next run"},
      {"lblHidden1_1", "HN(1).Weight(1) value"},
      {"lblBiasO", "ON.Bias value"},
      {"Label19", "Row 0 (Train 1) input 1"},
      {"Label25", "Row 3 (Train 4) input 2"},
  };
  auto read = [this](const char* label, QAccessible::Text what) {
    return QAccessible::queryAccessibleInterface(control(label))->text(what);
  };
  // Before the first run: an empty cell has no value; the two status labels show their own
  // names, which are no values, so they are read as not measured yet.
  EXPECT_EQ(read("lblNetOut_0", QAccessible::Name), "Error of row 0 (Train 1)");
  EXPECT_EQ(read("lblNetOut_0", QAccessible::Value), "");
  for (const char* status : {"lblTotError", "lblLearnRate"}) {
    EXPECT_EQ(control<QLabel>(status)->text(), status);  // what the window shows stays
    EXPECT_EQ(read(status, QAccessible::Value), "not measured yet") << status;
  }
  EXPECT_EQ(read("lblLearnRate", QAccessible::Name),
            "Learning rate of the next run: not measured yet");
  EXPECT_EQ(read("lblTotError", QAccessible::Name), "Largest row error: not measured yet");
  control<QPushButton>("btnTrain")->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QString shown = control<QLabel>(c.label)->text();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(read(c.label, QAccessible::Name), c.name + ": " + shown);
    EXPECT_EQ(read(c.label, QAccessible::Value), shown);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control(c.label))->role(),
              QAccessible::StaticText);
  }
  EXPECT_NE(read("lblNetOut_0", QAccessible::Description), "");
}

TEST_F(AccessibilityFixture, AWeightBarReportsTheNumberAtItsThumbAndSaysHowToUseIt) {
  for (const char* name : {"sldHidden1_1", "sldHidden1_2", "sldHidden2_1", "sldHidden2_2",
                           "sldOutput_1", "sldOutput_2", "sldBias1", "sldBias2", "sldBiasO"}) {
    SCOPED_TRACE(name);
    QScrollBar* bar = control<QScrollBar>(name);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
    QAccessibleValueInterface* value = access->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toDouble(), -5.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 5.0);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 0.1);
    EXPECT_EQ(value->currentValue().toDouble(), WeightFromPosition(bar->value()));
    const bool bias = QString::fromLatin1(name).startsWith("sldBias");
    const QString what = bias ? "bias" : "weight";
    EXPECT_EQ(access->text(QAccessible::Description),
              "Drag the thumb to set the " + what +
                  " from -5 to 5, or move the thumb with the arrow keys and press Enter or "
                  "Space to set the " +
                  what + " to where the thumb stands")
        << name;
    EXPECT_FALSE(access->text(QAccessible::Name).isEmpty()) << name;
  }
  // The value follows the thumb.
  QScrollBar* bar = control<QScrollBar>("sldBias2");
  bar->setSliderDown(true);
  bar->setSliderPosition(-37);
  bar->setSliderDown(false);
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
  EXPECT_EQ(access->valueInterface()->currentValue().toDouble(), -3.7);
  EXPECT_EQ(access->text(QAccessible::Value), "-3.7");
  EXPECT_EQ(form.document().session().net.HN(2).Bias, -3.7);
}

TEST_F(AccessibilityFixture, TabReachesEveryControlThatTakesTheFocusInTheLayoutOrder) {
  QStringList expected = fixtures::ExpectedKeyboardOrder();
  expected << "btnTrain";  // and round to the start
  ASSERT_EQ(QApplication::focusWidget(), control("btnTrain"));
  QStringList reached{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(reached, expected);
  // Every enabled control that takes the focus by Tab is among them.
  for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled()) {
      EXPECT_TRUE(expected.contains(widget->objectName())) << widget->objectName().toStdString();
    }
  }
}

TEST_F(AccessibilityFixture, ReturnEnterAndSpacePressTheFocusedButton) {
  struct Case {
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* target0;  // TrainData_2 afterwards
    const char* target3;  // TrainData_11 afterwards
  };
  const std::vector<Case> cases{
      {"btnAND", Qt::Key_Return, Qt::NoModifier, "0.1", "0.9"},
      {"btnNXOR", Qt::Key_Enter, Qt::KeypadModifier, "0.9", "0.9"},
      {"btnOR", Qt::Key_Space, Qt::NoModifier, "0.1", "0.9"},
      {"btnXOR", Qt::Key_Enter, Qt::KeypadModifier, "0.1", "0.1"},
  };
  for (const Case& c : cases) {
    control<QLineEdit>("TrainData_2")->setText("x");
    control<QLineEdit>("TrainData_11")->setText("x");
    QPushButton* button = control<QPushButton>(c.button);
    button->setFocus();
    QTest::keyClick(button, c.key, c.modifiers);
    EXPECT_EQ(control<QLineEdit>("TrainData_2")->text(), c.target0) << c.button;
    EXPECT_EQ(control<QLineEdit>("TrainData_11")->text(), c.target3) << c.button;
  }
  // Return runs a training run on Train; with Ctrl or Alt held it presses nothing.
  QPushButton* train = control<QPushButton>("btnTrain");
  train->setFocus();
  const long long runs = program.counted.runs;
  QTest::keyClick(train, Qt::Key_Return);
  EXPECT_EQ(program.counted.runs, runs + 1);
  QTest::keyClick(train, Qt::Key_Return, Qt::AltModifier);
  QTest::keyClick(train, Qt::Key_Enter, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs + 1);
}

// Every button's caption, to check that no shortcut marks or changes one.
QStringList captions(const MainForm& form) {
  QStringList texts;
  for (const char* name : {"btnTrain", "btnTest", "Command1", "continuous", "btnReset", "Command3",
                           "btnAND", "btnOR", "btnXOR", "btnNXOR"}) {
    texts << form.findChild<QPushButton*>(name)->text();
  }
  return texts;
}

TEST_F(AccessibilityFixture, TheShortcutsPressTheirButtonsAndChangeNoCaption) {
  const QStringList before = captions(form);
  EXPECT_EQ(before, (QStringList{"Train", "Test", "Train 400 times", "Continuous", "Reset Weights",
                                 "Halve Net", "AND", "OR", "XOR", "NXOR"}));
  // From a training cell too: the cells take none of these keys.
  control<QLineEdit>("TrainData_4")->setFocus();
  QWidget* focus = QApplication::focusWidget();
  Session& session = form.document().session();

  long long runs = program.counted.runs;
  QTest::keyClick(focus, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs + 1);
  EXPECT_EQ(captions(form), before);

  runs = program.counted.runs;
  QTest::keyClick(focus, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs + 400);
  EXPECT_EQ(captions(form), before);

  RandomSource mirror = session.random;
  Network reset = session.net;
  RandomizeWeights(reset, mirror);
  for (NodeRecord* node : {&reset.HN(1), &reset.HN(2), &reset.ON}) node->Delta = 0;
  QTest::keyClick(focus, Qt::Key_F5);
  EXPECT_EQ(NetworkBits(session.net), NetworkBits(reset));
  EXPECT_EQ(session.LearnRate, 0.0);
  EXPECT_EQ(captions(form), before);

  QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(form.document().continuousRunning());
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "stop");  // as a click on it does
  QTest::keyClick(focus, Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(form.document().continuousRunning());
  EXPECT_EQ(captions(form), before);
  EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST_F(AccessibilityFixture, AShortcutOfADisabledButtonDoesNothing) {
  control<QPushButton>("Command1")->setEnabled(false);  // as during a batch
  const long long runs = program.counted.runs;
  QTest::keyClick(control("btnTrain"), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs);
  control<QPushButton>("Command1")->setEnabled(true);
  // During a real batch, a second Ctrl+B is refused while the first one runs.
  bool pressedAgain = false;
  QTimer::singleShot(0, &form, [&] {
    pressedAgain = true;
    QTest::keyClick(control("btnTrain"), Qt::Key_B, Qt::ControlModifier);
  });
  QTest::keyClick(control("btnTrain"), Qt::Key_B, Qt::ControlModifier);
  EXPECT_TRUE(pressedAgain);
  EXPECT_EQ(program.counted.runs, runs + 400);
}

TEST_F(AccessibilityFixture, TheTrainingButtonsNameTheirShortcutsInTheirTooltips) {
  EXPECT_EQ(control("btnTrain")->toolTip(), "Train once (Ctrl+T)");
  EXPECT_EQ(control("Command1")->toolTip(), "Train 400 times (Ctrl+B)");
  EXPECT_EQ(control("continuous")->toolTip(), "Start or stop continuous training (Ctrl+R)");
  EXPECT_EQ(control("btnReset")->toolTip(), "New random weights (F5)");
  // A tooltip is also what a screen reader gives as the button's description.
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(control("btnTrain"))->text(QAccessible::Description),
      "Train once (Ctrl+T)");
}

}  // namespace
}  // namespace quillmere
