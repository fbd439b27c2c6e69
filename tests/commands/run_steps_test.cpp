#include "commands/run_steps.h"

#include <gtest/gtest.h>

#include "commands/commands.h"
#include "fake_panel.h"
#include "fixtures/network_fixtures.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;
using fixtures::NetworkBits;

// The trained numbers and the error terms: what the closing Test leaves alone.
std::array<double, 12> trainedNumbers(const Network& net) {
  // Three nodes give four numbers each, 3 x 4 = 12, which is the array's size. Outputs are left
  // out because the closing Test evaluates the rows again and overwrites them.
  std::array<double, 12> v{};
  std::size_t at = 0;
  for (const NodeRecord* n : {&net.HN(1), &net.HN(2), &net.ON}) {
    for (double x : {n->Bias, n->Weight(1), n->Weight(2), n->Delta}) v[at++] = x;
  }
  return v;
}

struct RunStepsTest : testing::Test {
  Session session;
  FakePanel panel;
  RunSteps log;
  void SetUp() override {
    ApplyPreset(panel.sheet(), Preset::Xor);
    session.net.HN(1).Weight(1) = 0.3;
    session.net.HN(2).Bias = -0.2;
    session.net.ON.Weight(2) = 0.45;
  }
};

TEST_F(RunStepsTest, AKeptRunReplaysToTheNetworkTheRunLeft) {
  panel.stepLog = &log;
  for (int run = 0; run < 30; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
    ASSERT_TRUE(log.recorded);
    EXPECT_EQ(std::vector<std::string>(log.ranking.begin(), log.ranking.end()),
              panel.sheet().Ranking());
    EXPECT_EQ(log.worstRow, RowOfRankingEntry(panel.sheet().Ranking()[3]));
    EXPECT_EQ(log.secondRow, RowOfRankingEntry(panel.sheet().Ranking()[2]));
    ASSERT_EQ(log.bursts.size(), 2u);
    EXPECT_EQ(log.bursts[0].row, log.worstRow);
    EXPECT_EQ(log.bursts[0].steps, 32);
    EXPECT_EQ(log.bursts[1].steps, 24);
    const auto steps = ReplaySteps(log);
    ASSERT_EQ(steps.size(), 56u);
    EXPECT_EQ(NetworkBits(steps.front().before), NetworkBits(log.start));
    for (std::size_t k = 1; k < steps.size(); ++k) {
      ASSERT_EQ(NetworkBits(steps[k].before), NetworkBits(steps[k - 1].after)) << k;
    }
    EXPECT_EQ(trainedNumbers(steps.back().after), trainedNumbers(session.net));
    EXPECT_EQ(steps[31].target, log.bursts[0].target);
    EXPECT_EQ(steps[32].target, log.bursts[1].target);
  }
}

TEST_F(RunStepsTest, KeepingTheStepsChangesNothingTheRunsDo) {
  Session plain = session;
  FakePanel plainPanel = panel;
  panel.stepLog = &log;
  for (int run = 0; run < 60; ++run) {
    ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
    ASSERT_TRUE(TrainCommand(plain, plainPanel.sheet(), plainPanel));
  }
  EXPECT_EQ(NetworkBits(session.net), NetworkBits(plain.net));
  EXPECT_EQ(panel.sheet().TotalError(), plainPanel.sheet().TotalError());
  EXPECT_EQ(panel.sheet().Ranking(), plainPanel.sheet().Ranking());
  EXPECT_EQ(session.LearnRate, plain.LearnRate);
}

TEST_F(RunStepsTest, ARowThatIsNotANumberIsNotAmongTheBursts) {
  panel.stepLog = &log;
  // The all-equal first ranking puts row 3 worst and row 2 second; row 3's target is a word.
  session.net = Network{};
  panel.sheet().SetCell(11, "much");
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(log.worstRow, 3);
  ASSERT_EQ(log.bursts.size(), 1u);
  EXPECT_EQ(log.bursts[0].row, 2);
  EXPECT_EQ(ReplaySteps(log).size(), 24u);
}

TEST_F(RunStepsTest, NoLogMeansNothingIsKept) {
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_FALSE(log.recorded);
  EXPECT_TRUE(log.bursts.empty());
}

}  // namespace
}  // namespace quillmere
