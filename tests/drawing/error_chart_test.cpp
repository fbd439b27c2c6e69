#include "drawing/error_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "recording_area.h"

namespace quillmere {
namespace {

using Kind = AreaCall::Kind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr float kNaNF = std::numeric_limits<float>::quiet_NaN();

constexpr Color kWhite = Color::Rgb(255, 255, 255);
constexpr Color kTopColor = Color::Rgb(255, 0, 60);     // an error of 1.1 or more
constexpr Color kBottomColor = Color::Rgb(0, 255, 60);  // no error

constexpr float kWidth = 100;
constexpr float kHeight = 57;
constexpr int kLastColumn = 99;

// The colours of the rows 0 to H - 1 of column x after the calls, for a pen of width 1:
// lines along the column paint every row between their ends, points their own row.
std::vector<std::optional<Color>> paintedColumn(const RecordingArea& area, int x) {
  std::vector<std::optional<Color>> rows(static_cast<std::size_t>(area.InnerHeight()));
  const auto paint = [&](int from, int to, Color color) {
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) {
      if (row >= 0 && row < static_cast<int>(rows.size()))
        rows[static_cast<std::size_t>(row)] = color;
    }
  };
  for (const AreaCall& call : area.calls) {
    if (call.kind == Kind::DrawLine && call.x1 == x && call.x2 == x) {
      paint(call.y1, call.y2, call.color.value_or(area.penColor));
    } else if (call.kind == Kind::DrawPoint && call.x1 == x) {
      paint(call.y1, call.y1, *call.color);
    }
  }
  return rows;
}

struct ChartCase {
  double totalError;
  float meanError;
  int curveRow;  // the row of the curve as defined, before anything is clamped
  int drawnRow;  // the row passed to the area: curveRow within -1 to H
  Color curveColor;
  std::optional<int> pointRow;
};

void PrintTo(const ChartCase& c, std::ostream* os) {
  *os << "E " << c.totalError << ", MeanError " << c.meanError;
}

class ErrorColumn : public testing::TestWithParam<ChartCase> {};

TEST_P(ErrorColumn, ScrollsThenPaintsTheLastColumn) {
  const ChartCase c = GetParam();
  RecordingArea area(kWidth, kHeight);
  DrawError(area, c.totalError, c.meanError);

  std::vector<AreaCall> expected = {
      AreaCall::ScrollLeft(), AreaCall::Line(kLastColumn, c.drawnRow, kLastColumn, 57),
      AreaCall::Line(kLastColumn, c.drawnRow, kLastColumn, -1, c.curveColor)};
  if (c.pointRow) expected.push_back(AreaCall::Point(kLastColumn, *c.pointRow, kWhite));
  EXPECT_EQ(area.calls, expected);
}

// The column looks as the unclamped definition paints it: the curve colour from the top down
// to the curve's row, the pen colour below, and the white point.
TEST_P(ErrorColumn, LooksAsTheUnclampedColumnWould) {
  const ChartCase c = GetParam();
  RecordingArea area(kWidth, kHeight);
  DrawError(area, c.totalError, c.meanError);

  std::vector<std::optional<Color>> expected;
  for (int row = 0; row < 57; ++row) {
    expected.push_back(row <= c.curveRow ? c.curveColor : RecordingArea::kStartPenColor);
  }
  if (c.pointRow && *c.pointRow >= 0 && *c.pointRow < 57) {
    expected[static_cast<std::size_t>(*c.pointRow)] = kWhite;
  }
  EXPECT_EQ(paintedColumn(area, kLastColumn), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorColumn,
    testing::Values(
        // The worked examples at H = 57. MeanError 0 puts the point on row 57, outside.
        ChartCase{0.0, 0.0f, 57, 57, kBottomColor, 57},
        ChartCase{0.1234, 0.5f, 52, 52, Color::Rgb(29, 226, 60), 34},  // 34.5 -> 34
        ChartCase{0.5, 0.0f, 40, 40, Color::Rgb(116, 139, 60), 57},
        ChartCase{1.0, 0.0f, 23, 23, Color::Rgb(232, 23, 60), 57},
        ChartCase{2.0, 0.0f, -11, -1, kTopColor, 57},
        // Exact halves of the curve row go to the even row: 48.5 -> 48, 31.5 -> 32.
        ChartCase{0.24, 0.0f, 48, 48, Color::Rgb(56, 199, 60), 57},
        ChartCase{0.74, 0.0f, 32, 32, Color::Rgb(172, 83, 60), 57},
        // Any E above 1.1 has the colour of 1.099.
        ChartCase{1.24, 0.0f, 14, 14, kTopColor, 57}, ChartCase{1.1, 0.0f, 19, 19, kTopColor, 57},
        // The point row in single precision: 0.3f gives 57 - 13.500001 = 43.5 in single
        // precision (row 44); in double it would be 43.4999995 (row 43).
        ChartCase{0.0, 0.3f, 57, 57, kBottomColor, 44},
        ChartCase{0.0, 0.1f, 57, 57, kBottomColor, 52},  // 52.5 -> 52
        ChartCase{0.0, 0.7f, 57, 57, kBottomColor, 26},  // 25.5 -> 26
        ChartCase{0.0, 2.0f, 57, 57, kBottomColor, -1},  // above the top edge
        // Not a number, or too large for any scale: an error above the scale.
        ChartCase{kNaN, 0.5f, -1000, -1, kTopColor, 34},
        ChartCase{kInf, 0.5f, -1000, -1, kTopColor, 34},
        ChartCase{1e300, 0.5f, -1000, -1, kTopColor, 34},
        ChartCase{DBL_MAX, 0.5f, -1000, -1, kTopColor, 34},
        // Below zero (a caller's value; no Test command gives it): green, clamped at the bottom.
        ChartCase{-0.5, 0.5f, 74, 57, kBottomColor, 34},
        ChartCase{-kInf, 0.5f, 1000, 57, kBottomColor, 34},
        ChartCase{-DBL_MAX, 0.5f, 1000, 57, kBottomColor, 34},
        // A MeanError that is not a number draws no point; infinite ones go beyond an edge.
        ChartCase{0.5, kNaNF, 40, 40, Color::Rgb(116, 139, 60), std::nullopt},
        ChartCase{0.5, kInfF, 40, 40, Color::Rgb(116, 139, 60), -1},
        ChartCase{0.5, -kInfF, 40, 40, Color::Rgb(116, 139, 60), 57},
        ChartCase{0.5, FLT_MAX, 40, 40, Color::Rgb(116, 139, 60), -1},
        ChartCase{0.5, -1e30f, 40, 40, Color::Rgb(116, 139, 60), 57}));

TEST(DrawError, PaintsTheLastColumnOfEveryWidth) {
  for (const auto& [width, column] :
       {std::pair{100.0f, 99}, std::pair{1.0f, 0}, std::pair{250.0f, 249}}) {
    RecordingArea area(width, kHeight);
    DrawError(area, 0.5, 0.5f);
    for (const AreaCall& call : area.calls) {
      if (call.kind == Kind::DrawLine) {
        EXPECT_EQ(call.x1, column) << call;
        EXPECT_EQ(call.x2, column) << call;
      }
      if (call.kind == Kind::DrawPoint) {
        EXPECT_EQ(call.x1, column) << call;
      }
    }
  }
}

TEST(DrawError, MovesTheChartOnePixelPerCall) {
  RecordingArea area(kWidth, kHeight);
  DrawError(area, 0.5, 0.1f);
  DrawError(area, 0.1234, 0.1f);
  const std::vector<AreaCall> scrolls = area.CallsOf(Kind::ScrollLeft);
  EXPECT_EQ(scrolls.size(), 2u);
  ASSERT_EQ(area.calls.size(), 8u);
  EXPECT_EQ(area.calls[0], AreaCall::ScrollLeft());
  EXPECT_EQ(area.calls[4], AreaCall::ScrollLeft());
}

TEST(ScrollPictureLeft, ScrollsTheAreaByOneColumn) {
  RecordingArea area(kWidth, kHeight);
  ScrollPictureLeft(area);
  EXPECT_EQ(area.calls, std::vector<AreaCall>{AreaCall::ScrollLeft()});
}

}  // namespace
}  // namespace quillmere
