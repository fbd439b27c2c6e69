#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/learnt.h"
#include "lab/failure_class.h"
#include "lab/rule.h"
#include "model/parameters.h"
#include "text/report.h"

namespace quillmere {

// The most runs a start may be given: the cap of every rule is counted from it without overflow.
inline constexpr long long kMostRuns = 1'000'000'000;

// What a lab run measures: the training table, how many starts from which seed, the cap on the
// runs of a start, the range of the random start values, and the rule that trains them.
struct StartPlan {
  std::array<std::string, 12> cells;  // the training table's texts, row-major: 3r + c
  std::uint64_t seed = 1;
  long long maxRuns = 10000;  // the cap, in the window's runs: kStepsPerRun row updates each
  float range = 1.0f;         // the start values lie in [-range / 2, range / 2)
  RuleSettings rule;
};

// The cap of the plan's rule in its own units: maxRuns runs, or the epochs of the same work.
long long UnitCap(const StartPlan& plan);

// The seed of start `index`'s own random source: splitmix64's output function applied twice,
// z(z(seed) + index) with z(x) the mix of x + 0x9E3779B97F4A7C15, so that neighbouring seeds and
// indices give unrelated streams.
std::uint64_t StartSeed(std::uint64_t seed, std::uint64_t index);

// The nine start values of start `index`, by Parameter: drawn in kRandomDrawOrder as Reset
// Weights draws them (each draw r x range - range / 2; range 1 gives exactly Reset Weights'
// numbers) from a source seeded with StartSeed.
std::array<double, kParameterCount> DrawStart(const StartPlan& plan, std::uint64_t index);

// What a lab run keeps of a start: a few tens of bytes, so that millions fit.
struct StartOutcome {
  std::uint64_t index = 0;
  long long units = 0;    // the run or epoch at which it was learnt, or the cap
  long long steps = 0;    // the row updates up to then
  std::string errorText;  // the last largest error as the total-error label shows it
  FailureClass failure = FailureClass::None;
  bool learnt = false;
};

// One start, trained, with what the window would show after its last run.
struct StartResult {
  StartOutcome outcome;
  std::array<double, kParameterCount> start{};  // the start values, by Parameter
  std::array<double, kParameterCount> final{};  // the weights and biases at the end, by Parameter
  ShownTexts shown;      // the texts at the end (the window's rule; the others' row errors)
  double learnRate = 0;  // the window's rate of the next run, exactly; 0 for the other rules
};

// Told after each run or epoch of a start: the row updates so far and the largest error read
// back as the next run would read it.
using StartFollower = std::function<void(long long steps, double error)>;

// Trains start `index` by the plan's rule: the window's from the state after Reset Weights (rate
// 0, every delta 0, the start values, the table's texts) by the Train command run after run; any
// other epoch after epoch from the same values. Until it is learnt or has reached the cap.
// Nothing when `stop` becomes true first: it is looked at before every run or epoch.
std::optional<StartResult> RunStart(const StartPlan& plan, std::uint64_t index,
                                    const std::atomic<bool>* stop = nullptr,
                                    const StartFollower* follow = nullptr);

// The largest error as it is shown, read back: `largest` rounded as the total-error label
// writes it, the number its text stands for.
double ShownError(float largest);

// What a report of the start itself holds, before its first run: restored in the window
// (RestoreCommand), it sets the window to exactly that start.
ReportContents StartContents(const StartPlan& plan, std::uint64_t index);

// Which start it is, in words: "XOR start 201 of seed 1, from the lab", with its range when that
// is not 1 ("XOR start 7 of seed 1, range 4, from the lab").
std::string StartName(const std::string& table, const StartPlan& plan, std::uint64_t index);

// That report as its text, as a file of --failures holds it: `#` lines first that say where it
// comes from (the table's name, the seed, the start, the range, the cap, the rule and how it
// ended), then the report.
std::string StartReport(const std::string& table, const StartPlan& plan,
                        const StartOutcome& outcome);

}  // namespace quillmere
