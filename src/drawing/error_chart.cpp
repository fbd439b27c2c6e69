#include "drawing/error_chart.h"

#include <algorithm>
#include <cmath>

#include "model/single.h"
#include "model/whole_number.h"

namespace quillmere {
namespace {

constexpr double kCurveScale = 34.0;  // pixels per unit of error, applied to E + 0.01
constexpr float kPointScale = 45.0f;  // pixels per unit of MeanError
constexpr double kColorLimit = 1.1;
constexpr Color kPointColor = Color::Rgb(255, 255, 255);

// Paints the chart's column `x` for one run, as DrawError paints its last column.
void DrawColumn(PictureArea& tPic, int x, double totalError, float meanError) {
  const float h = tPic.InnerHeight();
  const int bottom = std::max(ToPixel(h), -1);

  const bool aboveScale = std::isnan(totalError) || totalError == INFINITY;
  const double curveRow =
      aboveScale ? -INFINITY : static_cast<double>(h) - (totalError + 0.01) * kCurveScale;
  const int y = ToWholeNumber(curveRow, -1, bottom, -1);
  tPic.DrawLine(x, y, x, bottom);

  // e in single precision, as the error figures are; the colour scaling in double precision.
  float e = aboveScale ? INFINITY : ToSingle(totalError);
  if (static_cast<double>(e) > kColorLimit) e = ToSingle(kColorLimit - 0.001);
  const double redShare = static_cast<double>(e) / kColorLimit * 255.0;
  const auto red = static_cast<std::uint8_t>(ToWholeNumber(redShare, 0, 255, 255));
  const auto green = static_cast<std::uint8_t>(ToWholeNumber(255.0 - redShare, 0, 255, 0));
  tPic.DrawLine(x, y, x, -1, Color::Rgb(red, green, 60));

  const float pointRow = h - meanError * kPointScale;
  if (!std::isnan(pointRow)) {
    tPic.DrawPoint(x, ToWholeNumber(pointRow, -1, bottom, -1), kPointColor);
  }
}

}  // namespace

void DrawError(PictureArea& tPic, double totalError, float meanError) {
  ScrollPictureLeft(tPic);
  DrawColumn(tPic, ToPixel(tPic.InnerWidth() - 1.0f), totalError, meanError);
}

void DrawErrorColumns(PictureArea& tPic, const std::vector<ErrorColumn>& columns) {
  const int count = static_cast<int>(columns.size());
  tPic.ScrollLeftBy(count);
  const int last = ToPixel(tPic.InnerWidth() - 1.0f);
  for (int i = 0; i < count; ++i) {
    const ErrorColumn& column = columns[static_cast<std::size_t>(i)];
    DrawColumn(tPic, last - (count - 1 - i), column.totalError, column.meanError);
  }
}

void ScrollPictureLeft(PictureArea& tPic) {
  tPic.ScrollLeft();
}

}  // namespace quillmere
