#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmere {

// The targets the presets write for false and for true: the two ends of the maps' colour scale.
inline constexpr double kFalseTarget = 0.1;
inline constexpr double kTrueTarget = 0.9;

// Colours as 0xffRRGGBB.
using SurfaceRgb = std::uint32_t;

// How many colours the scale has: an odd number, so that 0.5 has a colour of its own.
inline constexpr int kScaleSteps = 257;

// The maps' colour of a node output: a diverging scale from blue at the false target (0.1)
// through a near-white at 0.5 to red at the true target (0.9), the same colour beyond either
// end; a mid grey for a number that is not one. The nearest step is taken, a half upwards.
SurfaceRgb SurfaceColor(double value);

// SurfaceColor of each of `count` values, into `colors`.
void SurfaceColors(const double* values, std::size_t count, SurfaceRgb* colors);

// Step `step` (0 to kScaleSteps - 1) of the scale, from the false end.
SurfaceRgb ScaleColor(int step);

// The colour of a point that is not a number, and of the lines drawn over the maps.
inline constexpr SurfaceRgb kNotANumberColor = 0xff808080;
inline constexpr SurfaceRgb kLineColor = 0xff1a1a1a;

}  // namespace quillmere
