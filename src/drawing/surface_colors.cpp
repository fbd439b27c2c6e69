/*
 * Turns node outputs into colours by looking them up in one shared table. The table is built on
 * first use by interpolating the nine classes in L*a*b* and converting each step back to sRGB.
 * Single values and whole arrays go through colorIn, so both give the same colours, while
 * ScaleColor reads the table by step.
 */
#include "drawing/surface_colors.h"

#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

// ColorBrewer's "RdBu" with 9 classes (Cynthia Brewer, colorbrewer2.org), a diverging scheme
// that stays apart for the common kinds of colour blindness, read from blue to red.
constexpr std::array<SurfaceRgb, 9> kRdBu{0xff2166ac, 0xff4393c3, 0xff92c5de,
                                          0xffd1e5f0, 0xfff7f7f7, 0xfffddbc7,
                                          0xfff4a582, 0xffd6604d, 0xffb2182b};

struct Lab {
  double l;
  double a;
  double b;
};

// sRGB with the D65 white, to CIE L*a*b* and back.
constexpr double kWhiteX = 0.95047;
constexpr double kWhiteY = 1.0;
constexpr double kWhiteZ = 1.08883;

double toLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The straight piece near zero avoids the cube root's unbounded slope; labFInverse switches at
// delta because labF(delta^3) is delta.
double labF(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double labFInverse(double t) {
  constexpr double delta = 6.0 / 29.0;
  return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29.0);
}

Lab toLab(SurfaceRgb rgb) {
  const double r = toLinear(((rgb >> 16) & 0xff) / 255.0);
  const double g = toLinear(((rgb >> 8) & 0xff) / 255.0);
  const double b = toLinear((rgb & 0xff) / 255.0);
  const double x = labF((0.4124 * r + 0.3576 * g + 0.1805 * b) / kWhiteX);
  const double y = labF((0.2126 * r + 0.7152 * g + 0.0722 * b) / kWhiteY);
  const double z = labF((0.0193 * r + 0.1192 * g + 0.9505 * b) / kWhiteZ);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

std::uint32_t channel(double linear) {
  // A mix made in L*a*b* can fall outside sRGB; clamping keeps each channel within 8 bits, so the
  // shifts in fromLab cannot overlap.
  const double c = std::clamp(fromLinear(linear), 0.0, 1.0);
  return static_cast<std::uint32_t>(std::lround(c * 255));
}

SurfaceRgb fromLab(const Lab& lab) {
  const double fy = (lab.l + 16) / 116;
  const double x = kWhiteX * labFInverse(fy + lab.a / 500);
  const double y = kWhiteY * labFInverse(fy);
  const double z = kWhiteZ * labFInverse(fy - lab.b / 200);
  const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
  const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
  const double b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
  return 0xff000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The scale: the nine classes spread evenly over the steps, each step between two of them
// interpolated in L*a*b*, where equal steps look equally far apart.
std::array<SurfaceRgb, kScaleSteps> makeScale() {
  std::array<SurfaceRgb, kScaleSteps> scale{};
  constexpr int kLast = kScaleSteps - 1;
  constexpr int kSpans = static_cast<int>(kRdBu.size()) - 1;
  for (int step = 0; step <= kLast; ++step) {
    // The last step would give span 8, which has no class after it; the cap makes it span 7 with t
    // = 1. Step 100 gives 800 / 256, so span 3 and t = 32 / 256 = 0.125.
    const int span = std::min(step * kSpans / kLast, kSpans - 1);
    const double t = static_cast<double>(step * kSpans - span * kLast) / kLast;
    const Lab from = toLab(kRdBu[static_cast<std::size_t>(span)]);
    const Lab to = toLab(kRdBu[static_cast<std::size_t>(span) + 1]);
    scale[static_cast<std::size_t>(step)] = fromLab(
        {from.l + t * (to.l - from.l), from.a + t * (to.a - from.a), from.b + t * (to.b - from.b)});
  }
  return scale;
}

const std::array<SurfaceRgb, kScaleSteps>& scale() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const std::array<SurfaceRgb, kScaleSteps> table = makeScale();
  return table;
}

}  // namespace

SurfaceRgb ScaleColor(int step) {
  return scale()[static_cast<std::size_t>(std::clamp(step, 0, kScaleSteps - 1))];
}

namespace {

SurfaceRgb colorIn(const std::array<SurfaceRgb, kScaleSteps>& table, double value) {
  // NaN has to leave here, since clamp would let it through and converting it to an index is
  // undefined.
  if (std::isnan(value)) return kNotANumberColor;
  const double t = std::clamp((value - kFalseTarget) / (kTrueTarget - kFalseTarget), 0.0, 1.0);
  // Adding 0.5 before truncation rounds to the nearest step: value 0.3 gives t = 0.25 and index
  // 64, and t = 1 gives 256, the last index.
  return table[static_cast<std::size_t>(t * (kScaleSteps - 1) + 0.5)];
}

}  // namespace

SurfaceRgb SurfaceColor(double value) {
  return colorIn(scale(), value);
}

void SurfaceColors(const double* values, std::size_t count, SurfaceRgb* colors) {
  // Fetched once, so the loop does not go through the static's initialisation check for each
  // value.
  const std::array<SurfaceRgb, kScaleSteps>& table = scale();
  for (std::size_t i = 0; i < count; ++i) colors[i] = colorIn(table, values[i]);
}

}  // namespace quillmere
