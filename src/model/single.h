#pragma once

#include <cfloat>
#include <cmath>

namespace quillmere {

// A double narrowed to single precision, rounded to nearest; values beyond the float range
// become an infinity of their sign (a plain cast leaves that case undefined).
inline float ToSingle(double value) {
  constexpr double kOverflow = 0x1.ffffffp127;  // FLT_MAX plus half its last unit
  if (std::fabs(value) >= kOverflow) return value < 0 ? -INFINITY : INFINITY;
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace quillmere
