#include "model/whole_number.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace quillmere {

double RoundHalfEven(double value) {
  const double nearest = std::round(value);  // halves away from zero
  // nearest - value is exact for every double that is not whole; for infinities it is NaN.
  if (std::fabs(nearest - value) == 0.5) return 2.0 * std::round(value / 2.0);
  return nearest;
}

std::int32_t ToWholeNumber(double value, std::int32_t lo, std::int32_t hi, std::int32_t nanValue) {
  assert(lo <= hi);
  if (std::isnan(value)) return std::clamp(nanValue, lo, hi);
  const double whole = RoundHalfEven(value);
  if (whole <= lo) return lo;
  if (whole >= hi) return hi;
  return static_cast<std::int32_t>(whole);
}

std::int32_t ToWholeNumber(double value) {
  return ToWholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max(), 0);
}

int ToPixel(double value) {
  return ToWholeNumber(value, -kPixelLimit, kPixelLimit, 0);
}

}  // namespace quillmere
