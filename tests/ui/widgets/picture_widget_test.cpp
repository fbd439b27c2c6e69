#include "ui/widgets/picture_widget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/error_chart.h"

namespace quillmere {
namespace {

constexpr QRgb kBackground = 0xFFD4D0C8;  // RGB(212, 208, 200), system colour 11
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr Color kRedColor = Color::Rgb(255, 0, 0);
constexpr Color kBlueColor = Color::Rgb(0, 0, 255);
constexpr Color kGreenColor = Color::Rgb(0, 255, 0);
constexpr int kW = 100;  // inside size of the fixture's widget
constexpr int kH = 80;

// Exact pixel-centre tests, all in whole numbers: distances are compared doubled and squared.
bool inRing(std::int64_t dx, std::int64_t dy, std::int64_t r, std::int64_t w) {
  const std::int64_t d4 = 4 * (dx * dx + dy * dy);
  const std::int64_t inner = 2 * r - w;
  const std::int64_t outer = 2 * r + w;
  return (inner <= 0 || d4 >= inner * inner) && outer >= 0 && d4 <= outer * outer;
}

bool inCapsule(std::int64_t px, std::int64_t py, std::int64_t ax, std::int64_t ay, std::int64_t bx,
               std::int64_t by, std::int64_t w) {
  const std::int64_t dx = bx - ax;
  const std::int64_t dy = by - ay;
  const std::int64_t length2 = dx * dx + dy * dy;
  const std::int64_t along = (px - ax) * dx + (py - ay) * dy;
  auto nearPoint = [&](std::int64_t qx, std::int64_t qy) {
    return 4 * ((px - qx) * (px - qx) + (py - qy) * (py - qy)) <= w * w;
  };
  if (length2 == 0 || along <= 0) return nearPoint(ax, ay);
  if (along >= length2) return nearPoint(bx, by);
  const std::int64_t cross = (px - ax) * dy - (py - ay) * dx;
  return 4 * cross * cross <= w * w * length2;
}

class PictureWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget.resize(kW + 2 * PictureWidget::kBorder, kH + 2 * PictureWidget::kBorder);
  }

  QRgb pixel(int x, int y) const { return widget.image().pixel(x, y); }
  bool painted(int x, int y) const { return pixel(x, y) != kBackground; }
  int paintedCount() const {
    int count = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) count += painted(x, y);
    }
    return count;
  }
  // Every pixel of the inside is painted exactly where `expected` says so.
  void expectPaintedWhere(const std::function<bool(int, int)>& expected) const {
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (painted(x, y) != expected(x, y) && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                        << (painted(x, y) ? "painted" : "not painted");
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  PictureWidget widget;
};

TEST_F(PictureWidgetTest, InsideIsTheWidgetWithoutItsBorderFilledWithBackground) {
  EXPECT_EQ(widget.InnerWidth(), float(kW));
  EXPECT_EQ(widget.InnerHeight(), float(kH));
  EXPECT_EQ(widget.image().size(), QSize(kW, kH));
  EXPECT_EQ(widget.image().format(), QImage::Format_RGB32);
  EXPECT_EQ(paintedCount(), 0);
  EXPECT_EQ(widget.focusPolicy(), Qt::TabFocus);
}

TEST_F(PictureWidgetTest, ResizingKeepsThePixelsAndFillsNewPartsWithBackground) {
  widget.DrawPoint(kW - 1, kH - 1, kRedColor);
  widget.resize(widget.width() + 10, widget.height() + 6);
  EXPECT_EQ(widget.InnerWidth(), float(kW + 10));
  EXPECT_EQ(widget.InnerHeight(), float(kH + 6));
  EXPECT_EQ(pixel(kW - 1, kH - 1), kRed);
  EXPECT_EQ(pixel(kW, kH - 1), kBackground);
  EXPECT_EQ(pixel(kW + 9, kH + 5), kBackground);
}

TEST_F(PictureWidgetTest, LinesUseTheStartPenUntilAnotherIsSet) {
  widget.DrawLine(10, 10, 30, 10);
  EXPECT_EQ(pixel(10, 10), qRgb(64, 64, 64));
  EXPECT_EQ(pixel(20, 10), qRgb(64, 64, 64));

  widget.DrawLine(10, 20, 30, 20, kBlueColor);  // a colour of its own leaves the pen alone
  widget.DrawLine(10, 30, 30, 30);
  EXPECT_EQ(pixel(20, 20), kBlue);
  EXPECT_EQ(pixel(20, 30), qRgb(64, 64, 64));

  widget.SetPenColor(Color::Rgb(1, 2, 3));
  widget.DrawLine(10, 40, 30, 40);
  widget.DrawCircle(60, 40, 5);
  EXPECT_EQ(pixel(20, 40), qRgb(1, 2, 3));
  EXPECT_EQ(pixel(65, 40), qRgb(1, 2, 3));
}

TEST_F(PictureWidgetTest, SystemColoursResolveThroughTheWidgetsPalette) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, QColor(10, 200, 30));
  widget.setPalette(palette);
  widget.SetPenColor(Color::System(5));
  widget.DrawLine(0, 5, kW, 5);
  widget.DrawPoint(3, 50, Color::System(12));
  EXPECT_EQ(pixel(50, 5), qRgb(10, 200, 30));
  EXPECT_EQ(pixel(3, 50), qRgb(128, 128, 128));
}

TEST_F(PictureWidgetTest, ClearFillsTheWholeInsideWithSystemColour11) {
  widget.SetDrawWidth(9);
  widget.DrawLine(-5, -5, kW + 5, kH + 5, kRedColor);
  widget.DrawCircle(50, 40, 20, kBlueColor);
  ASSERT_GT(paintedCount(), 0);
  widget.Clear();
  EXPECT_EQ(paintedCount(), 0);
  EXPECT_EQ(pixel(0, 0), kBackground);
}

struct ThinLineCase {
  int x1, y1, x2, y2;
};

TEST_F(PictureWidgetTest, ThinLinePaintsOnePixelPerStepNearestTheExactLine) {
  const ThinLineCase cases[] = {
      {10, 10, 60, 10},  // horizontal
      {20, 70, 20, 5},   // vertical, upwards
      {5, 5, 45, 45},    // diagonal
      {3, 4, 90, 31},    // shallow
      {70, 2, 52, 77},   // steep, leftwards
      {88, 60, 11, 41},  // shallow, leftwards
      {40, 40, 40, 40},  // a single point
  };
  for (const ThinLineCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    widget.Clear();
    widget.DrawLine(c.x1, c.y1, c.x2, c.y2, kRedColor);
    EXPECT_EQ(pixel(c.x1, c.y1), kRed) << "start point";
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(paintedCount(), steps + 1);
    // On each step of the longer axis exactly one pixel, within half a pixel of the line.
    const int from = steep ? std::min(c.y1, c.y2) : std::min(c.x1, c.x2);
    for (int major = from; major <= from + steps; ++major) {
      int hits = 0;
      for (int minor = 0; minor < (steep ? kW : kH); ++minor) {
        const int x = steep ? minor : major;
        const int y = steep ? major : minor;
        if (!painted(x, y)) continue;
        ++hits;
        if (steps > 0) {
          const double exact = steep ? c.x1 + double(c.x2 - c.x1) * (y - c.y1) / (c.y2 - c.y1)
                                     : c.y1 + double(c.y2 - c.y1) * (x - c.x1) / (c.x2 - c.x1);
          EXPECT_LE(std::abs(minor - exact), 0.5) << "at " << x << "," << y;
        }
      }
      EXPECT_EQ(hits, 1) << "step " << major;
    }
  }
}

struct WideCase {
  int x1, y1, x2, y2, width;
};

TEST_F(PictureWidgetTest, WideLineCoversThePixelsWithinHalfItsWidthOfTheSegment) {
  const WideCase cases[] = {
      {20, 40, 60, 40, 7},  // horizontal, odd width
      {20, 40, 60, 40, 2},  // even width: the edges fall on pixel centres
      {15, 10, 70, 65, 4},  // diagonal
      {50, 5, 58, 75, 5},   // steep
      {80, 70, 10, 20, 3},  // leftwards
      {40, 40, 40, 40, 6},  // no length: a disc
      {-30, 50, 130, 20, 11},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << ","
                                    << c.y2 << " width " << c.width);
    widget.Clear();
    widget.SetDrawWidth(std::int16_t(c.width));
    widget.DrawLine(c.x1, c.y1, c.x2, c.y2, kRedColor);
    expectPaintedWhere(
        [&](int x, int y) { return inCapsule(x, y, c.x1, c.y1, c.x2, c.y2, c.width); });
  }
}

TEST_F(PictureWidgetTest, HorizontalLineOfWidth7IsSevenRowsThickWithRoundEnds) {
  widget.SetDrawWidth(7);
  widget.DrawLine(20, 40, 60, 40, kRedColor);
  for (int y = 37; y <= 43; ++y) EXPECT_TRUE(painted(40, y)) << y;
  EXPECT_FALSE(painted(40, 36));
  EXPECT_FALSE(painted(40, 44));
  EXPECT_TRUE(painted(17, 40));  // the round end reaches 3.5 beyond the end point
  EXPECT_FALSE(painted(16, 40));
  EXPECT_TRUE(painted(18, 38));
  EXPECT_FALSE(painted(17, 37));  // not into the corner
  EXPECT_TRUE(painted(63, 40));
  EXPECT_FALSE(painted(64, 40));
}

TEST_F(PictureWidgetTest, PenReplacesThePixelsUnderIt) {
  widget.SetDrawWidth(30);
  widget.DrawLine(0, 40, kW, 40, kRedColor);
  widget.SetDrawWidth(3);
  widget.DrawLine(50, 0, 50, kH, kBlueColor);
  widget.DrawCircle(20, 40, 8, Color::System(11));  // drawing in the background colour erases
  for (int y = 30; y <= 50; ++y) EXPECT_EQ(pixel(50, y), kBlue) << y;
  EXPECT_EQ(pixel(52, 40), kRed);
  EXPECT_EQ(pixel(28, 40), kBackground);
  EXPECT_EQ(pixel(20, 40), kRed);  // the circle's inside stays
}

struct RingCase {
  int radius, width;
};

TEST_F(PictureWidgetTest, CircleCoversTheDistancesFromRadiusMinusToPlusHalfWidth) {
  const RingCase cases[] = {{10, 1}, {10, 2}, {12, 5}, {20, 6}, {3, 4},
                            {5, 10}, {0, 1},  {1, 2},  {30, 1}, {25, 7}};
  const int cx = 50;
  const int cy = 40;
  for (const RingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " width " << c.width);
    widget.Clear();
    widget.SetDrawWidth(1);
    widget.DrawPoint(cx, cy, kGreenColor);  // the inside keeps what was there
    widget.SetDrawWidth(std::int16_t(c.width));
    widget.DrawCircle(cx, cy, c.radius, kRedColor);
    expectPaintedWhere([&](int x, int y) {
      return (x == cx && y == cy) || inRing(x - cx, y - cy, c.radius, c.width);
    });
    if (2 * c.radius > c.width) {
      EXPECT_EQ(pixel(cx, cy), qRgb(0, 255, 0));
    }
  }
}

TEST_F(PictureWidgetTest, CircleStrokeIsCentredOnTheRadiusInEveryDirection) {
  widget.SetDrawWidth(4);
  widget.DrawCircle(50, 40, 20, kRedColor);  // distances 18 to 22
  const int directions[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : directions) {
    for (int k = 0; k <= 25; ++k) {
      EXPECT_EQ(painted(50 + k * d[0], 40 + k * d[1]), k >= 18 && k <= 22)
          << "direction " << d[0] << "," << d[1] << " distance " << k;
    }
  }
  // Diagonally the distance of step k is k * sqrt(2): 13 (18.4) to 15 (21.2) lie on the stroke.
  for (int k = 0; k <= 17; ++k) {
    EXPECT_EQ(painted(50 + k, 40 - k), k >= 13 && k <= 15) << "diagonal step " << k;
    EXPECT_EQ(painted(50 - k, 40 + k), k >= 13 && k <= 15) << "diagonal step " << k;
  }
}

TEST_F(PictureWidgetTest, OnePixelCircleIsAClosedRing) {
  for (int radius = 1; radius <= 35; ++radius) {
    widget.Clear();
    widget.DrawCircle(50, 40, radius, kRedColor);
    // Flood the unpainted pixels from the centre, four neighbours at a time: a gap in the ring
    // would let the flood reach the edge of the inside.
    std::vector<char> seen(kW * kH, 0);
    std::vector<std::pair<int, int>> todo{{50, 40}};
    seen[40 * kW + 50] = 1;
    bool escaped = false;
    while (!todo.empty() && !escaped) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      const int next[][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= kW || n[1] >= kH) {
          escaped = true;
          break;
        }
        char& mark = seen[n[1] * kW + n[0]];
        if (mark || painted(n[0], n[1])) continue;
        mark = 1;
        todo.push_back({n[0], n[1]});
      }
    }
    EXPECT_FALSE(escaped) << "radius " << radius;
  }
}

TEST_F(PictureWidgetTest, PointIsOnePixelAtWidthOneAndADiscOtherwise) {
  widget.DrawPoint(7, 9, kRedColor);
  EXPECT_EQ(pixel(7, 9), kRed);
  EXPECT_EQ(paintedCount(), 1);
  widget.DrawLine(0, 70, 5, 70);  // the point's colour did not become the pen's
  EXPECT_EQ(pixel(0, 70), qRgb(64, 64, 64));

  for (int width : {2, 3, 5, 8}) {
    widget.Clear();
    widget.SetDrawWidth(std::int16_t(width));
    widget.DrawPoint(50, 40, kBlueColor);
    expectPaintedWhere([&](int x, int y) { return inRing(x - 50, y - 40, 0, width); });
    EXPECT_EQ(pixel(50, 40), kBlue) << width;
  }
}

TEST_F(PictureWidgetTest, DrawWidthBelowOneCountsAsOne) {
  for (int width : {0, -1, -32768}) {
    widget.Clear();
    widget.SetDrawWidth(std::int16_t(width));
    widget.DrawPoint(30, 30, kRedColor);
    widget.DrawCircle(60, 40, 0, kRedColor);
    EXPECT_EQ(paintedCount(), 2) << width;
  }
}

struct ClipCase {
  const char* name;
  std::function<void(PictureWidget&)> draw;
  std::function<bool(int, int)> expected;
};

TEST_F(PictureWidgetTest, HugeShapesAreCutOffAtTheEdges) {
  constexpr int kMin = INT_MIN;
  constexpr int kMax = INT_MAX;
  const ClipCase cases[] = {
      {"thin line across the whole int range",
       [](PictureWidget& w) { w.DrawLine(kMin, 30, kMax, 30, kRedColor); },
       [](int, int y) { return y == 30; }},
      {"wide line across the whole int range",
       [](PictureWidget& w) {
         w.SetDrawWidth(5);
         w.DrawLine(kMax, 30, kMin, 30, kRedColor);
       },
       [](int, int y) { return y >= 28 && y <= 32; }},
      {"thin diagonal from corner to corner of the int range",
       [](PictureWidget& w) { w.DrawLine(kMin + 1, kMin + 1, kMax, kMax, kRedColor); },
       [](int x, int y) { return x == y; }},
      {"thin line from inside to far below",
       [](PictureWidget& w) { w.DrawLine(50, 40, 50, kMax, kRedColor); },
       [](int x, int y) { return x == 50 && y >= 40; }},
      {"line entirely outside",
       [](PictureWidget& w) {
         w.SetDrawWidth(9);
         w.DrawLine(kMax, kMax, kMax - 1, kMin, kRedColor);
       },
       [](int, int) { return false; }},
      {"widest line through everything",
       [](PictureWidget& w) {
         w.SetDrawWidth(32767);
         w.DrawLine(kMin, kMin, kMax, kMax, kRedColor);
       },
       [](int, int) { return true; }},
      {"widest ring whose hole holds the whole inside",
       [](PictureWidget& w) {
         w.SetDrawWidth(32767);
         w.DrawCircle(50, 40, 33000, kRedColor);
       },
       [](int, int) { return false; }},
      {"widest ring covering the whole inside",
       [](PictureWidget& w) {
         w.SetDrawWidth(32767);
         w.DrawCircle(50, 40, 16000, kRedColor);
       },
       [](int, int) { return true; }},
      {"large circle whose top passes through the inside",
       [](PictureWidget& w) {
         w.SetDrawWidth(3);
         w.DrawCircle(50, 40 + 33000, 33000, kRedColor);
       },
       [](int x, int y) { return inRing(x - 50, y - 40 - 33000, 33000, 3); }},
      {"circle of the largest radius centred far left, its edge on column 0",
       [](PictureWidget& w) {
         w.SetDrawWidth(3);
         w.DrawCircle(kMin, 40, kMax, kRedColor);
       },
       [](int x, int) { return x == 0; }},
      {"circle of the largest radius centred far away",
       [](PictureWidget& w) { w.DrawCircle(kMax, kMax, kMax, kRedColor); },
       [](int, int) { return false; }},
      {"widest point far off",
       [](PictureWidget& w) {
         w.SetDrawWidth(32767);
         w.DrawPoint(kMin, kMin, kRedColor);
       },
       [](int, int) { return false; }},
      {"widest point just left of the inside",
       [](PictureWidget& w) {
         w.SetDrawWidth(32767);
         w.DrawPoint(-16000, 40, kRedColor);
       },
       [](int, int) { return true; }},
      {"one-pixel point outside", [](PictureWidget& w) { w.DrawPoint(kW, 0, kRedColor); },
       [](int, int) { return false; }},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    widget.Clear();
    widget.SetDrawWidth(1);
    c.draw(widget);
    expectPaintedWhere(c.expected);
  }
}

TEST_F(PictureWidgetTest, ScrollLeftMovesEveryColumnAndKeepsTheLastOne) {
  auto colourOf = [](int x, int y) { return Color::Rgb(std::uint8_t(x), std::uint8_t(y), 7); };
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) widget.DrawPoint(x, y, colourOf(x, y));
  }
  widget.ScrollLeft();
  widget.ScrollLeft();
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int from = std::min(x + 2, kW - 1);
      ASSERT_EQ(pixel(x, y), qRgb(from, y, 7)) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(PictureWidgetTest, ScrollingByManyColumnsIsThatManySingleScrolls) {
  auto colourOf = [](int x, int y) { return Color::Rgb(std::uint8_t(x), std::uint8_t(y), 7); };
  for (int columns : {0, 1, 2, 7, kW - 2, kW - 1, kW, kW + 5}) {
    SCOPED_TRACE(testing::Message() << columns << " columns");
    PictureWidget single;
    single.resize(widget.size());
    for (PictureWidget* area : {&widget, &single}) {
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) area->DrawPoint(x, y, colourOf(x, y));
      }
    }
    widget.ScrollLeftBy(columns);
    for (int i = 0; i < columns; ++i) single.ScrollLeft();
    EXPECT_EQ(widget.image(), single.image());
  }
}

// The chart's columns of many runs drawn at once are the columns drawn run by run, whatever the
// numbers: on the scale, beyond it either way, not a number, infinite, with no point.
TEST_F(PictureWidgetTest, ChartColumnsDrawnTogetherAreTheColumnsDrawnOneByOne) {
  const std::vector<ErrorColumn> kinds = {
      {0.0, 0.0f}, {0.37, 0.2f},     {1.05, 0.9f}, {1.5, 1.7f},       {-0.3, -0.1f},
      {NAN, 0.5f}, {INFINITY, 0.3f}, {0.2, NAN},   {-INFINITY, 0.1f}, {0.5, INFINITY}};
  for (std::size_t count : {std::size_t(1), std::size_t(2), std::size_t(10), std::size_t(kW - 1),
                            std::size_t(kW), std::size_t(kW + 7)}) {
    SCOPED_TRACE(testing::Message() << count << " columns");
    std::vector<ErrorColumn> columns;
    for (std::size_t i = 0; i < count; ++i) {
      ErrorColumn column = kinds[(i * 7) % kinds.size()];
      if (std::isfinite(column.totalError)) column.totalError += 0.013 * double(i % 5);
      columns.push_back(column);
    }
    PictureWidget together;
    PictureWidget oneByOne;
    for (PictureWidget* area : {&together, &oneByOne}) {
      area->resize(widget.size());
      area->Clear();
      for (int x = 0; x < kW; x += 3) area->DrawLine(x, 0, x, kH - 1, kBlueColor);  // earlier runs
    }
    DrawErrorColumns(together, columns);
    for (const ErrorColumn& column : columns) {
      DrawError(oneByOne, column.totalError, column.meanError);
    }
    EXPECT_EQ(together.image(), oneByOne.image());
  }
}

TEST_F(PictureWidgetTest, PaintShowsTheSunkenBorderAndCrispPixels) {
  widget.DrawPoint(0, 0, kRedColor);
  widget.DrawPoint(kW - 1, kH - 1, kBlueColor);
  widget.DrawPoint(10, 10, kRedColor);
  for (qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    QImage shot(widget.size() * ratio, QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::magenta);
    widget.render(&shot);
    const int s = int(ratio);
    const int b = PictureWidget::kBorder;
    auto device = [&](int x, int y) { return shot.pixel(x * s, y * s); };
    EXPECT_NE(device(0, 0), 0xFFFF00FFu);  // the border is painted
    EXPECT_NE(device(0, 0), kBackground);
    EXPECT_NE(device(b - 1, b - 1), 0xFFFF00FFu);
    for (int dy = 0; dy < s; ++dy) {
      for (int dx = 0; dx < s; ++dx) {
        EXPECT_EQ(shot.pixel(b * s + dx, b * s + dy), kRed);
        EXPECT_EQ(shot.pixel((b + 10) * s + dx, (b + 10) * s + dy), kRed);
        EXPECT_EQ(shot.pixel((b + 11) * s + dx, (b + 10) * s + dy), kBackground);
        EXPECT_EQ(shot.pixel((b + kW - 1) * s + dx, (b + kH - 1) * s + dy), kBlue);
      }
    }
  }
}

// --- At the screen's resolution -------------------------------------------------------------

// Logical positions of the pixel centres of a device image of the fixture's widget at `ratio`:
// device pixel k of the image is pixel first + k of the widget's own device pixels. A device
// pixel belongs to what its centre lies in, and a centre on an edge to what lies before it.
struct DeviceGrid {
  qreal ratio;
  int firstX;
  int firstY;
  // The logical position in the inside of the centre of device pixel (k, j), in pixels, with
  // the centre of the inside's pixel (x, y) at (x + 1/2, y + 1/2).
  double x(int k) const { return (firstX + k + 0.5) / ratio - PictureWidget::kBorder; }
  double y(int j) const { return (firstY + j + 0.5) / ratio - PictureWidget::kBorder; }
};

DeviceGrid gridAt(qreal ratio) {
  const int first = int(std::floor(PictureWidget::kBorder * ratio + 0.5 + 1e-9));
  return {ratio, first, first};
}

// Distance from (px, py) to the segment from a to b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct DeviceShapeCase {
  const char* name;
  std::function<void(PictureWidget&)> draw;
  // The signed logical distance of a point from the shape's edge: negative inside.
  std::function<double(double, double)> edge;
};

TEST_F(PictureWidgetTest, ShapesAtADeviceScaleCoverThePixelCentresInsideTheirLogicalSizes) {
  // Centres are drawing coordinates plus one half: the pixel (x, y) has its centre there.
  const DeviceShapeCase cases[] = {
      {"line 7 wide",
       [](PictureWidget& w) {
         w.SetDrawWidth(7);
         w.DrawLine(10, 12, 83, 61, kRedColor);
       },
       [](double x, double y) { return segmentDistance(x, y, 10.5, 12.5, 83.5, 61.5) - 3.5; }},
      {"line 1 wide", [](PictureWidget& w) { w.DrawLine(5, 70, 90, 9, kRedColor); },
       [](double x, double y) { return segmentDistance(x, y, 5.5, 70.5, 90.5, 9.5) - 0.5; }},
      {"ring radius 20, 6 wide",
       [](PictureWidget& w) {
         w.SetDrawWidth(6);
         w.DrawCircle(50, 40, 20, kRedColor);
       },
       [](double x, double y) { return std::abs(std::hypot(x - 50.5, y - 40.5) - 20) - 3; }},
      {"disc of a ring radius 4, 8 wide",
       [](PictureWidget& w) {
         w.SetDrawWidth(8);
         w.DrawCircle(30, 30, 4, kRedColor);
       },
       [](double x, double y) { return std::hypot(x - 30.5, y - 30.5) - 8; }},
      {"point 5 wide",
       [](PictureWidget& w) {
         w.SetDrawWidth(5);
         w.DrawPoint(60, 20, kRedColor);
       },
       [](double x, double y) { return std::hypot(x - 60.5, y - 20.5) - 2.5; }},
      {"point 1 wide: its square", [](PictureWidget& w) { w.DrawPoint(33, 44, kRedColor); },
       [](double x, double y) {
         return std::max(std::max(33 - x, x - 34), std::max(44 - y, y - 45));
       }},
  };
  for (const qreal ratio : {1.25, 1.5, 2.0, 2.3, 3.3}) {
    const DeviceGrid grid = gridAt(ratio);
    for (const DeviceShapeCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at ratio " << ratio);
      widget.Clear();
      widget.SetDrawWidth(1);
      c.draw(widget);
      const QImage device = widget.DeviceImage(ratio);
      ASSERT_EQ(device.width(),
                int(std::floor((kW + PictureWidget::kBorder) * ratio + 0.5 + 1e-9)) - grid.firstX);
      int wrong = 0;
      for (int j = 0; j < device.height(); ++j) {
        for (int k = 0; k < device.width(); ++k) {
          const double edge = c.edge(grid.x(k), grid.y(j));
          if (std::abs(edge) * ratio < 1e-6) continue;  // on the edge: either way
          const bool painted = device.pixel(k, j) == kRed;
          if (painted != (edge < 0) && ++wrong <= 3) {
            ADD_FAILURE() << "device pixel (" << k << ", " << j << ") is "
                          << (painted ? "painted" : "not painted");
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(PictureWidgetTest, PixelsOnlyTheImageHoldsShowAsWholeDevicePixelsUnblended) {
  // A chart-like picture: scrolled, so only its pixels hold it.
  for (int x = 0; x < kW; ++x) {
    widget.DrawLine(x, 0, x, kH, Color::Rgb(std::uint8_t(x * 2), std::uint8_t(x % 7), 9));
  }
  widget.DrawPoint(kW - 1, 30, Color::Rgb(255, 255, 255));
  widget.ScrollLeft();
  const QImage& pixels = widget.image();
  for (const qreal ratio : {1.25, 1.5, 2.0, 3.3}) {
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    const DeviceGrid grid = gridAt(ratio);
    const QImage device = widget.DeviceImage(ratio);
    std::vector<int> widths(kW, 0);
    int wrong = 0;
    for (int j = 0; j < device.height(); ++j) {
      for (int k = 0; k < device.width(); ++k) {
        const int x = std::clamp(int(std::ceil(grid.x(k) - 1e-9)) - 1, 0, kW - 1);
        const int y = std::clamp(int(std::ceil(grid.y(j) - 1e-9)) - 1, 0, kH - 1);
        if (device.pixel(k, j) != pixels.pixel(x, y) && ++wrong <= 3) {
          ADD_FAILURE() << "device pixel (" << k << ", " << j << ") is not pixel (" << x << ", "
                        << y << ")";
        }
        if (j == 0) ++widths[std::size_t(x)];
      }
    }
    EXPECT_EQ(wrong, 0);
    // Each pixel is as many whole device columns as the ratio allows, one more or one fewer.
    for (int x = 1; x < kW - 1; ++x) {
      EXPECT_GE(widths[std::size_t(x)], int(std::floor(ratio))) << "column " << x;
      EXPECT_LE(widths[std::size_t(x)], int(std::ceil(ratio))) << "column " << x;
    }
  }
}

TEST_F(PictureWidgetTest, PaintPlacesTheDeviceImageOnTheInsidesDevicePixels) {
  widget.SetDrawWidth(5);
  widget.DrawLine(3, 3, 96, 77, kRedColor);
  widget.DrawCircle(50, 40, 17, kBlueColor);
  for (const bool scrolled : {false, true}) {
    if (scrolled) widget.ScrollLeft();
    for (const qreal ratio : {1.25, 1.5, 2.0, 2.3, 3.3}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (scrolled ? ", scrolled" : ""));
      const QSize size(int(std::ceil(widget.width() * ratio)),
                       int(std::ceil(widget.height() * ratio)));
      QImage shot(size, QImage::Format_RGB32);
      shot.setDevicePixelRatio(ratio);
      shot.fill(Qt::magenta);
      widget.render(&shot);
      // The ratio as a painter sees it, in steps of 1/65536.
      const QImage device = widget.DeviceImage(shot.devicePixelRatioF());
      const DeviceGrid grid = gridAt(shot.devicePixelRatioF());
      ASSERT_FALSE(device.isNull());
      int wrong = 0;
      for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
          if (shot.pixel(grid.firstX + x, grid.firstY + y) != device.pixel(x, y) && ++wrong <= 3) {
            ADD_FAILURE() << "device pixel (" << x << ", " << y << ") of the inside is painted "
                          << std::hex << shot.pixel(grid.firstX + x, grid.firstY + y) << ", drawn "
                          << device.pixel(x, y);
          }
        }
      }
      EXPECT_EQ(wrong, 0);
      // The frame around it is painted: no device pixel of the widget is left out.
      int unpainted = 0;
      for (int y = 0; y < int(std::floor(widget.height() * ratio)); ++y) {
        for (int x = 0; x < int(std::floor(widget.width() * ratio)); ++x) {
          unpainted += shot.pixel(x, y) == 0xFFFF00FFu;
        }
      }
      EXPECT_EQ(unpainted, 0);
    }
  }
}

TEST_F(PictureWidgetTest, ShowDrawingReplaysADrawingOnlyWhenItWouldChangeSomething) {
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  int paints = 0;
  struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  widget.installEventFilter(&counter);
  auto settle = [] {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  };
  // A drawing whose line takes the pen the area has when it is shown.
  auto drawing = [](int x) {
    PictureRecording r(kW, kH);
    r.Clear();
    r.SetDrawWidth(3);
    r.DrawLine(x, 10, 90, 70);
    return r;
  };
  // What the same calls made directly on a fresh area with pen `pen` give.
  auto direct = [&drawing](int x, Color pen) {
    PictureWidget fresh;
    fresh.resize(kW + 2 * PictureWidget::kBorder, kH + 2 * PictureWidget::kBorder);
    fresh.SetPenColor(pen);
    drawing(x).Replay(fresh);
    return fresh.image();
  };
  widget.SetPenColor(kRedColor);
  widget.ShowDrawing(drawing(5));
  settle();
  EXPECT_EQ(widget.image(), direct(5, kRedColor));
  const int afterFirst = paints;
  EXPECT_GT(afterFirst, 0);

  widget.ShowDrawing(drawing(5));  // the same again, but the pen before it was another
  settle();
  EXPECT_EQ(widget.image(), direct(5, kRedColor));
  const int afterSecond = paints;
  widget.ShowDrawing(drawing(5));  // the same drawing after the same pen: nothing to do
  settle();
  EXPECT_EQ(paints, afterSecond);
  EXPECT_EQ(widget.image(), direct(5, kRedColor));

  widget.ShowDrawing(drawing(6));  // another drawing
  settle();
  EXPECT_GT(paints, afterSecond);
  EXPECT_EQ(widget.image(), direct(6, kRedColor));

  widget.SetPenColor(kGreenColor);  // the same calls with another pen draw something else
  widget.ShowDrawing(drawing(6));
  EXPECT_EQ(widget.image(), direct(6, kGreenColor));

  widget.DrawPoint(1, 1, kBlueColor);  // drawn on since: shown again
  widget.ShowDrawing(drawing(6));
  EXPECT_EQ(widget.image(), direct(6, kGreenColor));

  // A drawing leaves its pen to what is drawn after it, shown or not yet.
  PictureRecording bluePen(kW, kH);
  bluePen.Clear();
  bluePen.SetPenColor(kBlueColor);
  bluePen.SetDrawWidth(1);
  widget.ShowDrawing(bluePen);
  widget.DrawLine(0, 79, 99, 79);
  EXPECT_EQ(pixel(50, 79), kBlue);
  EXPECT_EQ(pixel(50, 40), kBackground);
}

TEST_F(PictureWidgetTest, ADrawingShownBeforeAChangeIsAsIfDrawnWhenShown) {
  PictureRecording drawing(kW, kH);
  drawing.Clear();
  drawing.SetDrawWidth(9);
  drawing.DrawLine(0, 5, kW, 75, Color::System(5));  // the palette's base colour
  drawing.DrawPoint(kW - 1, kH - 1, kRedColor);
  PictureWidget direct;
  direct.resize(widget.size());
  drawing.Replay(direct);
  QImage expected = direct.image();

  // The palette changes before anything reads the pixels: the colours are those of the showing.
  widget.ShowDrawing(drawing);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  widget.setPalette(palette);
  EXPECT_EQ(widget.image(), expected);

  // The widget grows before anything reads the pixels: drawn at the size it was made for, then
  // grown as any drawing grows.
  widget.SetPenColor(kGreenColor);
  widget.ShowDrawing(drawing);
  widget.resize(widget.width() + 6, widget.height() + 4);
  direct.setPalette(palette);
  direct.SetPenColor(kGreenColor);
  drawing.Replay(direct);
  direct.resize(widget.size());
  EXPECT_EQ(widget.image(), direct.image());
  EXPECT_EQ(pixel(kW + 3, kH + 2), kBackground);
}

}  // namespace
}  // namespace quillmere
