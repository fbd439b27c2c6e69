// The error curve's geometry: the run axis's numbers in the learning window at its least size
// and wide, the marks' labels, the place of a text between lines, and what lies under a box.

#include "ui/learning/curve_layout.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "learning/curve_axes.h"
#include "ui/document/document.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/learning_window.h"

namespace quillmere {
namespace {

// Every number of the run axis lies wholly inside the curve: at the width the learning window
// gives it at its least size (420 by 420) and at a wide one, for short and long records. The
// numbers are whole, in order, apart, and the last run is numbered where a tick falls on it.
TEST(CurveLayout, EveryRunNumberLiesWhollyInsideTheCurve) {
  Document document;
  LearningWindow window(document);
  window.resize(420, 420);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(window.width(), 420);
  const ErrorCurve& curve = *window.curve();
  const QFontMetricsF metrics(curve.font());
  for (int width : {curve.width(), 1600}) {
    const QRectF area(0, 0, width, curve.height());
    for (std::int64_t runs : {0, 1, 2, 7, 999, 10'000, 12'345, 1'000'000, 20'000'000}) {
      SCOPED_TRACE(testing::Message() << width << " wide, " << runs << " runs");
      const CurveLayout layout =
          LayOutCurve(area, metrics, ErrorScale::For(1.5, false), runs, "run", "error");
      ASSERT_FALSE(layout.runTicks.empty());
      for (std::size_t i = 0; i < layout.runTicks.size(); ++i) {
        const PlacedTick& t = layout.runTicks[i];
        EXPECT_GE(t.rect.left(), area.left()) << t.text.toStdString();
        EXPECT_LE(t.rect.right(), area.right()) << t.text.toStdString();
        EXPECT_DOUBLE_EQ(t.rect.width(), metrics.horizontalAdvance(t.text));
        EXPECT_GE(t.rect.top(), layout.frame.plot.bottom());
        if (i > 0) {
          EXPECT_GT(t.rect.left(), layout.runTicks[i - 1].rect.right());
        }
      }
      if (runs == 10'000 || runs == 1'000'000 || runs == 20'000'000) {
        EXPECT_EQ(layout.runTicks.back().text.toStdString(), RunNumberText(runs));
      }
      for (const PlacedTick& t : layout.errorTicks) {
        EXPECT_GE(t.rect.left(), layout.errorTitle.right());
        EXPECT_LE(t.rect.right(), layout.frame.plot.left());
      }
    }
  }
}

TEST(CurveLayout, MarkLabelsTakeTheFirstRowWithRoomOrNone) {
  const std::vector<double> xs{100, 105, 110, 400};
  const std::vector<double> widths(4, 60);
  const auto two = PlaceMarkLabels(xs, widths, 50, 450, 8, 2);
  ASSERT_EQ(two.size(), 4u);
  ASSERT_TRUE(two[0] && two[1] && two[3]);
  EXPECT_EQ(two[0]->row, 0);
  EXPECT_DOUBLE_EQ(two[0]->left, 102);  // just right of its line
  EXPECT_EQ(two[1]->row, 1);
  EXPECT_FALSE(two[2].has_value());  // no room in either row, either side
  EXPECT_EQ(two[3]->row, 0);
  EXPECT_DOUBLE_EQ(two[3]->left + 60, 450);  // moved in from the right edge
  const auto one = PlaceMarkLabels(xs, widths, 50, 450, 8, 1);
  EXPECT_FALSE(one[1].has_value());
  // Two marks at one run: the second label in the second row.
  const auto same = PlaceMarkLabels({200, 200}, {30, 30}, 0, 450, 8, 2);
  ASSERT_TRUE(same[0] && same[1]);
  EXPECT_EQ(same[1]->row, 1);
  EXPECT_DOUBLE_EQ(same[1]->left, same[0]->left);
}

TEST(CurveLayout, ATextBetweenLinesCrossesNoneAndKeepsClearOfWhatItAvoids) {
  const QRectF plot(0, 0, 200, 100);
  const QSizeF size(80, 20);
  const QRectF first = PlaceBetweenLines(plot, size, {50, 10}, {});
  EXPECT_TRUE(plot.contains(first));
  for (double y : {10.0, 50.0}) EXPECT_TRUE(y < first.top() || y > first.bottom());
  EXPECT_DOUBLE_EQ(first.center().x(), 100);
  const QRectF other = PlaceBetweenLines(plot, size, {50, 10}, {first});
  EXPECT_FALSE(other.intersects(first));
  EXPECT_TRUE(50 < other.top() || 50 > other.bottom());
}

TEST(CurveLayout, InkUnderABoxIsTheLengthOfTheLinesInsideIt) {
  const QRectF box(10, 10, 20, 20);
  // Only the stretch across the box counts: no point of the line is inside it.
  EXPECT_DOUBLE_EQ(InkUnder(box, {QPolygonF({QPointF(0, 20), QPointF(40, 20)})}), 20);
  EXPECT_DOUBLE_EQ(InkUnder(box, {QPolygonF({QPointF(0, 0), QPointF(40, 40)})}),
                   20 * std::sqrt(2.0));
  EXPECT_GT(InkUnder(box, {QPolygonF({QPointF(15, 15)})}), 0);  // a dot
  EXPECT_EQ(InkUnder(box, {QPolygonF({QPointF(0, 0), QPointF(40, 0)}), QPolygonF({QPointF(5, 5)})}),
            0);
  // The legend's corner is the one with nothing under it, top right on a tie.
  const QRectF plot(0, 0, 300, 200);
  const QRectF topRight = PlaceLegend(plot, QSizeF(60, 30), {});
  EXPECT_DOUBLE_EQ(topRight.right(), 296);
  EXPECT_DOUBLE_EQ(topRight.top(), 4);
  const QRectF moved = PlaceLegend(plot, QSizeF(60, 30), {QPolygonF({QPointF(280, 10)})});
  EXPECT_DOUBLE_EQ(moved.left(), 4);
  EXPECT_DOUBLE_EQ(moved.top(), 4);
}

}  // namespace
}  // namespace quillmere
