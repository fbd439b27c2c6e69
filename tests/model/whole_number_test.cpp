/*
 * Holds three conversions from double to tables of expected results: rounding that stays a double,
 * rounding into an int32 range, and rounding into pixel bounds. The first two run as parameterized
 * suites, where each table row is a test of its own; calls with default arguments and the pixel
 * calls loop over local arrays. The rows gather at halves, limits, infinities and NaN, where
 * rounding, clamping and the value for NaN meet.
 */
#include "model/whole_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct RoundCase {
  double value;
  double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundCase; without it a failing row would show as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << "RoundHalfEven(" << c.value << ")";
}

class RoundHalfEvenValues : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenValues, GoesToNearestAndHalvesToEven) {
  const RoundCase c = GetParam();
  const double rounded = RoundHalfEven(c.value);
  EXPECT_EQ(rounded, c.expected);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign is checked apart: -0.5 has to give -0.0.
  EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected)) << "sign of " << rounded;
}

// The two long values near 2.5 are its neighbouring doubles, one on each side of the tie.
// 0.49999999999999994 catches rounding done as floor(value + 0.5), because that sum becomes 1.0 in
// double arithmetic while 0 is expected. 4503599627370495.5 lies just below 2^52, from where on
// doubles have no fraction.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundHalfEvenValues,
    testing::Values(RoundCase{99.5, 100.0}, RoundCase{100.5, 100.0}, RoundCase{0.5, 0.0},
                    RoundCase{1.5, 2.0}, RoundCase{2.5, 2.0}, RoundCase{-0.5, -0.0},
                    RoundCase{-1.5, -2.0}, RoundCase{-2.5, -2.0}, RoundCase{34.5, 34.0},
                    RoundCase{2.4999999999999996, 2.0}, RoundCase{2.5000000000000004, 3.0},
                    RoundCase{0.49999999999999994, 0.0}, RoundCase{-7.25, -7.0},
                    RoundCase{-7.75, -8.0}, RoundCase{4503599627370495.5, 4503599627370496.0},
                    RoundCase{4503599627370497.0, 4503599627370497.0}, RoundCase{DBL_TRUE_MIN, 0.0},
                    RoundCase{-DBL_TRUE_MIN, -0.0}, RoundCase{DBL_MAX, DBL_MAX},
                    RoundCase{kInf, kInf}, RoundCase{-kInf, -kInf}));

// NaN is unequal even to itself, so it cannot be a row of a table compared with EXPECT_EQ.
TEST(RoundHalfEven, KeepsNaN) {
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
}

struct WholeCase {
  double value;
  std::int32_t lo;
  std::int32_t hi;
  std::int32_t nanValue;
  std::int32_t expected;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << "ToWholeNumber(" << c.value << ", " << c.lo << ", " << c.hi << ", " << c.nanValue << ")";
}

class ToWholeNumberValues : public testing::TestWithParam<WholeCase> {};

TEST_P(ToWholeNumberValues, RoundsThenClampsIntoTheRange) {
  const WholeCase c = GetParam();
  EXPECT_EQ(ToWholeNumber(c.value, c.lo, c.hi, c.nanValue), c.expected);
}

// 2147483647.5 rounds to 2147483648, one above kMax. Converting that to int32 is undefined in C++,
// so the limits have to apply while the value is still a double. The nanValue 9 beside -0.5 and
// -0.6 shows that it plays no part for ordinary numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, ToWholeNumberValues,
    testing::Values(
        // Inside the range: plain half-even rounding.
        WholeCase{99.5, 0, 255, 0, 100}, WholeCase{100.5, 0, 255, 0, 100},
        WholeCase{-11.34, -100, 100, 0, -11},
        // The ends of the range, reached by rounding or by clamping.
        WholeCase{254.6, 0, 255, 0, 255}, WholeCase{255.5, 0, 255, 0, 255},
        WholeCase{256.0, 0, 255, 0, 255}, WholeCase{-0.5, 0, 255, 9, 0},
        WholeCase{-0.6, 0, 255, 9, 0}, WholeCase{-300.0, -1, 57, 0, -1},
        WholeCase{1e300, -1, 57, 0, 57}, WholeCase{kInf, -1, 57, 0, 57},
        WholeCase{-kInf, -1, 57, 0, -1},
        // NaN gives the chosen value, clamped as well.
        WholeCase{kNaN, -1, 57, -1, -1}, WholeCase{kNaN, 0, 255, 255, 255},
        WholeCase{kNaN, 0, 255, 1000, 255}, WholeCase{kNaN, 10, 20, 0, 10},
        // Ranges up to the int32 limits: values next to them, beyond them, and far beyond.
        WholeCase{2147483646.5, kMin, kMax, 0, 2147483646},
        WholeCase{2147483647.4, kMin, kMax, 0, kMax}, WholeCase{2147483647.5, kMin, kMax, 0, kMax},
        WholeCase{2147483648.0, kMin, kMax, 0, kMax}, WholeCase{-2147483647.5, kMin, kMax, 0, kMin},
        WholeCase{-2147483648.5, kMin, kMax, 0, kMin}, WholeCase{-1e19, kMin, kMax, 0, kMin},
        WholeCase{DBL_MAX, kMin, kMax, 0, kMax}, WholeCase{-DBL_MAX, kMin, kMax, 0, kMin}));

TEST(ToWholeNumber, SaturatesAtTheInt32LimitsAndMapsNaNToZero) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  // The product -2000.0 * 1e306 is beyond the double range, so the call receives minus infinity.
  const Case cases[] = {
      {0.5, 0},     {1.5, 2},     {-2.5, -2},    {-2.6, -3}, {3e9, kMax},
      {-3e9, kMin}, {kInf, kMax}, {-kInf, kMin}, {kNaN, 0},  {-2000.0 * 1e306, kMin},
      {1e-300, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToWholeNumber(c.value), c.expected) << "value " << c.value;
  }
}

TEST(ToPixel, ClampsToThePixelLimitAndMapsNaNToZero) {
  struct Case {
    double value;
    int expected;
  };
  // Halves go to even here too, 40.5 to 40 and 170.5 to 170. The bounds are symmetric, so negative
  // coordinates survive: -1.0 stays -1.
  const Case cases[] = {{40.5, 40},
                        {170.5, 170},
                        {-1.0, -1},
                        {16777216.4, kPixelLimit},
                        {16777217.0, kPixelLimit},
                        {1e30, kPixelLimit},
                        {-1e30, -kPixelLimit},
                        {kInf, kPixelLimit},
                        {-kInf, -kPixelLimit},
                        {kNaN, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToPixel(c.value), c.expected) << "value " << c.value;
  }
}

}  // namespace
}  // namespace quillmere
