// A start of the lab: drawn as Reset Weights draws, trained by the Train command exactly as the
// window trains it, learnt at the first run whose shown error reads back below 0.1.
#include "lab/start.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <set>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "commands/ranking.h"
#include "commands/session.h"
#include "fixtures/network_fixtures.h"
#include "lab/lab_options.h"
#include "lab/rule.h"
#include "model/random_source.h"
#include "text/number_text.h"
#include "text/report.h"

namespace quillmere {
namespace {

using fixtures::NetworkBits;

StartPlan XorPlan(long long maxRuns) {
  StartPlan plan;
  plan.cells = PresetCells(Preset::Xor);
  plan.maxRuns = maxRuns;
  return plan;
}

std::array<std::uint64_t, kParameterCount> Bits(const std::array<double, kParameterCount>& v) {
  std::array<std::uint64_t, kParameterCount> bits{};
  for (std::size_t i = 0; i < v.size(); ++i) bits[i] = std::bit_cast<std::uint64_t>(v[i]);
  return bits;
}

// The same start trained the way the other tests train the window: Reset Weights' state on the
// strings panel, then the Train command until the shown error reads below 0.1 or the cap.
struct Replay {
  PlainPanel panel;
  Session session;
  std::vector<double> errors;  // read back after each run
};

Replay ReplayStart(const StartPlan& plan, const std::array<double, kParameterCount>& start) {
  Replay r;
  for (int i = 0; i < 12; ++i) r.panel.sheet().SetCell(std::size_t(i), plan.cells[std::size_t(i)]);
  r.session.net = fixtures::makeNetwork(start);
  for (long long run = 0; run < plan.maxRuns; ++run) {
    TrainCommand(r.session, r.panel.sheet(), r.panel);
    r.errors.push_back(ReadShownNumber(r.panel.sheet().TotalError()));
    if (r.errors.back() < kLearntLimit) break;
  }
  return r;
}

TEST(LabStart, DrawsAsResetWeightsFromItsOwnSeed) {
  StartPlan plan = XorPlan(10);
  plan.seed = 7;
  for (std::uint64_t index : {0u, 1u, 999u}) {
    Network net;
    RandomSource random(StartSeed(plan.seed, index));
    RandomizeWeights(net, random);
    std::array<double, kParameterCount> expected{};
    for (const ParameterInfo& p : kParameters) expected[Index(p.id)] = ValueOf(net, p.id);
    EXPECT_EQ(Bits(DrawStart(plan, index)), Bits(expected)) << "start " << index;
  }
}

TEST(LabStart, RangeScalesTheDraws) {
  StartPlan one = XorPlan(10);
  StartPlan four = one;
  four.range = 4.0f;
  for (std::uint64_t index = 0; index < 50; ++index) {
    const auto a = DrawStart(one, index);
    const auto b = DrawStart(four, index);
    for (std::size_t i = 0; i < kParameterCount; ++i) {
      EXPECT_GE(a[i], -0.5);
      EXPECT_LT(a[i], 0.5);
      EXPECT_EQ(b[i], 4 * a[i]);  // every draw is a multiple of 2^-24, so this is exact
    }
  }
}

TEST(LabStart, EveryStartAndSeedHasItsOwnStream) {
  std::set<std::uint64_t> seeds;
  std::set<double> firstDraws;
  for (std::uint64_t seed : {0u, 1u, 2u}) {
    for (std::uint64_t index = 0; index < 100; ++index) {
      seeds.insert(StartSeed(seed, index));
      StartPlan plan = XorPlan(1);
      plan.seed = seed;
      firstDraws.insert(DrawStart(plan, index)[0]);
    }
  }
  EXPECT_EQ(seeds.size(), 300u);
  EXPECT_GT(firstDraws.size(), 290u);  // 24-bit draws: a rare repeat is allowed
}

TEST(LabStart, TrainsAsTheWindowsTrainCommandDoes) {
  // A cap of 250 runs: XOR's starts learn after 200 to 500 runs, so some of these learn within
  // it and the others are cut off.
  const StartPlan plan = XorPlan(250);
  int learnt = 0;
  for (std::uint64_t index = 0; index < 12; ++index) {
    const auto result = RunStart(plan, index);
    ASSERT_TRUE(result);
    const Replay r = ReplayStart(plan, result->start);
    SCOPED_TRACE(index);
    EXPECT_EQ(result->outcome.units, static_cast<long long>(r.errors.size()));
    EXPECT_EQ(result->outcome.steps, result->outcome.units * kStepsPerRun);
    EXPECT_EQ(result->outcome.learnt, r.errors.back() < kLearntLimit);
    EXPECT_EQ(result->outcome.errorText, r.panel.sheet().TotalError());
    EXPECT_EQ(result->shown.totalError, r.panel.sheet().TotalError());
    EXPECT_EQ(result->shown.learnRate, r.panel.sheet().LearnRate());
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(result->shown.rowErrors[std::size_t(row)],
                r.panel.sheet().RowError(std::size_t(row)));
    }
    std::array<double, kParameterCount> final{};
    for (const ParameterInfo& p : kParameters) final[Index(p.id)] = ValueOf(r.session.net, p.id);
    EXPECT_EQ(Bits(result->final), Bits(final));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result->learnRate),
              std::bit_cast<std::uint64_t>(r.session.LearnRate));
    // Learnt at the first run below 0.1, not later: every earlier run read 0.1 or more.
    for (std::size_t run = 0; run + 1 < r.errors.size(); ++run) EXPECT_GE(r.errors[run], 0.1);
    EXPECT_EQ(result->outcome.failure == FailureClass::None, result->outcome.learnt);
    learnt += result->outcome.learnt;
  }
  EXPECT_GT(learnt, 0);
  EXPECT_LT(learnt, 12);
}

TEST(LabStart, ANaNErrorIsNeverLearnt) {
  // A target of 1e300 blows the network up at once; "NaN" reads back as NaN, never below 0.1.
  StartPlan plan = XorPlan(20);
  plan.cells[2] = "1e300";
  const auto result = RunStart(plan, 0);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->outcome.learnt);
  EXPECT_EQ(result->outcome.units, 20);
  EXPECT_EQ(result->outcome.failure, FailureClass::BlownUp);
}

TEST(LabStart, StopsBeforeItsNextRun) {
  const std::atomic<bool> stop{true};
  EXPECT_FALSE(RunStart(XorPlan(100), 0, &stop));
}

TEST(LabStart, ItsReportReadsBackAsTheStartAndSaysWhereItComesFrom) {
  StartPlan plan = XorPlan(5);
  plan.cells[4] = " 1";  // a cell as typed, with its space, stays exactly so
  plan.seed = 9;
  const auto result = RunStart(plan, 3);
  ASSERT_TRUE(result);
  const std::string report = StartReport("XOR", plan, result->outcome);
  EXPECT_EQ(report.rfind("# XOR start 3 of seed 9, from the lab\n"
                         "# range 1, cap 5 runs, rule window\n"
                         "# not learnt (",
                         0),
            0u)
      << report;
  EXPECT_NE(report.find(") after 5 runs, 280 row updates; largest error " +
                        result->outcome.errorText + "\n"),
            std::string::npos)
      << report;
  const ReportReading reading = ReadReport(report);
  ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error);
  EXPECT_EQ(Bits(reading.contents->parameters), Bits(result->start));
  EXPECT_EQ(reading.contents->shown.cells, plan.cells);
  EXPECT_EQ(reading.contents->learnRate, 0.0);
}

TEST(LabStart, ARowThatIsNotANumberGetsNoStepsAndTheFollowerSeesEveryRun) {
  // Row 1's target is a word: whenever row 1 ranks among the two worst, its burst is not given.
  StartPlan plan = XorPlan(30);
  plan.cells[5] = "one";
  std::vector<long long> steps;
  const StartFollower follow = [&](long long s, double) { steps.push_back(s); };
  const auto result = RunStart(plan, 0, nullptr, &follow);
  ASSERT_TRUE(result);
  ASSERT_EQ(steps.size(), std::size_t(result->outcome.units));
  EXPECT_EQ(steps.back(), result->outcome.steps);
  PlainPanel panel;
  for (int i = 0; i < 12; ++i) panel.sheet().SetCell(std::size_t(i), plan.cells[std::size_t(i)]);
  Session session;
  session.net = fixtures::makeNetwork(result->start);
  long long expected = 0;
  for (std::size_t run = 0; run < steps.size(); ++run) {
    TrainCommand(session, panel.sheet(), panel);
    for (int rank = 4; rank >= 3; --rank) {
      if (RowOfRankingEntry(panel.sheet().RankingEntry(std::size_t(rank - 1))) != 1) {
        expected += 8 * rank;
      }
    }
    ASSERT_EQ(steps[run], expected) << run;
  }
  EXPECT_LT(result->outcome.steps, result->outcome.units * kStepsPerRun);
}

TEST(LabStart, TheShownErrorIsTheTotalErrorsTextReadBack) {
  // Every rule but the window's judges its error by number; it must agree with the text the
  // window would write and read back, ties and the edge of learnt included.
  std::vector<float> values{0.0f,     0.09995f, 0.099949f, 0.09996f, 0.1f,
                            0.10005f, 0.00005f, 0.00015f,  0.00025f, 1.05f,
                            12.5f,    1e-8f,    123456.7f, 3.4e38f,  16777217.0f};
  RandomSource random(5);
  for (int i = 0; i < 20000; ++i) values.push_back(random.Next() * 2.0f);
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(random.Next(), int(i % 80) - 40));
  for (float v :
       {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    values.push_back(v);
  }
  for (float v : values) {
    const double text = ReadShownNumber(FormatError(v));
    const double number = ShownError(v);
    if (std::isnan(text)) {
      EXPECT_TRUE(std::isnan(number)) << v;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(number), std::bit_cast<std::uint64_t>(text))
          << std::hexfloat << v << " " << FormatError(v);
    }
  }
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// The same start trained by hand with the rule's own trainer, judged as the Test command
// measures the network after each epoch.
std::vector<double> ReplayEpochs(const StartPlan& plan, std::uint64_t index, long long epochs) {
  const auto trainer = MakeEpochTrainer(plan.rule, plan.cells, DrawStart(plan, index));
  std::vector<double> errors;
  for (long long epoch = 0; epoch < epochs; ++epoch) {
    trainer->TrainEpoch();
    Network net = trainer->Net();
    errors.push_back(ShownError(MeasureRows(net, TestTargets(plan.cells)).largest));
    if (errors.back() < kLearntLimit) break;
  }
  return errors;
}

TEST(LabStart, EveryRuleIsJudgedAfterEachEpochAsTheTestCommandMeasures) {
  for (const RuleInfo& rule : kRules) {
    if (rule.rule == Rule::Window) continue;
    SCOPED_TRACE(std::string(rule.name));
    StartPlan plan = XorPlan(400);  // 5600 epochs: some starts learn, some do not
    plan.rule = {rule.rule, 0.7, rule.usesMomentum ? 0.5 : 0.0};
    int learnt = 0;
    for (std::uint64_t index = 0; index < 6; ++index) {
      std::vector<double> followed;
      const StartFollower follow = [&](long long, double error) { followed.push_back(error); };
      const auto result = RunStart(plan, index, nullptr, &follow);
      ASSERT_TRUE(result);
      const std::vector<double> replayed = ReplayEpochs(plan, index, UnitCap(plan));
      EXPECT_EQ(followed, replayed) << index;
      EXPECT_EQ(result->outcome.units, static_cast<long long>(replayed.size()));
      EXPECT_EQ(result->outcome.learnt, replayed.back() < kLearntLimit);
      EXPECT_EQ(result->outcome.steps, result->outcome.units * 4);
      EXPECT_EQ(result->outcome.errorText, result->shown.totalError);
      EXPECT_EQ(ReadShownNumber(result->outcome.errorText), replayed.back());
      EXPECT_EQ(result->outcome.failure == FailureClass::None, result->outcome.learnt);
      learnt += result->outcome.learnt;
    }
    EXPECT_GT(learnt, 0);
  }
}

TEST(LabStart, TheCapIsTheSameWorkForEveryRuleInRowUpdates) {
  // A table no rule learns, a target of 5 that no sigmoid reaches, and a word in row 2's target,
  // which every rule skips.
  StartPlan plan = XorPlan(3);
  plan.cells[2] = "5";
  plan.cells[8] = "unknown";
  for (const RuleInfo& rule : kRules) {
    SCOPED_TRACE(std::string(rule.name));
    plan.rule = {rule.rule, 0.7, 0.0};
    const auto result = RunStart(plan, 4);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->outcome.learnt);
    if (rule.rule == Rule::Window) {
      EXPECT_EQ(result->outcome.units, 3);
      EXPECT_LE(result->outcome.steps, 3 * kStepsPerRun);
    } else {
      EXPECT_EQ(result->outcome.units, 3 * kEpochsPerRun);      // 42 epochs ...
      EXPECT_EQ(result->outcome.steps, 3 * kEpochsPerRun * 3);  // ... of the three trained rows
    }
    EXPECT_NE(result->outcome.failure, FailureClass::None);
  }
}

}  // namespace
}  // namespace quillmere
