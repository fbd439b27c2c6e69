#include "ui/desktop/refresh_interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quillmere {
namespace {

TEST(RefreshInterval, TakesTheScreensRateFromOneToAThousandHertzAndSixtyOtherwise) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double rate;
    double ms;
  };
  const std::vector<Case> cases{
      {60, 1000.0 / 60},
      {144, 1000.0 / 144},
      {1, 1000},
      {1000, 1},
      {0, 1000.0 / 60},
      {0.5, 1000.0 / 60},
      {1000.5, 1000.0 / 60},
      {-60, 1000.0 / 60},
      {kNaN, 1000.0 / 60},
      {kInf, 1000.0 / 60},
  };
  for (const Case& c : cases) EXPECT_EQ(RefreshIntervalMs(c.rate), c.ms) << c.rate << " Hz";
  EXPECT_EQ(RefreshIntervalMs(static_cast<const QScreen*>(nullptr)), 1000.0 / 60);
}

TEST(RefreshInterval, AViewLooksOncePerFrameAtMostItsOwnRateInWholeMilliseconds) {
  struct Case {
    double rate;
    int ms;
  };
  // A screen that reports half a hertz is no screen: the view still looks 60 times a second.
  const std::vector<Case> cases{{60, 17}, {144, 17}, {30, 34}, {1, 1000}, {0.5, 17}, {0, 17}};
  for (const Case& c : cases) EXPECT_EQ(FrameIntervalMs(c.rate, 60), c.ms) << c.rate << " Hz";
}

}  // namespace
}  // namespace quillmere
