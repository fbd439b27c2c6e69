#include "lab/start_study.h"

#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

// The ratio of two kept points' row updates, 10^(1 / kStudyPointsPerDecade).
const double kPointRatio = std::pow(10.0, 1.0 / kStudyPointsPerDecade);

}  // namespace

void StudyCurve::add(long long steps, double error) {
  if (lastKept) {
    points.push_back({steps, error});
  } else {
    points.back() = {steps, error};  // the last point only stood for the latest
  }
  lastKept = steps >= next;
  if (lastKept) {
    next = std::max(steps + 1, static_cast<long long>(std::ceil(double(steps) * kPointRatio)));
  }
}

std::optional<StartStudy> StudyStart(const StartPlan& plan, std::uint64_t index,
                                     const std::atomic<bool>* stop) {
  StartStudy study;
  study.plan = plan;
  study.index = index;
  for (std::size_t r = 0; r < kRules.size(); ++r) {
    RuleStudy& rule = study.rules[r];
    StartPlan ruled = plan;
    ruled.rule.rule = kRules[r].rule;
    rule.rule = ruled.rule;
    const StartFollower follow = [&rule](long long steps, double error) {
      rule.curve.add(steps, error);
    };
    std::optional<StartResult> result = RunStart(ruled, index, stop, &follow);
    if (!result) return std::nullopt;
    rule.result = std::move(*result);
  }
  return study;
}

}  // namespace quillmere
