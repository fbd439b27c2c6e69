#include <gtest/gtest.h>

#include <QCollator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "commands/commands.h"
#include "keyboard_order.h"
#include "text/number_text.h"
#include "ui/program.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

// The window as a user meets it, with its controls found by name.
struct MainFormFixture : ::testing::Test {
  Program program;
  MainForm& form = program.form;

  template <typename T = QWidget>
  T* control(const QString& name) const {
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  QString text(const QString& name) const { return control<QLabel>(name)->text(); }
  QString cell(int index) const {
    return control<QLineEdit>(QStringLiteral("TrainData_%1").arg(index))->text();
  }
  void setCell(int index, const QString& typed) {
    QLineEdit* edit = control<QLineEdit>(QStringLiteral("TrainData_%1").arg(index));
    edit->selectAll();
    QTest::keyClicks(edit, typed);
  }
  void click(const QString& button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
  }
  // The user drags a thumb to `position`.
  void drag(const QString& bar, int position) {
    QScrollBar* scroll = control<QScrollBar>(bar);
    scroll->setSliderDown(true);
    scroll->setSliderPosition(position);
    scroll->setSliderDown(false);
  }
  QStringList listEntries() const {
    QStringList entries;
    auto* list = control<QListWidget>(QStringLiteral("List1"));
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }
  void zeroNetwork() {
    form.document().session().net = Network{};
    form.document().ShowWeights();
  }
};

// Counts the requests for a layout pass that reach a widget.
struct LayoutRequests : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

TEST_F(MainFormFixture, ARunsNewTextsAskTheShownWindowForNoLayoutPass) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();
  LayoutRequests requests;
  form.installEventFilter(&requests);
  const QString before = text(QStringLiteral("lblTotError"));
  for (int run = 0; run < 20; ++run) click(QStringLiteral("btnTrain"));
  QCoreApplication::processEvents();
  EXPECT_NE(text(QStringLiteral("lblTotError")), before);  // the labels took new texts
  EXPECT_EQ(requests.count, 0);  // each of which would have woken the event loop
}

TEST_F(MainFormFixture, StartsWithTheXorTableAndUnwrittenResults) {
  const QStringList xorTable{"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cell(i), xorTable[i]) << i;
  for (int row = 0; row < 4; ++row)
    EXPECT_TRUE(text(QStringLiteral("lblNetOut_%1").arg(row)).isEmpty());
  EXPECT_EQ(text("lblTotError"), "lblTotError");
  EXPECT_EQ(text("lblLearnRate"), "lblLearnRate");
  EXPECT_EQ(form.focusWidget(), control("btnTrain"));
  EXPECT_FALSE(control<QPushButton>("btnTest")->isEnabled());
  EXPECT_EQ(form.windowTitle(), "Quillmere");
  EXPECT_EQ(form.size(), QSize(694, 492));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());  // the user cannot resize it
  EXPECT_EQ(form.document().session().LearnRate, 0.0);
  EXPECT_EQ(form.document().session().net.ON.Delta, 0.0);
}

TEST_F(MainFormFixture, EveryStartShowsTheSameWeightsAndTheSecondDrawIsWhatShows) {
  Program secondProgram;
  MainForm& second = secondProgram.form;
  for (const char* name : {"lblHidden1_1", "lblHidden1_2", "lblHidden2_1", "lblHidden2_2",
                           "lblOutput_1", "lblOutput_2", "lblBias1", "lblBias2", "lblBiasO"}) {
    EXPECT_EQ(text(name), second.findChild<QLabel*>(name)->text()) << name;
    EXPECT_FALSE(text(name).isEmpty());
  }
  // Start-up draws nine values, shows them, then Reset Weights draws nine more.
  RandomSource mirror;
  Network first;
  RandomizeWeights(first, mirror);
  Network shown;
  RandomizeWeights(shown, mirror);
  EXPECT_EQ(form.document().session().net.HN(1).weights, shown.HN(1).weights);
  EXPECT_EQ(form.document().session().net.ON.Bias, shown.ON.Bias);
  EXPECT_EQ(text("lblBiasO"), QString::fromStdString(FormatFixed(shown.ON.Bias, 3)));
  EXPECT_EQ(control<QScrollBar>("sldBiasO")->value(), WeightPosition(shown.ON.Bias).value());
}

TEST_F(MainFormFixture, DraggingAThumbSetsThatNumberAndItsLabelOnly) {
  const Network before = form.document().session().net;
  drag("sldBias1", 50);
  EXPECT_EQ(form.document().session().net.HN(1).Bias, 5.0);
  EXPECT_EQ(text("lblBias1"), "5.000");
  drag("sldOutput_2", -3);
  EXPECT_EQ(form.document().session().net.ON.Weight(2), -0.3);
  EXPECT_EQ(text("lblOutput_2"), "-.300");
  EXPECT_EQ(form.document().session().net.HN(2).weights, before.HN(2).weights);
  EXPECT_EQ(form.document().session().net.ON.Weight(1), before.ON.Weight(1));
  EXPECT_EQ(form.document().session().net.ON.Bias, before.ON.Bias);
  // A drag neither tests nor draws.
  EXPECT_TRUE(text("lblNetOut_0").isEmpty());
}

TEST_F(MainFormFixture, ArrowsTrackAndKeysMoveOnlyTheThumb) {
  QScrollBar* bar = control<QScrollBar>("sldHidden2_1");
  const double weight = form.document().session().net.HN(2).Weight(1);
  const QString label = text("lblHidden2_1");
  const int position = bar->value();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // an arrow click
  EXPECT_EQ(bar->value(), position + 1);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);  // a click in the track
  EXPECT_EQ(bar->value(), position - 4);
  bar->setFocus();
  const int beforeKey = bar->value();
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(bar->value(), beforeKey + 1) << "from " << beforeKey;
  // Real mouse clicks on the right arrow and in the track.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 22, bar->height() / 2));
  EXPECT_NE(bar->value(), position - 3);
  EXPECT_EQ(form.document().session().net.HN(2).Weight(1), weight);
  EXPECT_EQ(text("lblHidden2_1"), label);
  // The next drag of any bar returns the thumb to its number.
  drag("sldBias2", 10);
  EXPECT_EQ(bar->value(), position);
}

TEST_F(MainFormFixture, ShowWeightsRoundsHalvesToEvenAndSkipsWhatABarCannotShow) {
  struct Case {
    const char* bar;
    const char* label;
    double* value;
    double set;
    int position;  // -99: the thumb stays where it was
    const char* text;
  };
  Network& net = form.document().session().net;
  const std::vector<Case> cases{
      {"sldHidden1_1", "lblHidden1_1", &net.HN(1).Weight(1), 0.25, 2, ".250"},
      {"sldHidden1_2", "lblHidden1_2", &net.HN(1).Weight(2), 0.75, 8, ".750"},
      {"sldHidden2_1", "lblHidden2_1", &net.HN(2).Weight(1), -0.25, -2, "-.250"},
      {"sldHidden2_2", "lblHidden2_2", &net.HN(2).Weight(2), 1.25, 12, "1.250"},
      {"sldOutput_1", "lblOutput_1", &net.ON.Weight(1), 5.04, 50, "5.040"},
      {"sldOutput_2", "lblOutput_2", &net.ON.Weight(2), 5.16, -99, "5.160"},
      {"sldBias1", "lblBias1", &net.HN(1).Bias, 7, -99, "7.000"},
      {"sldBias2", "lblBias2", &net.HN(2).Bias, 0.1234, 1, ".123"},
      {"sldBiasO", "lblBiasO", &net.ON.Bias, std::nan(""), -99, "NaN"},
  };
  std::vector<int> before;
  for (const Case& c : cases) before.push_back(control<QScrollBar>(c.bar)->value());
  for (const Case& c : cases) *c.value = c.set;
  const Network set = net;
  form.document().ShowWeights();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(control<QScrollBar>(c.bar)->value(), c.position == -99 ? before[i] : c.position)
        << c.bar;
    EXPECT_EQ(text(c.label), c.text) << c.label;
  }
  EXPECT_EQ(net.HN(1).weights, set.HN(1).weights);  // showing changes no number
  EXPECT_EQ(net.ON.Weight(2), 5.16);
}

TEST_F(MainFormFixture, APresetOverwritesWhatTheUserTyped) {
  setCell(0, "7");
  setCell(5, "hello");
  setCell(11, "");
  click("btnAND");
  const QStringList andTable{"0", "0", "0.1", "0", "1", "0.1", "1", "0", "0.1", "1", "1", "0.9"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cell(i), andTable[i]) << i;
}

TEST_F(MainFormFixture, TheFirstTrainRunsAtRateFourAndListsTheErrorsBeforeTraining) {
  const Network before = form.document().session().net;
  click("btnTrain");
  const QStringList entries = listEntries();
  ASSERT_EQ(entries.size(), 4);
  // The list shows the errors the run acted on, measured before its training.
  Session probe;
  probe.net = before;
  TestCommand(probe, form.document().sheet());  // writes the errors of the weights before the run
  QStringList expected;
  for (int row = 0; row < 4; ++row) {
    expected << text(QStringLiteral("lblNetOut_%1").arg(row)) + QStringLiteral(" %1").arg(row);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
  // And it trained at rate 4: 32 steps on the last entry's row, 24 on the one before.
  Network trained = before;
  for (auto [rank, steps] : {std::pair{3, 32}, std::pair{2, 24}}) {
    const int row = entries[rank].back().digitValue();
    for (int i = 0; i < steps; ++i) {
      TrainStep(trained, 4.0, cell(3 * row).toDouble(), cell(3 * row + 1).toDouble(),
                cell(3 * row + 2).toDouble());
    }
  }
  EXPECT_EQ(form.document().session().net.ON.weights, trained.ON.weights);
  EXPECT_EQ(form.document().session().net.HN(1).Bias, trained.HN(1).Bias);
}

TEST_F(MainFormFixture, ListOrderIsCharacterCodeOrderWhateverTheLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The all-zero network errs by .8000 on rows 0 and 3; targets 0 and 1 make rows 1 and 2 err 1.0.
  zeroNetwork();
  setCell(5, "1");
  setCell(8, "0");
  click("btnTrain");
  const QStringList entries = listEntries();
  EXPECT_EQ(entries, (QStringList{".8000 0", ".8000 3", "1.0000 1", "1.0000 2"}));
  // A locale-aware sort orders these differently, which is what the list must not do.
  QStringList localeSorted = entries;
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setIgnorePunctuation(true);
  std::sort(localeSorted.begin(), localeSorted.end(), collator);
  EXPECT_NE(localeSorted, entries);
  QLocale::setDefault(saved);
}

TEST_F(MainFormFixture, EachRunMovesTheChartOneColumnAndATestMovesNone) {
  auto* chart = control<PictureWidget>("picError");
  const QImage blank = chart->image();
  const int w = blank.width();
  click("btnTrain");
  const QImage one = chart->image();
  click("btnTrain");
  const QImage two = chart->image();
  auto column = [](const QImage& image, int x) {
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) pixels << image.pixel(x, y);
    return pixels;
  };
  EXPECT_NE(column(one, w - 1), column(blank, w - 1));
  EXPECT_EQ(column(one, w - 2), column(blank, w - 2));
  EXPECT_EQ(column(two, w - 2), column(one, w - 1));
  EXPECT_EQ(column(two, w - 3), column(blank, w - 3));
  TestCommand(form.document().session(), form.document().sheet());
  EXPECT_EQ(chart->image(), two);
}

TEST_F(MainFormFixture, AResetHandledInsideARunsYieldIsWhatTheRunMeasures) {
  RandomSource mirror = form.document().session().random;
  Network reset = form.document().session().net;
  RandomizeWeights(reset, mirror);
  QMetaObject::invokeMethod(control<QPushButton>("btnReset"), &QPushButton::click,
                            Qt::QueuedConnection);
  click("btnTrain");
  EXPECT_EQ(form.document().session().net.ON.weights, reset.ON.weights);
  EXPECT_EQ(form.document().session().net.HN(2).Bias, reset.HN(2).Bias);
  EXPECT_EQ(form.document().session().LearnRate,
            ReadLeadingNumber(text("lblTotError").toStdString()) + 0.3);
}

TEST_F(MainFormFixture, ACellThatIsNotANumberIsMarkedUntilARunReadsANumberThere) {
  zeroNetwork();  // equal errors: row 3 is the worst and is trained
  QLineEdit* target = control<QLineEdit>("TrainData_11");
  const QColor normal = target->palette().color(QPalette::Base);
  setCell(11, "0.1.2");
  click("btnTrain");
  EXPECT_NE(target->palette().color(QPalette::Base), normal);
  EXPECT_FALSE(target->toolTip().isEmpty());
  EXPECT_EQ(text("lblLearnRate").isEmpty(), false);  // the run completed
  setCell(11, "0.1");
  zeroNetwork();
  click("btnTrain");
  EXPECT_EQ(target->palette().color(QPalette::Base), normal);
  EXPECT_TRUE(target->toolTip().isEmpty());
}

TEST_F(MainFormFixture, ContinuousTrainingOnALearntTableMovesToANewPreset) {
  zeroNetwork();
  for (int i : {2, 5, 8, 11}) setCell(i, "0.5");  // the zero network has learnt this already
  click("continuous");
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "stop");
  for (int i = 0; i < 500 && program.counted.ticks == 0; ++i) QTest::qWait(10);
  ASSERT_GT(program.counted.ticks, 0);
  click("continuous");
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "Continuous");
  EXPECT_NE(cell(2), "0.5");
  EXPECT_TRUE(cell(2) == "0.1" || cell(2) == "0.9");
  const long long ticks = program.counted.ticks;
  QTest::qWait(30);
  EXPECT_EQ(program.counted.ticks, ticks);  // no tick after the stop
}

TEST_F(MainFormFixture, ABatchWithContinuousOnStillRunsFourHundredTimes) {
  click("continuous");
  QPushButton* batch = control<QPushButton>("Command1");
  bool disabledDuringRuns = true;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, &form,
                   [&] { disabledDuringRuns = disabledDuringRuns && !batch->isEnabled(); });
  probe.start(1);
  const long long runs = program.counted.runs;
  const long long ticks = program.counted.ticks;
  click("Command1");
  probe.stop();
  click("continuous");
  const long long tickRuns = program.counted.ticks - ticks;
  EXPECT_GT(tickRuns, 0);
  EXPECT_EQ(program.counted.runs - runs, 400 + tickRuns);
  EXPECT_TRUE(disabledDuringRuns);
  EXPECT_TRUE(batch->isEnabled());
}

TEST_F(MainFormFixture, AStormOfPostedClicksStaysWithinTheNestingBound) {
  QPushButton* train = control<QPushButton>("btnTrain");
  for (int i = 0; i < 2000; ++i) {
    QMetaObject::invokeMethod(train, &QPushButton::click, Qt::QueuedConnection);
  }
  const long long runs = program.counted.runs;
  click("btnTrain");
  QTest::qWait(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(program.counted.runs - runs, 2001);
  EXPECT_LE(program.counted.deepest, Document::kMaxYieldDepth);
  EXPECT_EQ(form.document().yieldDepth(), 0);
}

TEST_F(MainFormFixture, ClosingDuringABatchStopsItAtOnce) {
  QSignalSpy closed(&form, &MainForm::closed);
  form.show();
  // The close waits in the queue and is handled in the yield of the batch's first run.
  QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
  const long long runs = program.counted.runs;
  click("Command1");
  EXPECT_EQ(closed.count(), 1);
  EXPECT_TRUE(form.document().closing());
  EXPECT_EQ(program.counted.runs - runs, 0);  // the first run stopped at its yield
  EXPECT_EQ(form.document().yieldDepth(), 0);
  EXPECT_TRUE(control<QPushButton>("Command1")->isEnabled());
  EXPECT_FALSE(form.document().continuousRunning());
}

TEST_F(MainFormFixture, HalveNetChangesTheNumbersButRefreshesNothing) {
  const Network before = form.document().session().net;
  const QString label = text("lblHidden1_1");
  const QImage diagram = control<PictureWidget>("picNetork")->image();
  click("Command3");
  EXPECT_DOUBLE_EQ(form.document().session().net.HN(1).Weight(1), before.HN(1).Weight(1) * 0.75);
  EXPECT_EQ(text("lblHidden1_1"), label);
  EXPECT_EQ(control<PictureWidget>("picNetork")->image(), diagram);
}

TEST_F(MainFormFixture, KeyboardOrderFollowsTheLayout) {
  const QStringList expected = fixtures::ExpectedKeyboardOrder();
  QStringList order;
  QWidget* widget = control("btnTrain");
  for (int i = 0; i < expected.size(); ++i) {
    order << widget->objectName();
    do {
      widget = widget->nextInFocusChain();
    } while (widget != control("btnTrain") &&
             (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled()));
  }
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace quillmere
