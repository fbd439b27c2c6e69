#include <gtest/gtest.h>

#include <limits>

#include "commands/commands.h"
#include "fake_panel.h"
#include "model/parameters.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ContinuousClick, TogglesTheTimerAndCaption) {
  FakePanel panel;
  ContinuousClick(panel);
  EXPECT_TRUE(panel.timer);
  EXPECT_EQ(panel.caption, "stop");
  ContinuousClick(panel);
  EXPECT_FALSE(panel.timer);
  EXPECT_EQ(panel.caption, "Continuous");
}

struct TickFixture : ::testing::Test {
  Session session;
  FakePanel panel;
};

TEST_F(TickFixture, ALearntTableLoadsANewPresetWithinTheTick) {
  // The all-zero network answers 0.5; targets of 0.5 are learnt from the start.
  ApplyPreset(panel.sheet, Preset::Xor);
  for (int cell : {2, 5, 8, 11}) panel.sheet.SetCell(cell, "0.5");
  const double rateBefore = session.LearnRate;
  ContinuousTick(session, panel.sheet, panel);
  ASSERT_EQ(panel.presses.size(), 1u);
  EXPECT_NE(panel.sheet.Cell(2), "0.5");  // the table now holds a preset
  EXPECT_NE(session.LearnRate, rateBefore);
  EXPECT_EQ(session.net.ON.Bias, 0.0);  // the preset touched no weight
}

TEST_F(TickFixture, AnUnlearntTableIsKept) {
  ApplyPreset(panel.sheet, Preset::Xor);
  ContinuousTick(session, panel.sheet, panel);
  EXPECT_TRUE(panel.presses.empty());
}

// The learnt check reads the total-error text after the run; the fake lets a test choose it.
struct ShownErrorPanel : FakePanel {
  std::string shownAfterRun;
  void RunEnded() override {
    FakePanel::RunEnded();
    sheet.SetTotalError(shownAfterRun);
  }
};

TEST(ContinuousTick, LearntMeansStrictlyBelowPointOne) {
  struct Case {
    const char* shown;
    bool learnt;
  };
  for (const Case c : {Case{".0999", true}, Case{".1000", false}, Case{".1001", false},
                       Case{".0000", true}, Case{"NaN", false}, Case{"Inf", false}}) {
    Session session;
    ShownErrorPanel panel;
    ApplyPreset(panel.sheet, Preset::Xor);
    panel.shownAfterRun = c.shown;
    ContinuousTick(session, panel.sheet, panel);
    EXPECT_EQ(panel.presses.size(), c.learnt ? 1u : 0u) << c.shown;
  }
}

TEST_F(TickFixture, TicksNeverNestInsideAnEarlierTicksYield) {
  ApplyPreset(panel.sheet, Preset::Xor);
  int yields = 0;
  panel.onYield = [&] {
    if (++yields < 50)
      ContinuousTick(session, panel.sheet, panel);  // a tick falls due while yielding
    return true;
  };
  ContinuousTick(session, panel.sheet, panel);
  EXPECT_EQ(panel.count("DrawError"), 1);
  EXPECT_FALSE(session.tickUnderWay);
}

TEST_F(TickFixture, AClosingProgramEndsTheTickWithoutANewPreset) {
  ApplyPreset(panel.sheet, Preset::Xor);
  for (int cell : {2, 5, 8, 11}) panel.sheet.SetCell(cell, "0.5");
  panel.onYield = [] { return false; };
  ContinuousTick(session, panel.sheet, panel);
  EXPECT_TRUE(panel.presses.empty());
  EXPECT_FALSE(session.tickUnderWay);
}

TEST_F(TickFixture, ABrokenNetworkStopsContinuousTrainingAsAClickOfTheButtonWould) {
  // Whatever the tick's run leaves broken: a weight or a bias, NaN or an infinity.
  struct Case {
    const char* what;
    Parameter broken;
    double value;
  };
  for (const Case& c : {Case{"a NaN weight", Parameter::Hidden1Weight1, kNaN},
                        Case{"an infinite bias", Parameter::OutputBias, kInf},
                        Case{"a negative infinite weight", Parameter::OutputWeight2, -kInf}}) {
    Session broken;
    FakePanel shown;
    ApplyPreset(shown.sheet, Preset::Xor);
    ContinuousClick(shown);
    shown.onYield = [&] {
      ValueOf(broken.net, c.broken) = c.value;
      return true;
    };
    EXPECT_TRUE(ContinuousTick(broken, shown.sheet, shown)) << c.what;
    EXPECT_FALSE(shown.timer) << c.what;
    EXPECT_EQ(shown.caption, "Continuous") << c.what;
    EXPECT_EQ(shown.count("DrawError"), 1) << c.what;  // the run itself went to its end
  }
  // A finite network goes on, and so does a tick whose timer a click inside its run stopped.
  ApplyPreset(panel.sheet, Preset::Xor);
  ContinuousClick(panel);
  EXPECT_FALSE(ContinuousTick(session, panel.sheet, panel));
  EXPECT_TRUE(panel.timer);
  panel.onYield = [&] {
    ContinuousClick(panel);
    session.net.ON.Bias = kNaN;
    return true;
  };
  EXPECT_FALSE(ContinuousTick(session, panel.sheet, panel));
  EXPECT_FALSE(panel.timer);
  EXPECT_EQ(panel.caption, "Continuous");
}

struct BatchFixture : ::testing::Test {
  Session session;
  FakePanel panel;
  void SetUp() override { ApplyPreset(panel.sheet, Preset::Xor); }
};

TEST_F(BatchFixture, RunsFourHundredTimesWithTheButtonDisabledMeanwhile) {
  bool alwaysDisabled = true;
  panel.onYield = [&] {
    alwaysDisabled = alwaysDisabled && !panel.batchEnabled;
    BatchClick(session, panel.sheet, panel);  // a second batch cannot start inside the first
    return true;
  };
  BatchClick(session, panel.sheet, panel);
  EXPECT_EQ(panel.count("DrawError"), 400);
  EXPECT_TRUE(alwaysDisabled);
  EXPECT_TRUE(panel.batchEnabled);
  EXPECT_FALSE(session.batchUnderWay);
}

TEST_F(BatchFixture, TicksDuringTheBatchRunInsideItsYieldsAndTheBatchStillRunsFourHundred) {
  int ticks = 0;
  panel.onYield = [&] {
    if (!session.tickUnderWay) {
      ++ticks;
      ContinuousTick(session, panel.sheet, panel);
    }
    return true;
  };
  BatchClick(session, panel.sheet, panel);
  EXPECT_EQ(ticks, 400);
  EXPECT_EQ(panel.count("DrawError"), 800);
  EXPECT_TRUE(panel.batchEnabled);
}

TEST(BatchClick, StopsAfterTheRunThatLeavesTheNetworkBrokenAndSaysAfterHowMany) {
  struct Case {
    const char* what;
    int brokenIn;  // the run whose yield breaks the network
    Parameter broken;
    double value;
  };
  for (const Case& c :
       {Case{"a NaN weight in the first run", 1, Parameter::Hidden1Weight1, kNaN},
        Case{"an infinite bias", 37, Parameter::OutputBias, kInf},
        Case{"a negative infinite weight in the last run", 400, Parameter::OutputWeight2, -kInf}}) {
    Session session;
    FakePanel panel;
    ApplyPreset(panel.sheet, Preset::Xor);
    int yields = 0;
    bool alwaysDisabled = true;
    panel.onYield = [&] {
      alwaysDisabled = alwaysDisabled && !panel.batchEnabled;
      if (++yields == c.brokenIn) ValueOf(session.net, c.broken) = c.value;
      return true;
    };
    EXPECT_EQ(BatchClick(session, panel.sheet, panel), c.brokenIn) << c.what;
    EXPECT_EQ(panel.count("DrawError"), c.brokenIn) << c.what;  // that run went to its end
    EXPECT_TRUE(alwaysDisabled) << c.what;
    EXPECT_TRUE(panel.batchEnabled) << c.what;
    EXPECT_FALSE(session.batchUnderWay) << c.what;
  }
  // A finite network runs all 400 and says nothing; so does a batch that undo stops.
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet, Preset::Xor);
  EXPECT_EQ(BatchClick(session, panel.sheet, panel), std::nullopt);
  EXPECT_EQ(panel.count("DrawError"), 400);
  int yields = 0;
  panel.onYield = [&] {
    if (++yields == 5) session.batchStopAsked = true;
    return true;
  };
  EXPECT_EQ(BatchClick(session, panel.sheet, panel), std::nullopt);
  EXPECT_EQ(panel.count("DrawError"), 405);
}

TEST_F(BatchFixture, ClosingCutsTheBatchShortAndLeavesTheButtonEnabled) {
  int yields = 0;
  panel.onYield = [&] { return ++yields < 10; };
  BatchClick(session, panel.sheet, panel);
  EXPECT_EQ(panel.count("DrawError"), 9);
  EXPECT_TRUE(panel.batchEnabled);
}

TEST(ResetWeights, StartsLearningAfreshInItsOrder) {
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet, Preset::Xor);
  TrainCommand(session, panel.sheet, panel);
  const Network trained = session.net;
  const std::string total = panel.sheet.TotalError();
  const std::string rate = panel.sheet.LearnRate();
  panel.log.clear();

  RandomSource expectedDraws = session.random;
  Network expected = trained;
  RandomizeWeights(expected, expectedDraws);
  ResetWeightsCommand(session, panel);

  EXPECT_EQ(session.LearnRate, 0.0);
  for (const NodeRecord* node : {&session.net.hidden[0], &session.net.hidden[1], &session.net.ON}) {
    EXPECT_EQ(node->Delta, 0.0);
  }
  EXPECT_EQ(session.net.HN(1).weights, expected.HN(1).weights);
  EXPECT_EQ(session.net.ON.Bias, expected.ON.Bias);
  EXPECT_EQ(session.net.ON.Output, trained.ON.Output);  // outputs stay
  EXPECT_EQ(panel.log, (std::vector<std::string>{"ShowWeights", "ShowWeights", "DrawNetwork"}));
  EXPECT_EQ(panel.sheet.TotalError(), total);
  EXPECT_EQ(panel.sheet.LearnRate(), rate);

  // The next run trains at rate 4.
  double rateDuringRun = 0;
  panel.onYield = [&] {
    rateDuringRun = session.LearnRate;
    return true;
  };
  TrainCommand(session, panel.sheet, panel);
  EXPECT_EQ(rateDuringRun, 4.0);
}

TEST(HalveNet, ShrinksEveryNumberByThreeQuarters) {
  Session session;
  session.net.HN(1).Bias = 0.4;
  session.net.HN(2).Weight(2) = -2.0;
  session.net.ON.Delta = 0.1;
  session.net.ON.Output = 0.8;
  HalveNetCommand(session);
  HalveNetCommand(session);
  EXPECT_DOUBLE_EQ(session.net.HN(1).Bias, 0.4 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.HN(2).Weight(2), -2.0 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.ON.Delta, 0.1 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.ON.Output, 0.8 * 0.5625);
}

}  // namespace
}  // namespace quillmere
