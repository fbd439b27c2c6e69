// The tooltips that read out the live numbers: worked out when shown, never written back.
#include <QImage>
#include <QSet>
#include <cmath>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "drawing/diagram_geometry.h"
#include "drawing/network_diagram.h"
#include "shown_form.h"
#include "text/number_text.h"
#include "text/report.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

using ReadOutFixture = ShownFormFixture;

QString exact(double value) {
  return QString::fromStdString(RoundTripText(value));
}

TEST_F(ReadOutFixture, AWeightOrBiasLabelShowsItsNumberAtFullPrecision) {
  struct Case {
    const char* label;
    const char* bar;
    const char* caption;
    double* value;
    double set;
  };
  Network& net = form.document().session().net;
  const std::vector<Case> cases{
      {"lblHidden1_1", "sldHidden1_1", "HN(1).Weight(1)", &net.HN(1).Weight(1), -(0.1 + 0.2)},
      {"lblHidden1_2", "sldHidden1_2", "HN(1).Weight(2)", &net.HN(1).Weight(2), 1.0 / 3.0},
      {"lblHidden2_1", "sldHidden2_1", "HN(2).Weight(1)", &net.HN(2).Weight(1), 0.1f},
      {"lblHidden2_2", "sldHidden2_2", "HN(2).Weight(2)", &net.HN(2).Weight(2), -7.25},
      {"lblOutput_1", "sldOutput_1", "ON.Weight(1)", &net.ON.Weight(1), 1e-9},
      {"lblOutput_2", "sldOutput_2", "ON.Weight(2)", &net.ON.Weight(2), 123.456},
      {"lblBias1", "sldBias1", "HN(1).Bias", &net.HN(1).Bias, -0.0},
      {"lblBias2", "sldBias2", "HN(2).Bias", &net.HN(2).Bias, 2.5000000000000004},
      {"lblBiasO", "sldBiasO", "ON.Bias", &net.ON.Bias, std::nan("")},
  };
  for (const Case& c : cases) *c.value = c.set;
  const QString shownBefore = control<QLabel>("lblHidden1_1")->text();
  for (const Case& c : cases) {
    const QString expected = QString::fromLatin1(c.caption) + " = " + exact(c.set);
    EXPECT_EQ(toolTipAt(control(c.label)), expected) << c.label;
    // A bar's tooltip also says how it sets its number.
    const QString how = QString::fromLatin1(c.bar).startsWith("sldBias") ? "bias" : "weight";
    EXPECT_EQ(toolTipAt(control(c.bar)),
              expected + "\nDrag the thumb to set the " + how +
                  " from -5 to 5, or move the thumb with the arrow keys and press Enter or Space "
                  "to set the " +
                  how + " to where the thumb stands")
        << c.bar;
  }
  EXPECT_EQ(toolTipAt(control("lblHidden1_1")), "HN(1).Weight(1) = -0.30000000000000004");
  // The read-out follows the number, not the label, which still shows what ShowWeights wrote.
  EXPECT_EQ(control<QLabel>("lblHidden1_1")->text(), shownBefore);
  net.HN(1).Weight(1) = 4;
  EXPECT_EQ(toolTipAt(control("lblHidden1_1")), "HN(1).Weight(1) = 4");
}

TEST_F(ReadOutFixture, AnOutputRowShowsTheNetworksOutputAndTheTargetWithoutTouchingTheNetwork) {
  // Each row with the widgets that show it: its error and its two input captions.
  const std::vector<std::vector<const char*>> rows{{"lblNetOut_0", "Label19", "Label18"},
                                                   {"lblNetOut_1", "Label20", "Label21"},
                                                   {"lblNetOut_2", "Label22", "Label23"},
                                                   {"lblNetOut_3", "Label24", "Label25"}};
  control<QLineEdit>("TrainData_5")->setText("0.75");
  control<QLineEdit>("TrainData_11")->setText("");
  const auto bits = NetworkBits(form.document().session().net);
  for (int row = 0; row < 4; ++row) {
    Network copy = form.document().session().net;
    const double output = Evaluate(copy, row / 2, row % 2);
    const QString target =
        control<QLineEdit>(QStringLiteral("TrainData_%1").arg(3 * row + 2))->text();
    const QString expected =
        QStringLiteral("Row %1 (Train %2): inputs %3 and %4\nNetwork output = %5\nTarget = %6")
            .arg(row)
            .arg(row + 1)
            .arg(row / 2)
            .arg(row % 2)
            .arg(exact(output), target.isEmpty() ? "(empty)" : target);
    for (const char* widget : rows[std::size_t(row)]) {
      EXPECT_EQ(toolTipAt(control(widget)), expected) << widget;
    }
  }
  EXPECT_TRUE(toolTipAt(control("lblNetOut_1")).endsWith("Target = 0.75"));
  EXPECT_TRUE(toolTipAt(control("lblNetOut_3")).endsWith("Target = (empty)"));
  EXPECT_EQ(NetworkBits(form.document().session().net),
            bits);  // the last pass's outputs stay as they were
}

// The point a fraction `t` of the way from a to b, in the picture widget's coordinates.
QPoint diagramPoint(DiagramPlace a, DiagramPlace b = {-1, -1}, double t = 0.25) {
  if (b == DiagramPlace{-1, -1}) b = a;
  return QPoint(int(std::lround(a.x + t * (b.x - a.x))) + PictureWidget::kBorder,
                int(std::lround(a.y + t * (b.y - a.y))) + PictureWidget::kBorder);
}

TEST_F(ReadOutFixture, TheDiagramShowsTheNodeOrLinkUnderTheMouse) {
  auto* picture = control<PictureWidget>("picNetork");
  Network& net = form.document().session().net;
  net = Network{};
  net.HN(1).Bias = 0.1;
  net.HN(1).Delta = -0.001;
  net.HN(1).Output = 0.625;
  net.ON.Bias = -0.0625;
  net.ON.Output = 0.3;
  net.HN(2).Weight(1) = -(0.1 + 0.2);
  net.ON.Weight(2) = 0.7;
  const DiagramPlaces at = DiagramNodePlaces(picture->InnerWidth(), picture->InnerHeight());
  struct Case {
    DiagramPlace from;
    DiagramPlace to;
    QString text;
  };
  const std::vector<Case> cases{
      {at.hidden1, at.hidden1, "HN(1): hidden node 1\nBias = 0.1\nOutput = 0.625\nDelta = -0.001"},
      {at.hidden2, at.hidden2, "HN(2): hidden node 2\nBias = 0\nOutput = 0\nDelta = 0"},
      {at.output, at.output, "ON: output node\nBias = -0.0625\nOutput = 0.3\nDelta = 0"},
      {at.input1, at.hidden2, "HN(2).Weight(1) = -0.30000000000000004\nInput 1 to Hidden 2"},
      {at.input1, at.hidden1, "HN(1).Weight(1) = 0\nInput 1 to Hidden 1"},
      {at.input2, at.hidden2, "HN(2).Weight(2) = 0\nInput 2 to Hidden 2"},
      {at.hidden1, at.output, "ON.Weight(1) = 0\nHidden 1 to Output"},
      {at.hidden2, at.output, "ON.Weight(2) = 0.7\nHidden 2 to Output"},
  };
  const auto bits = NetworkBits(net);
  for (const Case& c : cases) {
    EXPECT_EQ(toolTipAt(picture, diagramPoint(c.from, c.to)), c.text);
  }
  // Where the two crossing links meet, input 2 -> HN(1) is drawn later and lies on top.
  EXPECT_EQ(toolTipAt(picture, diagramPoint(at.input1, at.hidden2, 0.5)),
            "HN(1).Weight(2) = 0\nInput 2 to Hidden 1");
  EXPECT_EQ(NetworkBits(net), bits);

  // Nowhere near anything: no tooltip, and one that was showing goes.
  const QPoint empty(picture->width() - 6, 6);
  EXPECT_EQ(toolTipAt(picture, empty), QString());
  toolTipAt(picture, diagramPoint(at.output));
  ASSERT_TRUE(QToolTip::isVisible());
  QHelpEvent help(QEvent::ToolTip, empty, picture->mapToGlobal(empty));
  QCoreApplication::sendEvent(picture, &help);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(ReadOutFixture, EveryPaintedPixelOfTheTopLinksFindsThatLinkOrANodeAtItsEnd) {
  auto* picture = control<PictureWidget>("picNetork");
  Network& net = form.document().session().net;
  net = Network{};        // thin blue links and small blue discs
  net.ON.Weight(2) = -5;  // red, 10 pixels wide, drawn last
  net.ON.Weight(1) = 2;   // green, 4 pixels wide, drawn just before
  form.document().DrawNetwork();
  const QImage& pixels = picture->image();
  const DiagramPlaces at = DiagramNodePlaces(pixels.width(), pixels.height());
  struct Link {
    QRgb colour;
    DiagramItem item;
    DiagramPlace from;
    DiagramItem fromNode;
    int painted = 0;
  };
  std::vector<Link> links{
      {qRgb(255, 0, 0), DiagramItem::OutputWeight2, at.hidden2, DiagramItem::Hidden2},
      {qRgb(0, 255, 0), DiagramItem::OutputWeight1, at.hidden1, DiagramItem::Hidden1}};
  auto near = [](DiagramPlace node, int x, int y) {
    return std::hypot(x - node.x, y - node.y) <= kNodeReach;
  };
  for (int y = 0; y < pixels.height(); ++y) {
    for (int x = 0; x < pixels.width(); ++x) {
      for (Link& link : links) {
        if (pixels.pixel(x, y) != link.colour) continue;
        ++link.painted;
        const DiagramItem item = DiagramItemAt(net, pixels.width(), pixels.height(), x, y);
        const bool atAnEnd = (item == link.fromNode && near(link.from, x, y)) ||
                             (item == DiagramItem::Output && near(at.output, x, y));
        ASSERT_TRUE(item == link.item || atAnEnd) << x << ", " << y << ": " << int(item);
      }
    }
  }
  for (const Link& link : links) EXPECT_GT(link.painted, 400) << int(link.item);
}

TEST_F(ReadOutFixture, DuringContinuousTrainingATooltipReadsTheNumberOfThatMoment) {
  QLabel* label = control<QLabel>("lblBiasO");
  QSet<QString> seen;
  control<QPushButton>("continuous")->click();
  for (int i = 0; i < 200 && seen.size() < 3; ++i) {
    QTest::qWait(5);
    const QString text = toolTipAt(label);  // no event runs between these two lines
    EXPECT_EQ(text, "ON.Bias = " + exact(form.document().session().net.ON.Bias));
    seen.insert(text);
  }
  control<QPushButton>("continuous")->click();
  EXPECT_GE(seen.size(), 3) << "the bias did not move while training";
  EXPECT_GT(program.counted.ticks, 0);
}

}  // namespace
}  // namespace quillmere
