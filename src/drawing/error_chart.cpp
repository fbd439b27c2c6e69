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

}  // namespace

void DrawError(PictureArea& tPic, double totalError, float meanError) {
  ScrollPictureLeft(tPic);

  const float w = tPic.InnerWidth();
  const float h = tPic.InnerHeight();
  const int x = ToPixel(w - 1.0f);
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

void ScrollPictureLeft(PictureArea& tPic) {
  tPic.ScrollLeft();
}

}  // namespace quillmere
