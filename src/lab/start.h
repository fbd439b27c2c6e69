#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lab/failure_class.h"
#include "model/parameters.h"
#include "text/report.h"

namespace quillmere {

// A start is learnt after the first run whose largest error, read back from its text as the
// next run reads it, is below this: the rule continuous training uses.
inline constexpr double kLearntBelow = 0.1;

// What a lab run measures: the training table, how many starts from which seed, the cap on the
// runs of a start, and the range of the random start values.
struct StartPlan {
  std::array<std::string, 12> cells;  // the training table's texts, row-major: 3r + c
  std::uint64_t seed = 1;
  long long maxRuns = 10000;
  float range = 1.0f;  // the start values lie in [-range / 2, range / 2)
};

// The seed of start `index`'s own random source: splitmix64's output function applied twice,
// z(z(seed) + index) with z(x) the mix of x + 0x9E3779B97F4A7C15, so that neighbouring seeds and
// indices give unrelated streams.
std::uint64_t StartSeed(std::uint64_t seed, std::uint64_t index);

// The nine start values of start `index`, by Parameter: drawn in kRandomDrawOrder as Reset
// Weights draws them (each draw r x range - range / 2; range 1 gives exactly Reset Weights'
// numbers) from a source seeded with StartSeed.
std::array<double, kParameterCount> DrawStart(const StartPlan& plan, std::uint64_t index);

// One start, trained.
struct StartResult {
  std::uint64_t index = 0;
  std::array<double, kParameterCount> start{};  // the start values, by Parameter
  bool learnt = false;
  long long runs = 0;  // the run at which it was learnt, or the cap
  FailureClass failure = FailureClass::None;
  // What the window shows after the last run.
  std::array<double, kParameterCount> final{};  // the weights and biases, by Parameter
  ShownTexts shown;
  double learnRate = 0;  // the rate of the next run, exactly
};

// Trains start `index` from the state after Reset Weights (rate 0, every delta 0, the start
// values, the table's texts) by the Train command, run after run, until it is learnt or has had
// plan.maxRuns runs. Nothing when `stop` becomes true first: it is looked at before every run.
std::optional<StartResult> RunStart(const StartPlan& plan, std::uint64_t index,
                                    const std::atomic<bool>* stop = nullptr);

// What a report of the start itself holds, before its first run: restored in the window
// (RestoreCommand), it sets the window to exactly that start.
ReportContents StartContents(const StartPlan& plan, const StartResult& result);

// That report as its text, as a file of --failures holds it.
std::string StartReport(const StartPlan& plan, const StartResult& result);

}  // namespace quillmere
