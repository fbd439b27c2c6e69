/*
 * Checks where the axes of the learning curve put their ticks and how an error becomes a height.
 * Tick functions take a range and the most ticks allowed, and the tests compare only the labels
 * they return. ErrorScale::For picks the ends from the highest error, linear or logarithmic;
 * fraction and ticks then work within those ends.
 */
#include "learning/curve_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere {
namespace {

std::vector<std::string> labels(const std::vector<AxisTick>& ticks) {
  std::vector<std::string> out;
  for (const AxisTick& t : ticks) out.push_back(t.label);
  return out;
}

struct TickCase {
  double lo, hi;
  int most;
  std::vector<std::string> expected;
};

// A case prints as its axis, so the test's name stays the same from build to build.
void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.lo << " to " << c.hi << ", at most " << c.most;
}

class LinearAxis : public testing::TestWithParam<TickCase> {};

// The finest step that fits the limit is expected. From 0 to 1.8 with at most 6 ticks, 0.2 would
// need ten, so the step is 0.5 and the last tick is 1.5, short of the end.
TEST_P(LinearAxis, StepsOfOneTwoOrFiveWithTheirNumbers) {
  const TickCase& c = GetParam();
  EXPECT_EQ(labels(LinearTicks(c.lo, c.hi, c.most)), c.expected);
}

// Ticks are multiples of the step, not offsets from the low end: 0.05 to 0.35 starts at 0.1. An
// axis of no length gets no ticks.
INSTANTIATE_TEST_SUITE_P(Cases, LinearAxis,
                         testing::Values(TickCase{0, 1, 6, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
                                         TickCase{0, 1.8, 6, {"0", "0.5", "1", "1.5"}},
                                         TickCase{0, 0.2, 5, {"0", "0.05", "0.1", "0.15", "0.2"}},
                                         TickCase{0.05, 0.35, 4, {"0.1", "0.2", "0.3"}},
                                         TickCase{0, 400, 5, {"0", "100", "200", "300", "400"}},
                                         TickCase{-1, 1, 3, {"-1", "0", "1"}},
                                         TickCase{1, 1, 5, {}}));

TEST(RunAxis, WholeRunsWithThousandsSeparated) {
  EXPECT_EQ(labels(RunTicks(1, 400, 5)), (std::vector<std::string>{"100", "200", "300", "400"}));
  EXPECT_EQ(labels(RunTicks(1, 10000, 3)), (std::vector<std::string>{"5,000", "10,000"}));
  EXPECT_EQ(labels(RunTicks(1, 3, 10)), (std::vector<std::string>{"1", "2", "3"}));  // no half runs
  // Unlike LinearTicks, a range of a single run still gets its tick.
  EXPECT_EQ(labels(RunTicks(7, 7, 5)), (std::vector<std::string>{"7"}));
  EXPECT_EQ(RunNumberText(1234567), "1,234,567");
  EXPECT_EQ(RunNumberText(999), "999");
}

TEST(ErrorAxis, LinearFromZeroToAStepAboveTheHighestError) {
  const ErrorScale s = ErrorScale::For(1.37, false);
  EXPECT_DOUBLE_EQ(s.lo, 0);
  EXPECT_GE(s.hi, 1.37);
  EXPECT_LE(s.hi, 1.6);
  EXPECT_DOUBLE_EQ(s.fraction(0), 0);
  EXPECT_DOUBLE_EQ(s.fraction(s.hi), 1);
  EXPECT_DOUBLE_EQ(s.fraction(s.hi / 2), 0.5);
  // Nothing measured, or nothing finite: a small axis still shows the 0.1 line.
  EXPECT_DOUBLE_EQ(ErrorScale::For(NAN, false).hi, 0.2);
  EXPECT_DOUBLE_EQ(ErrorScale::For(0.0, false).hi, 0.2);
}

TEST(ErrorAxis, LogarithmicOverWholeDecadesFromTheSmallestShownError) {
  const ErrorScale s = ErrorScale::For(1.8, true);
  EXPECT_DOUBLE_EQ(s.lo, 1e-4);
  EXPECT_DOUBLE_EQ(s.hi, 10);
  EXPECT_NEAR(s.fraction(0.1), 0.6, 1e-12);  // three of five decades up
  EXPECT_DOUBLE_EQ(s.fraction(0), 0);        // .0000 sits on the bottom
  // Zero has no logarithm, so it must be held at the bottom, together with the lowest error on the
  // scale.
  EXPECT_DOUBLE_EQ(s.fraction(1e-4), 0);
  EXPECT_DOUBLE_EQ(ErrorScale::For(250, true).hi, 1000);
  EXPECT_EQ(labels(s.ticks(10)),
            (std::vector<std::string>{"0.0001", "0.001", "0.01", "0.1", "1", "10"}));
  // Six decade marks do not fit in three, so every second one is kept, counted from the bottom;
  // the top, 10, goes without a label.
  EXPECT_EQ(labels(s.ticks(3)), (std::vector<std::string>{"0.0001", "0.01", "1"}));
}

}  // namespace
}  // namespace quillmere
