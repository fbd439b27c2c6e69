#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/commands.h"
#include "commands/ranking.h"
#include "fake_panel.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;

struct TrainFixture : ::testing::Test {
  Session session;
  FakePanel panel;
  void SetUp() override { ApplyPreset(panel.sheet(), Preset::Xor); }

  // What a run should do to `net` at rate `eta`: 32 steps on `worst`, 24 on `second`.
  Network expectedAfter(Network net, double eta, int worst, int second) const {
    for (auto [row, steps] : {std::pair{worst, 32}, std::pair{second, 24}}) {
      const double in1 = ReadLeadingNumber(panel.sheet().Cell(3 * row));
      const double in2 = ReadLeadingNumber(panel.sheet().Cell(3 * row + 1));
      const double target = ReadLeadingNumber(panel.sheet().Cell(3 * row + 2));
      for (int i = 0; i < steps; ++i) TrainStep(net, eta, in1, in2, target);
    }
    return net;
  }
};

TEST_F(TrainFixture, FirstRunTrainsAtRateFourAndEqualErrorsMakeTheHigherRowWorse) {
  // The all-zero network errs by .8000 on every XOR row: row 3 gets 32 steps, row 2 gets 24.
  const Network expected = expectedAfter(session.net, 4.0, 3, 2);
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  Network afterTest = expected;
  Evaluate(afterTest, 1, 1);  // the closing Test leaves the outputs of row (1, 1)
  EXPECT_EQ(session.net.hidden[0].weights, afterTest.hidden[0].weights);
  EXPECT_EQ(session.net.ON.weights, afterTest.ON.weights);
  EXPECT_EQ(session.net.ON.Delta, expected.ON.Delta);
  EXPECT_EQ(panel.sheet().Ranking(),
            (std::vector<std::string>{".8000 0", ".8000 1", ".8000 2", ".8000 3"}));
}

TEST_F(TrainFixture, TheNextRateIsTheShownLargestErrorPlusPointThree) {
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  const double shown = ReadLeadingNumber(panel.sheet().TotalError());
  EXPECT_EQ(session.LearnRate, shown + 0.3);
  EXPECT_EQ(panel.sheet().LearnRate(), FormatLearnRate(shown + 0.3));
  // A rate already set is used as it stands.
  const Network before = session.net;
  const double eta = session.LearnRate;
  TestCommand(session, panel.sheet());
  FakePanel probe = panel;
  for (int row = 0; row < 4; ++row) {
    probe.sheet().AddRanking(RankingEntryText(panel.sheet().RowError(row), row));
  }
  const int worst = probe.sheet().Ranking()[probe.sheet().Ranking().size() - 1].back() - '0';
  const int second = probe.sheet().Ranking()[probe.sheet().Ranking().size() - 2].back() - '0';
  const Network expected = expectedAfter(before, eta, worst, second);
  session.net = before;
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(session.net.ON.weights, expected.ON.weights);
  EXPECT_EQ(session.net.HN(2).weights, expected.HN(2).weights);
}

TEST_F(TrainFixture, RanksByTextSoTwelveStandsBeforeNine) {
  // Output 0.5 everywhere: row 0 errs by 9, row 1 by 12, rows 2 and 3 by 0.
  panel.sheet().SetCell(2, "5");
  panel.sheet().SetCell(5, "6.5");
  panel.sheet().SetCell(8, "0.5");
  panel.sheet().SetCell(11, "0.5");
  const Network expected = expectedAfter(session.net, 4.0, 0, 1);
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(panel.sheet().Ranking(),
            (std::vector<std::string>{".0000 2", ".0000 3", "12.0000 1", "9.0000 0"}));
  EXPECT_EQ(session.net.ON.weights, expected.ON.weights);
  EXPECT_EQ(session.net.HN(1).Bias, expected.HN(1).Bias);
}

TEST_F(TrainFixture, RunsItsStepsInOrder) {
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(panel.log, (std::vector<std::string>{"Test", "ShowWeights", "Yield", "Test",
                                                 "DrawNetwork", "DrawError", "RunEnded"}));
}

TEST_F(TrainFixture, ARowWithACellThatIsNotANumberGetsNoStepsAndIsMarked) {
  // Row 3 is the worst (ties); its target is not a number as a whole, so only row 2 trains.
  panel.sheet().SetCell(11, "0.1x");
  Network trainedRowTwoOnly = session.net;
  for (int i = 0; i < 24; ++i) TrainStep(trainedRowTwoOnly, 4.0, 1, 0, 0.9);
  ASSERT_TRUE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(session.net.ON.weights, trainedRowTwoOnly.ON.weights);
  EXPECT_TRUE(panel.sheet().Marked(11));
  EXPECT_FALSE(panel.sheet().Marked(9));
  EXPECT_FALSE(panel.sheet().Marked(8));
  EXPECT_EQ(panel.count("DrawError"), 1);  // the run still completes

  // Once the cell holds a number again, the next run that reads it clears the mark.
  for (const char* fixed : {" 0.1 ", "1e-1", "+.1"}) {
    panel.sheet().SetCell(11, "x");
    TrainCommand(session, panel.sheet(), panel);
    panel.sheet().SetCell(11, fixed);
    session.net = Network{};
    TrainCommand(session, panel.sheet(), panel);
    EXPECT_FALSE(panel.sheet().Marked(11)) << fixed;
  }
}

TEST_F(TrainFixture, EveryKindOfBrokenCellIsRefused) {
  for (const char* text : {"", "-", ".", "1e", "nan", "inf", "1e400", "0x10", "1 2", "١"}) {
    session = Session{};
    panel.sheet().SetCell(9, text);  // input 1 of row 3, the worst row
    TrainCommand(session, panel.sheet(), panel);
    EXPECT_TRUE(panel.sheet().Marked(9)) << '"' << text << '"';
    for (double w : session.net.ON.weights) EXPECT_TRUE(std::isfinite(w)) << text;
  }
}

TEST_F(TrainFixture, StopsAtTheYieldWhenTheProgramCloses) {
  panel.onYield = [] { return false; };
  EXPECT_FALSE(TrainCommand(session, panel.sheet(), panel));
  EXPECT_EQ(panel.log.back(), "Yield");
  EXPECT_EQ(panel.sheet().LearnRate(), "lblLearnRate");
}

TEST_F(TrainFixture, ARunClickedDuringTheYieldCompletesBeforeTheOuterRunGoesOn) {
  bool nested = false;
  panel.onYield = [&] {
    if (!nested) {
      nested = true;
      TrainCommand(session, panel.sheet(), panel);
    }
    return true;
  };
  TrainCommand(session, panel.sheet(), panel);
  EXPECT_EQ(panel.count("DrawError"), 2);  // the chart moves two columns
  EXPECT_EQ(panel.log, (std::vector<std::string>{
                           "Test", "ShowWeights", "Yield",  // outer
                           "Test", "ShowWeights", "Yield", "Test", "DrawNetwork", "DrawError",
                           "RunEnded",                                         // inner
                           "Test", "DrawNetwork", "DrawError", "RunEnded"}));  // outer
}

TEST_F(TrainFixture, AResetDuringTheYieldIsMeasuredAndItsZeroRateReplaced) {
  Network reset;
  panel.onYield = [&] {
    ResetWeightsCommand(session, panel);
    reset = session.net;
    panel.onYield = nullptr;
    return true;
  };
  TrainCommand(session, panel.sheet(), panel);
  EXPECT_NE(session.LearnRate, 0.0);
  EXPECT_EQ(session.net.ON.weights, reset.ON.weights);  // the run trains no more after its yield
  FakePanel fresh;
  ApplyPreset(fresh.sheet(), Preset::Xor);
  Session probe;
  probe.net = reset;
  TestCommand(probe, fresh.sheet());
  EXPECT_EQ(panel.sheet().TotalError(), fresh.sheet().TotalError());
  EXPECT_EQ(session.LearnRate, ReadLeadingNumber(fresh.sheet().TotalError()) + 0.3);
}

}  // namespace
}  // namespace quillmere
