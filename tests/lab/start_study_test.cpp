// One start trained by every rule, with a bounded curve of its error: the same ends as RunStart
// by each rule, points that stand for the whole training, and a stop or a cancel that ends it.
#include "lab/start_study.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

#include "lab/lab_options.h"
#include "lab/study_job.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

StartPlan XorPlan(long long maxRuns) {
  StartPlan plan;
  plan.cells = PresetCells(Preset::Xor);
  plan.maxRuns = maxRuns;
  plan.seed = 3;
  plan.rule.eta = 0.9;
  plan.rule.momentum = 0.4;
  return plan;
}

// Every point a follower is told, for the rule of the plan.
std::vector<StudyPoint> EveryPoint(const StartPlan& plan, std::uint64_t index) {
  std::vector<StudyPoint> all;
  const StartFollower follow = [&all](long long steps, double error) {
    all.push_back({steps, error});
  };
  EXPECT_TRUE(RunStart(plan, index, nullptr, &follow));
  return all;
}

// Whether every point of `part` is a point of `whole`, in the same order.
bool IsPartOf(const std::vector<StudyPoint>& part, const std::vector<StudyPoint>& whole) {
  std::size_t at = 0;
  for (const StudyPoint& p : part) {
    while (at < whole.size() &&
           !(whole[at].steps == p.steps && std::bit_cast<std::uint64_t>(whole[at].error) ==
                                               std::bit_cast<std::uint64_t>(p.error)))
      ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

TEST(StartStudy, EveryRuleTrainsTheStartAsRunStartDoesAndItsCurveEndsThere) {
  const StartPlan plan = XorPlan(300);
  for (std::uint64_t index : {0u, 7u}) {
    const std::optional<StartStudy> study = StudyStart(plan, index);
    ASSERT_TRUE(study);
    EXPECT_EQ(study->index, index);
    for (std::size_t r = 0; r < kRules.size(); ++r) {
      const RuleStudy& rule = study->rules[r];
      SCOPED_TRACE(std::string(kRules[r].name) + ", start " + std::to_string(index));
      EXPECT_EQ(rule.rule.rule, kRules[r].rule);
      EXPECT_EQ(rule.rule.eta, 0.9);
      EXPECT_EQ(rule.rule.momentum, 0.4);
      StartPlan ruled = plan;
      ruled.rule.rule = kRules[r].rule;
      const std::optional<StartResult> alone = RunStart(ruled, index);
      ASSERT_TRUE(alone);
      EXPECT_EQ(rule.result.outcome.units, alone->outcome.units);
      EXPECT_EQ(rule.result.outcome.steps, alone->outcome.steps);
      EXPECT_EQ(rule.result.outcome.errorText, alone->outcome.errorText);
      EXPECT_EQ(rule.result.outcome.failure, alone->outcome.failure);
      for (std::size_t p = 0; p < kParameterCount; ++p) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rule.result.final[p]),
                  std::bit_cast<std::uint64_t>(alone->final[p]));
      }
      const std::vector<StudyPoint> every = EveryPoint(ruled, index);
      ASSERT_FALSE(rule.curve.points.empty());
      EXPECT_TRUE(IsPartOf(rule.curve.points, every));
      EXPECT_EQ(rule.curve.points.front().steps, every.front().steps);
      EXPECT_EQ(rule.curve.points.back().steps, alone->outcome.steps);
      EXPECT_EQ(rule.curve.points.back().error, ReadShownNumber(alone->outcome.errorText));
    }
  }
}

TEST(StudyCurve, KeepsAFewPointsPerDecadeAndTheLast) {
  // 140,000 epochs of four row updates, the most a cap of 10,000 runs gives a rule.
  StudyCurve curve;
  constexpr long long kEpochs = 140'000;
  for (long long epoch = 1; epoch <= kEpochs; ++epoch) {
    curve.add(4 * epoch, 1.0 / double(epoch));
  }
  const std::vector<StudyPoint>& points = curve.points;
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front().steps, 4);
  EXPECT_EQ(points.back().steps, 4 * kEpochs);
  EXPECT_EQ(points.back().error, 1.0 / double(kEpochs));
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].steps, points[i - 1].steps);
  // Between 1,000 and 100,000 row updates (where four at a time are fine steps): about
  // kStudyPointsPerDecade points in each decade.
  for (long long low = 1000; low < 100'000; low *= 10) {
    long long inside = 0;
    for (const StudyPoint& p : points) inside += p.steps >= low && p.steps < 10 * low;
    EXPECT_GE(inside, kStudyPointsPerDecade - 2) << "from " << low;
    EXPECT_LE(inside, kStudyPointsPerDecade + 2) << "from " << low;
  }
  EXPECT_LT(points.size(), std::size_t(kStudyPointsPerDecade) * 7);
}

TEST(StudyCurve, RowUpdatesThatDoNotGrowKeepTwoPoints) {
  // A table none of whose rows trains: every epoch makes no row update.
  StudyCurve curve;
  for (int epoch = 0; epoch < 1000; ++epoch) curve.add(0, 0.5 + epoch * 1e-6);
  ASSERT_EQ(curve.points.size(), 2u);
  EXPECT_EQ(curve.points.back().error, 0.5 + 999 * 1e-6);
}

TEST(StartStudy, AStopOrACancelEndsItWithNothing) {
  const std::atomic<bool> stopped{true};
  EXPECT_FALSE(StudyStart(XorPlan(300), 1, &stopped));

  // Far more than the test could wait for: only the cancel ends it.
  StudyJob job(XorPlan(kMostRuns), 2);
  EXPECT_EQ(job.index(), 2u);
  job.cancel();
  EXPECT_TRUE(job.cancelled());
  EXPECT_FALSE(job.take());
  EXPECT_TRUE(job.finished());
  EXPECT_TRUE(job.problem().empty());
}

TEST(StudyJob, StudiesTheStartOnItsThreadAsStudyStartDoes) {
  const StartPlan plan = XorPlan(200);
  StudyJob job(plan, 4);
  while (!job.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::optional<StartStudy> study = job.take();
  ASSERT_TRUE(study);
  const std::optional<StartStudy> here = StudyStart(plan, 4);
  ASSERT_TRUE(here);
  for (std::size_t r = 0; r < kRules.size(); ++r) {
    EXPECT_EQ(study->rules[r].result.outcome.errorText, here->rules[r].result.outcome.errorText);
    EXPECT_EQ(study->rules[r].curve.points.size(), here->rules[r].curve.points.size());
  }
}

}  // namespace
}  // namespace quillmere
