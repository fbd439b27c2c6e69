/*
 * Draws the start values of one numbered start, trains it with the window's Train command and
 * records how it ended. The seed and the index alone fix the random source, so a start can be
 * repeated without the ones before it. Each run goes through the panel's texts, and the error is
 * read back from the text shown. Over the last tenth of the runs the lowest and highest error are
 * followed, for ClassifyFailure to judge a start that was not learnt.
 */
#include "lab/start.h"

#include <algorithm>

#include "commands/commands.h"
#include "commands/session.h"
#include "lab/lab_panel.h"
#include "model/random_source.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// Each step can be undone (xor-shifts, odd multipliers), so different inputs give different
// outputs: under one seed, no two indices share a start seed.
std::uint64_t Mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::array<double, kParameterCount> ParametersOf(const Network& net) {
  std::array<double, kParameterCount> values{};
  for (const ParameterInfo& p : kParameters) values[Index(p.id)] = ValueOf(net, p.id);
  return values;
}

}  // namespace

std::uint64_t StartSeed(std::uint64_t seed, std::uint64_t index) {
  return Mix(Mix(seed) + index);
}

std::array<double, kParameterCount> DrawStart(const StartPlan& plan, std::uint64_t index) {
  RandomSource random(StartSeed(plan.seed, index));
  const double half = 0.5 * static_cast<double>(plan.range);
  std::array<double, kParameterCount> values{};
  // The order of the draws decides which parameter gets which number, so another order changes
  // every start. With range 4, a draw of 0.25 gives 1 - 2 = -1.
  for (Parameter p : kRandomDrawOrder) values[Index(p)] = RandomWeight(random, plan.range) - half;
  return values;
}

std::optional<StartResult> RunStart(const StartPlan& plan, std::uint64_t index,
                                    const std::atomic<bool>* stop) {
  StartResult result;
  result.index = index;
  result.start = DrawStart(plan, index);

  Session s;
  for (const ParameterInfo& p : kParameters) ValueOf(s.net, p.id) = result.start[Index(p.id)];
  LabPanel panel(plan.cells);

  CapState cap;
  for (int row = 0; row < 4; ++row) {
    const auto input1 = ReadStrictNumber(plan.cells[static_cast<std::size_t>(3 * row)]);
    const auto input2 = ReadStrictNumber(plan.cells[static_cast<std::size_t>(3 * row + 1)]);
    // Row 2 reads cells 6 and 7. A row with an input that is not a strict number keeps its initial
    // rowInputs.
    if (input1 && input2) cap.rowInputs[static_cast<std::size_t>(row)] = {*input1, *input2};
  }
  const long long maxRuns = std::max(1LL, plan.maxRuns);
  // A cap of 10000 gives 9000, a cap of 5 gives 4, and a cap of 1 gives 0.
  const long long tenthFrom = maxRuns - std::max(1LL, maxRuns / 10);

  double error = 0;
  for (long long run = 1; run <= maxRuns; ++run) {
    // A stopped start gives no result at all, so half-trained figures never reach the caller.
    if (stop && stop->load(std::memory_order_relaxed)) return std::nullopt;
    TrainCommand(s, panel.sheet(), panel);
    error = ReadShownNumber(panel.sheet().TotalError());
    result.runs = run;
    if (error < kLearntBelow) {
      result.learnt = true;
      break;
    }
    // The first run of the window sets all three values. With a cap of 1 there is no run 0, so run
    // 1 does it.
    if (run == tenthFrom || (tenthFrom == 0 && run == 1)) {
      cap.tenthBefore = cap.lowest = cap.highest = error;
    } else if (run > tenthFrom) {
      cap.lowest = std::min(cap.lowest, error);
      cap.highest = std::max(cap.highest, error);
      // A NaN compares false both ways: keep it in sight of the rules.
      if (error != error) cap.lowest = cap.highest = error;
    }
  }

  if (!result.learnt) {
    cap.net = s.net;
    cap.last = error;
    result.failure = ClassifyFailure(cap);
  }
  result.final = ParametersOf(s.net);
  result.shown.cells = panel.cells();
  result.shown.rowErrors = panel.rowErrors();
  result.shown.totalError = panel.sheet().TotalError();
  result.shown.learnRate = panel.learnRateText();
  result.learnRate = s.LearnRate;
  return result;
}

// Of the result only its start values are used; what training made of them stays out.
ReportContents StartContents(const StartPlan& plan, const StartResult& result) {
  ReportContents contents;
  contents.parameters = result.start;
  contents.shown.cells = plan.cells;
  contents.shown.totalError = "lblTotError";
  contents.shown.learnRate = "lblLearnRate";
  contents.learnRate = 0;  // the first run trains at rate 4
  return contents;
}

std::string StartReport(const StartPlan& plan, const StartResult& result) {
  return NetworkReport(StartContents(plan, result));
}

}  // namespace quillmere
