#include "drawing/surface_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quillmere {
namespace {

int red(SurfaceRgb c) {
  return (c >> 16) & 0xff;
}
int green(SurfaceRgb c) {
  return (c >> 8) & 0xff;
}
int blue(SurfaceRgb c) {
  return c & 0xff;
}

// CIE L*a*b* of an sRGB colour, worked out here again (D65 white).
std::array<double, 3> lab(SurfaceRgb c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(red(c)), g = linear(green(c)), b = linear(blue(c));
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

TEST(SurfaceColor, RunsFromTheFalseTargetsBlueToTheTrueTargetsRedAndClampsBeyond) {
  EXPECT_EQ(SurfaceColor(0.1), 0xff2166acu);  // RdBu's darkest blue of nine classes
  EXPECT_EQ(SurfaceColor(0.9), 0xffb2182bu);  // and its darkest red
  EXPECT_EQ(SurfaceColor(0.5), 0xfff7f7f7u);  // the neutral middle
  EXPECT_EQ(SurfaceColor(0.0), SurfaceColor(0.1));
  EXPECT_EQ(SurfaceColor(-1e300), SurfaceColor(0.1));
  EXPECT_EQ(SurfaceColor(1.0), SurfaceColor(0.9));
  EXPECT_EQ(SurfaceColor(std::numeric_limits<double>::infinity()), SurfaceColor(0.9));
  EXPECT_EQ(SurfaceColor(std::numeric_limits<double>::quiet_NaN()), kNotANumberColor);
  EXPECT_EQ(SurfaceColor(0.3), ScaleColor(64));
  EXPECT_EQ(ScaleColor(-5), ScaleColor(0));
  EXPECT_EQ(ScaleColor(9999), ScaleColor(kScaleSteps - 1));
}

// Blue wins below 0.5 and red above, at every step: the side of 0.5 reads from the colour.
TEST(SurfaceColor, TellsTheTwoSidesOfOneHalfApartByBlueAgainstRed) {
  const int middle = (kScaleSteps - 1) / 2;
  for (int step = 0; step < kScaleSteps; ++step) {
    const SurfaceRgb c = ScaleColor(step);
    if (step < middle) {
      EXPECT_GT(blue(c), red(c)) << step;
    }
    if (step > middle) {
      EXPECT_GT(red(c), blue(c)) << step;
    }
  }
  const SurfaceRgb white = ScaleColor(middle);
  EXPECT_EQ(red(white), blue(white));
}

// Perceptually even: lightness rises to the middle and falls after it without a step back, and
// neighbouring steps lie about equally far apart in L*a*b* within each class.
TEST(SurfaceColor, StepsAreEvenInLightnessAndInPerceivedDistance) {
  const int middle = (kScaleSteps - 1) / 2;
  std::vector<double> distances;
  for (int step = 1; step < kScaleSteps; ++step) {
    const auto a = lab(ScaleColor(step - 1));
    const auto b = lab(ScaleColor(step));
    if (step <= middle) {
      EXPECT_GE(b[0], a[0] - 0.6) << step;  // rounding to 8 bits aside
    }
    if (step > middle) {
      EXPECT_LE(b[0], a[0] + 0.6) << step;
    }
    distances.push_back(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
  }
  const double longest = *std::max_element(distances.begin(), distances.end());
  EXPECT_LT(longest, 3.0);  // no visible jump anywhere: a step is below about one JND of 2.3
  const double l0 = lab(ScaleColor(0))[0];
  const double lMid = lab(ScaleColor(middle))[0];
  const double lEnd = lab(ScaleColor(kScaleSteps - 1))[0];
  EXPECT_GT(lMid - l0, 40);
  EXPECT_GT(lMid - lEnd, 40);
}

}  // namespace
}  // namespace quillmere
