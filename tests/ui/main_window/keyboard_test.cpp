// What a keyboard user meets beyond the keyboard order: a disabled batch button keeps the focus
// from passing on, a held key presses once, a weight bar sets its number from the thumb, and the
// pictures show the focus and copy themselves.
#include <QAccessible>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <limits>
#include <vector>

#include "commands/commands.h"
#include "shown_form.h"
#include "text/number_text.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

using KeyboardFixture = ShownFormFixture;

TEST_F(KeyboardFixture, TwoEntersOnTheBatchButtonLeaveTheNetworkAsOneBatchDoes) {
  Program oneBatchProgram;  // the same start, one batch
  MainForm& oneBatch = oneBatchProgram.form;
  oneBatch.findChild<QPushButton*>("Command1")->click();

  auto* batch = control<QPushButton>("Command1");
  batch->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), batch);
  QString focusDuring;
  // The second Enter waits in the queue and is handled in the yield of the batch's first run;
  // so is a Space after it.
  QTimer::singleShot(0, &form, [&] {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    focusDuring = focus->objectName();
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Space);
  });
  QTest::keyClick(batch, Qt::Key_Return);
  EXPECT_EQ(focusDuring, "MainForm");  // not Reset Weights, the control after Command1
  EXPECT_EQ(program.counted.runs, 400);
  EXPECT_EQ(NetworkBits(form.document().session().net),
            NetworkBits(oneBatch.document().session().net));
  EXPECT_EQ(QApplication::focusWidget(), batch);
}

TEST_F(KeyboardFixture, SpaceOnTheBatchButtonAlsoKeepsTheFocusOnIt) {
  auto* batch = control<QPushButton>("Command1");
  batch->setFocus();
  QString focusDuring;
  QTimer::singleShot(0, &form, [&] {
    focusDuring = QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  });
  QTest::keyClick(batch, Qt::Key_Space);
  EXPECT_EQ(program.counted.runs, 400);
  EXPECT_EQ(focusDuring, "MainForm");
  EXPECT_EQ(QApplication::focusWidget(), batch);
  // A batch started from elsewhere leaves the focus where it was.
  auto* cell = control<QLineEdit>("TrainData_4");
  cell->setFocus();
  QTest::keyClick(cell, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, 800);
  EXPECT_EQ(QApplication::focusWidget(), cell);
}

// A key release as the platform reports it, at `time` milliseconds.
void release(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, unsigned long time) {
  QKeyEvent event(QEvent::KeyRelease, key, modifiers);
  event.setTimestamp(time);
  QApplication::sendEvent(to, &event);
}

// A key press as the platform reports it: first offered to the shortcuts, then to the focused
// control. True when a shortcut took it.
bool press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, unsigned long time,
           bool markedRepeat = false) {
  if (qt_sendShortcutOverrideEvent(to, time, key, modifiers, QString(), markedRepeat)) return true;
  QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), markedRepeat);
  event.setTimestamp(time);
  QApplication::sendEvent(to, &event);
  return false;
}

TEST_F(KeyboardFixture, AHeldShortcutTrainsOncePerPressWhateverTheRepeatsLookLike) {
  QWidget* focus = control("TrainData_4");
  focus->setFocus();
  const long long runs = program.counted.runs;
  // The press, then two repeats: one the toolkit recognised, one it took for a new press (its
  // release and press share the time, as only a repeat's do); then the key goes up.
  EXPECT_TRUE(press(focus, Qt::Key_T, Qt::ControlModifier, 1000));
  release(focus, Qt::Key_T, Qt::ControlModifier, 1500);
  press(focus, Qt::Key_T, Qt::ControlModifier, 1500, true);
  release(focus, Qt::Key_T, Qt::ControlModifier, 1540);
  press(focus, Qt::Key_T, Qt::ControlModifier, 1540);
  release(focus, Qt::Key_T, Qt::ControlModifier, 1570);
  EXPECT_EQ(program.counted.runs, runs + 1);
  // A second press a moment later is a press of its own.
  EXPECT_TRUE(press(focus, Qt::Key_T, Qt::ControlModifier, 1700));
  release(focus, Qt::Key_T, Qt::ControlModifier, 1800);
  EXPECT_EQ(program.counted.runs, runs + 2);
  // Typing into a cell still repeats.
  auto* cell = control<QLineEdit>("TrainData_4");
  cell->clear();
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  typed.setTimestamp(2000);
  QApplication::sendEvent(cell, &typed);
  release(cell, Qt::Key_7, Qt::NoModifier, 2500);
  QKeyEvent again(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
  again.setTimestamp(2500);
  QApplication::sendEvent(cell, &again);
  EXPECT_EQ(cell->text(), "77");
}

TEST_F(KeyboardFixture, AHeldEnterOrSpaceOnAButtonPressesItOnce) {
  auto* train = control<QPushButton>("btnTrain");
  train->setFocus();
  const long long runs = program.counted.runs;
  EXPECT_FALSE(press(train, Qt::Key_Return, Qt::NoModifier, 3000));
  release(train, Qt::Key_Return, Qt::NoModifier, 3500);
  press(train, Qt::Key_Return, Qt::NoModifier, 3500);  // a repeat taken for a press
  release(train, Qt::Key_Return, Qt::NoModifier, 3600);
  EXPECT_EQ(program.counted.runs, runs + 1);
  // Space presses on its release: the repeat's press must not make the button down again, or
  // the key's last release would press it a second time.
  press(train, Qt::Key_Space, Qt::NoModifier, 4000);
  release(train, Qt::Key_Space, Qt::NoModifier, 4500);
  press(train, Qt::Key_Space, Qt::NoModifier, 4500);
  release(train, Qt::Key_Space, Qt::NoModifier, 4600);
  EXPECT_EQ(program.counted.runs, runs + 2);
}

struct Bar {
  const char* name;
  const char* label;
  Parameter parameter;
};
const std::vector<Bar> kBars{
    {"sldHidden1_1", "lblHidden1_1", Parameter::Hidden1Weight1},
    {"sldHidden1_2", "lblHidden1_2", Parameter::Hidden1Weight2},
    {"sldHidden2_1", "lblHidden2_1", Parameter::Hidden2Weight1},
    {"sldHidden2_2", "lblHidden2_2", Parameter::Hidden2Weight2},
    {"sldOutput_1", "lblOutput_1", Parameter::OutputWeight1},
    {"sldOutput_2", "lblOutput_2", Parameter::OutputWeight2},
    {"sldBias1", "lblBias1", Parameter::Hidden1Bias},
    {"sldBias2", "lblBias2", Parameter::Hidden2Bias},
    {"sldBiasO", "lblBiasO", Parameter::OutputBias},
};

// The texts of the nine value labels.
QStringList labelTexts(const MainForm& form) {
  QStringList texts;
  for (const Bar& bar : kBars) texts << form.findChild<QLabel*>(bar.label)->text();
  return texts;
}

TEST_F(KeyboardFixture, TheSetKeyOnAFocusedBarSetsThatNumberFromTheThumbAndOnlyThatOne) {
  const std::vector<Qt::Key> setKeys{Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter};
  for (std::size_t i = 0; i < kBars.size(); ++i) {
    const Bar& b = kBars[i];
    auto* bar = control<QScrollBar>(b.name);
    bar->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    const Network before = form.document().session().net;
    const QStringList labelsBefore = labelTexts(form);
    // Three steps away from the end the thumb is nearer to.
    const Qt::Key away = bar->value() > 0 ? Qt::Key_Left : Qt::Key_Right;
    for (int step = 0; step < 3; ++step) QTest::keyClick(bar, away);
    const int position = bar->value();
    ASSERT_NE(position, WeightPosition(ValueOf(before, b.parameter)).value_or(-99));
    EXPECT_EQ(NetworkBits(form.document().session().net), NetworkBits(before))
        << b.name;  // arrows only move
    const Qt::Key key = setKeys[i % setKeys.size()];
    QTest::keyClick(bar, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(ValueOf(form.document().session().net, b.parameter), WeightFromPosition(position))
        << b.name;
    EXPECT_EQ(control<QLabel>(b.label)->text(),
              QString::fromStdString(FormatFixed(WeightFromPosition(position), 3)))
        << b.name;
    EXPECT_EQ(bar->value(), position) << b.name;
    // Only that number and its label changed.
    QStringList labelsAfter = labelTexts(form);
    for (std::size_t j = 0; j < kBars.size(); ++j) {
      if (j == i) continue;
      EXPECT_EQ(ValueOf(form.document().session().net, kBars[j].parameter),
                ValueOf(before, kBars[j].parameter))
          << b.name << " changed " << kBars[j].name;
      EXPECT_EQ(labelsAfter[qsizetype(j)], labelsBefore[qsizetype(j)]) << b.name;
    }
    // Neither a test nor a drawing: the output table stays as it was.
    EXPECT_TRUE(control<QLabel>("lblNetOut_0")->text().isEmpty());
  }
}

TEST_F(KeyboardFixture, AssistiveTechnologySetsABarsNumberAsTheSetKeyDoes) {
  for (std::size_t i = 0; i < kBars.size(); ++i) {
    const Bar& b = kBars[i];
    auto* bar = control<QScrollBar>(b.name);
    const Network before = form.document().session().net;
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
    ASSERT_NE(value, nullptr) << b.name;
    const double wanted = i % 2 == 0 ? 1.7 : -4.2;
    value->setCurrentValue(wanted);
    EXPECT_EQ(bar->value(), i % 2 == 0 ? 17 : -42) << b.name;
    EXPECT_EQ(value->currentValue().toDouble(), wanted) << b.name;
    EXPECT_EQ(ValueOf(form.document().session().net, b.parameter), wanted) << b.name;
    EXPECT_EQ(control<QLabel>(b.label)->text(), i % 2 == 0 ? "1.700" : "-4.200") << b.name;
    for (const Bar& other : kBars) {
      if (other.parameter == b.parameter) continue;
      EXPECT_EQ(ValueOf(form.document().session().net, other.parameter),
                ValueOf(before, other.parameter))
          << b.name;
    }
  }
  // The number itself, to the bar's tenth; beyond the range the bar's end is taken; what is not
  // a number changes nothing.
  QAccessibleValueInterface* value =
      QAccessible::queryAccessibleInterface(control("sldBias1"))->valueInterface();
  struct Setting {
    QVariant set;
    double bias;
    const char* label;
  };
  for (const Setting& setting :
       {Setting{2.5, 2.5, "2.500"}, Setting{-0.04, 0.0, ".000"}, Setting{0.26, 0.3, ".300"},
        Setting{QStringLiteral("-1.5"), -1.5, "-1.500"}, Setting{999, 5.0, "5.000"},
        Setting{-5.5, -5.0, "-5.000"}, Setting{QStringLiteral("much"), -5.0, "-5.000"},
        Setting{std::numeric_limits<double>::quiet_NaN(), -5.0, "-5.000"}}) {
    value->setCurrentValue(setting.set);
    EXPECT_EQ(form.document().session().net.HN(1).Bias, setting.bias)
        << setting.set.toString().toStdString();
    EXPECT_EQ(control<QLabel>("lblBias1")->text(), setting.label)
        << setting.set.toString().toStdString();
  }
}

// The colours of the frame a picture widget draws around its pixels, and its inside.
struct Look {
  QList<QRgb> border;
  QImage inside;
};
Look lookOf(PictureWidget* picture) {
  const QImage shot = picture->grab().toImage();
  Look look;
  for (int x = 0; x < shot.width(); x += 7) look.border << shot.pixel(x, 0) << shot.pixel(x, 1);
  for (int y = 0; y < shot.height(); y += 7) look.border << shot.pixel(0, y);
  const int b = PictureWidget::kBorder;
  look.inside = shot.copy(b, b, shot.width() - 2 * b, shot.height() - 2 * b);
  return look;
}

TEST_F(KeyboardFixture, AFocusedPictureShowsAFocusFrameAndCtrlCCopiesThePicture) {
  control<QPushButton>("btnTrain")->click();  // something drawn in both
  for (const char* name : {"picNetork", "picError"}) {
    auto* picture = control<PictureWidget>(name);
    const Look unfocused = lookOf(picture);
    picture->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), picture);
    const Look focused = lookOf(picture);
    EXPECT_NE(focused.border, unfocused.border) << name;
    EXPECT_EQ(focused.inside, unfocused.inside) << name;  // the picture itself is untouched
    EXPECT_EQ(focused.border.count(focused.border.front()), focused.border.size()) << name;

    QGuiApplication::clipboard()->setText("stale");
    const auto bits = NetworkBits(form.document().session().net);
    QTest::keyClick(picture, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), picture->image()) << name;
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText()) << name;
    EXPECT_EQ(NetworkBits(form.document().session().net), bits);

    control("btnTrain")->setFocus();
    EXPECT_EQ(lookOf(picture).border, unfocused.border) << name;
  }
}

}  // namespace
}  // namespace quillmere
