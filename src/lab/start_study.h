#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "lab/rule.h"
#include "lab/start.h"

namespace quillmere {

// A point of a start's error curve: the row updates so far and the largest error after them.
struct StudyPoint {
  long long steps = 0;
  double error = 0;
};

// How many points a curve keeps at most per decade of row updates.
inline constexpr int kStudyPointsPerDecade = 40;

// A start's largest error over its training, kept at a bounded number of points: the first,
// then the first at or past each of kStudyPointsPerDecade equal steps per decade of row updates
// (so a run of millions of epochs keeps a few hundred), and always the last one given.
struct StudyCurve {
  std::vector<StudyPoint> points;  // in the order given, the row updates rising
  long long next = 0;              // the row updates from which the next point is kept
  bool lastKept = true;            // whether the last point is one of the kept, or only the last

  // Takes in the error after one more run or epoch.
  void add(long long steps, double error);
};

// One rule's training of a start: how it ended and its curve.
struct RuleStudy {
  RuleSettings rule;
  StartResult result;  // as RunStart gives it: the outcome, the weights at the end, the texts
  StudyCurve curve;
};

// One start trained by every rule of kRules, in that order, from the same start values.
struct StartStudy {
  StartPlan plan;  // the plan of the start; its rule gives the rate and momentum of every rule
  std::uint64_t index = 0;
  std::array<RuleStudy, kRules.size()> rules;
};

// Trains start `index` of the plan by every rule (each with the plan's rate and momentum, where
// it uses them) up to the plan's cap, following each one's error. Nothing when `stop` becomes
// true first: it is looked at before every run or epoch.
std::optional<StartStudy> StudyStart(const StartPlan& plan, std::uint64_t index,
                                     const std::atomic<bool>* stop = nullptr);

}  // namespace quillmere
