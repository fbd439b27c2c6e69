#pragma once

#include <cstdint>

namespace quillmere {

// The nearest whole number to value, an exact half going to the even neighbour (99.5 -> 100,
// 100.5 -> 100); infinities and NaN come back as they are. Independent of the rounding mode.
double RoundHalfEven(double value);

// RoundHalfEven(value) clamped into [lo, hi] (lo <= hi); NaN gives nanValue, clamped as well.
// Defined for every double: no value out of the int32 range is ever converted.
std::int32_t ToWholeNumber(double value, std::int32_t lo, std::int32_t hi, std::int32_t nanValue);

// RoundHalfEven(value) saturated at the int32 limits; NaN gives 0.
std::int32_t ToWholeNumber(double value);

// The bound, in either direction, of every pixel coordinate the drawing passes to an area. Each
// whole number up to it is exact in single precision, and it lies far beyond any real area.
inline constexpr int kPixelLimit = 1 << 24;

// A pixel coordinate: RoundHalfEven(value) clamped into [-kPixelLimit, kPixelLimit]; NaN gives 0.
int ToPixel(double value);

}  // namespace quillmere
