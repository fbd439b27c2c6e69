#pragma once

// The error curve's axes: where a run or an error lies on the plot, and the ticks with their
// numbers. Plain arithmetic, so that the window draws what the tests check.

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

// One tick of an axis: where it stands and what it says.
struct AxisTick {
  double value = 0;
  std::string label;
};

// Ticks from lo to hi, both included where they fall on a step: steps of 1, 2 or 5 times a
// power of ten, chosen so that there are at most `most` of them (at least two).
std::vector<AxisTick> LinearTicks(double lo, double hi, int most);

// Whole run numbers for a run axis from `first` to `last`: as LinearTicks, never a fraction of a
// run, written with a comma between thousands ("10,000").
std::vector<AxisTick> RunTicks(std::int64_t first, std::int64_t last, int most);

// The error axis: linear from 0, or logarithmic over whole decades.
struct ErrorScale {
  bool logarithmic = false;
  double lo = 0, hi = 1;  // the errors at the bottom and the top

  // An axis that shows errors up to `highest` (a finite number, or nothing yet): linear from 0
  // to a step at or above it (at least 0.2); logarithmic from 0.0001, the smallest error the
  // four decimals show, to the decade at or above it (at least 10).
  static ErrorScale For(double highest, bool logarithmic);

  // Where `error` lies, 0 at the bottom and 1 at the top; outside [0, 1] when it lies beyond the
  // axis, and errors at or below 0 on a logarithmic axis at its bottom.
  double fraction(double error) const;

  // The axis's ticks: LinearTicks, or every decade with its number ("0.001", "10").
  std::vector<AxisTick> ticks(int most) const;
};

// A run number with a comma between thousands.
std::string RunNumberText(std::int64_t run);

}  // namespace quillmere
