/*
 * Turns the range of an axis into round tick positions with labels, and places an error between
 * the axis's ends. Linear and run ticks both take their step from one helper that rounds up to 1,
 * 2 or 5 times a power of ten. An ErrorScale is built first by For, which fixes its limits;
 * fraction and ticks then read those limits, so points and ticks share one scale.
 */
#include "learning/curve_axes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "text/number_text.h"

namespace quillmere {
namespace {

constexpr double kSmallestShownError = 1e-4;

// The step of 1, 2 or 5 times a power of ten that splits `range` into at most `most` - 1 parts.
double niceStep(double range, int most) {
  // One tick more than parts: range 10 with most 6 gives 5 parts, a rough step of 2 and the step
  // 2. The range must be above 0, which the callers ensure, as its logarithm is taken.
  const int parts = std::max(1, most - 1);
  const double rough = range / parts;
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (;;) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (m * power >= rough * (1 - 1e-12)) return m * power;
    }
    power *= 10;
  }
}

// A tick's number without trailing zeros: "0", "0.5", "1.25", "0.0001".
std::string tickText(double value, double step) {
  // Enough decimals for the step: 0.5 needs 1, 0.05 needs 2, and steps of 1 or more need 0, so the
  // zeros of "100" are never stripped.
  int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12);
  std::string text = FormatPattern(value, decimals);
  while (decimals > 0 && !text.empty() && text.back() == '0') {
    text.pop_back();
    --decimals;
  }
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A leading zero before a bare point: ".5" -> "0.5", "-.5" -> "-0.5".
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  if (!digits.empty() && digits.front() == '.') {
    std::string fixed(negative ? "-0" : "0");
    fixed.append(digits);
    text.swap(fixed);
  }
  if (text.empty()) text = "0";
  return text;
}

}  // namespace

std::vector<AxisTick> LinearTicks(double lo, double hi, int most) {
  std::vector<AxisTick> ticks;
  // Written as a negation so that a NaN limit also ends here, with no ticks.
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  const double step = niceStep(hi - lo, std::max(2, most));
  // Ticks are whole multiples of the step, not a running sum, so rounding errors don't build up;
  // the 1e-9 keeps a tick that falls on either end.
  const double start = std::ceil(lo / step - 1e-9);
  for (double k = start; k * step <= hi + step * 1e-9; k += 1) {
    const double value = k * step;
    ticks.push_back({value, tickText(value, step)});
  }
  return ticks;
}

std::string RunNumberText(std::int64_t run) {
  const std::string digits = std::to_string(run < 0 ? -run : run);
  std::string out = run < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::vector<AxisTick> RunTicks(std::int64_t first, std::int64_t last, int most) {
  std::vector<AxisTick> ticks;
  if (last <= first) {
    ticks.push_back({static_cast<double>(first), RunNumberText(first)});
    return ticks;
  }
  const double step = std::max(1.0, niceStep(static_cast<double>(last - first), std::max(2, most)));
  const auto whole = static_cast<std::int64_t>(std::llround(step));
  // Rounds first up to a multiple of the step: runs 1 to 10000 with most 6 give step 2000 and
  // ticks from 2,000 to 10,000.
  for (std::int64_t run = (first + whole - 1) / whole * whole; run <= last; run += whole) {
    ticks.push_back({static_cast<double>(run), RunNumberText(run)});
  }
  return ticks;
}

ErrorScale ErrorScale::For(double highest, bool logarithmic) {
  const double top = std::isfinite(highest) ? highest : 0.0;
  if (logarithmic) {
    const double decade = std::pow(10.0, std::ceil(std::log10(std::max(top, 10.0))));
    return {true, kSmallestShownError, decade};
  }
  double hi = std::max(top, 0.2);
  const double step = niceStep(hi, 6);
  // For a highest error of 0.73 the step is 0.2 and the top becomes 0.8.
  hi = std::ceil(hi / step - 1e-9) * step;
  return {false, 0.0, hi};
}

double ErrorScale::fraction(double error) const {
  if (logarithmic) {
    // Raising the error to lo keeps the logarithm defined for 0 and below. On an axis from 0.0001
    // to 10, an error of 0.01 lies at 2/5 = 0.4.
    const double e = std::max(error, lo);
    return std::log10(e / lo) / std::log10(hi / lo);
  }
  return (error - lo) / (hi - lo);
}

std::vector<AxisTick> ErrorScale::ticks(int most) const {
  if (!logarithmic) return LinearTicks(lo, hi, most);
  std::vector<AxisTick> result;
  const int from = static_cast<int>(std::lround(std::log10(lo)));
  const int to = static_cast<int>(std::lround(std::log10(hi)));
  // Decades between ticks, rounded up: exponents -4 to 1 with most 3 give 2, so 0.0001, 0.01 and 1
  // are labelled and 10 is not.
  const int every = std::max(1, (to - from + most - 1) / std::max(1, most));
  for (int p = from; p <= to; p += every) {
    const double value = std::pow(10.0, p);
    result.push_back({value, tickText(value, value)});
  }
  return result;
}

}  // namespace quillmere
