/*
 * Turns refresh rates into frame times, with one range check that the other functions go through.
 */
#include "ui/desktop/refresh_interval.h"

#include <QScreen>
#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

constexpr double kUnknownRefreshRate = 60.0;

}  // namespace

double RefreshIntervalMs(double rate) {
  // Not a number fails both comparisons and so falls back too.
  return 1000.0 / (rate >= 1.0 && rate <= 1000.0 ? rate : kUnknownRefreshRate);
}

double RefreshIntervalMs(const QScreen* screen) {
  return RefreshIntervalMs(screen != nullptr ? screen->refreshRate() : 0.0);
}

int FrameIntervalMs(double rate, double mostPerSecond) {
  // Rounded up to exceed neither rate: 60 Hz with at most 30 a second gives ceil(33.33) = 34.
  return static_cast<int>(std::ceil(std::max(RefreshIntervalMs(rate), 1000.0 / mostPerSecond)));
}

}  // namespace quillmere
