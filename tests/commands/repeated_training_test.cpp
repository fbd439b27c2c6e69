#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <tuple>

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
  ApplyPreset(panel.sheet(), Preset::Xor);
  for (int cell : {2, 5, 8, 11}) panel.sheet().SetCell(cell, "0.5");
  const double rateBefore = session.LearnRate;
  ContinuousTick(session, panel.sheet(), panel);
  ASSERT_EQ(panel.presses.size(), 1u);
  EXPECT_NE(panel.sheet().Cell(2), "0.5");  // the table now holds a preset
  EXPECT_NE(session.LearnRate, rateBefore);
  EXPECT_EQ(session.net.ON.Bias, 0.0);  // the preset touched no weight
}

TEST_F(TickFixture, AnUnlearntTableIsKept) {
  ApplyPreset(panel.sheet(), Preset::Xor);
  ContinuousTick(session, panel.sheet(), panel);
  EXPECT_TRUE(panel.presses.empty());
}

// The learnt check reads the total-error text after the run; the fake lets a test choose it.
struct ShownErrorPanel : FakePanel {
  std::string shownAfterRun;
  void RunEnded() override {
    FakePanel::RunEnded();
    sheet().SetTotalError(shownAfterRun);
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
    ApplyPreset(panel.sheet(), Preset::Xor);
    panel.shownAfterRun = c.shown;
    ContinuousTick(session, panel.sheet(), panel);
    EXPECT_EQ(panel.presses.size(), c.learnt ? 1u : 0u) << c.shown;
  }
}

TEST_F(TickFixture, AClosingProgramEndsTheTickWithoutANewPreset) {
  ApplyPreset(panel.sheet(), Preset::Xor);
  for (int cell : {2, 5, 8, 11}) panel.sheet().SetCell(cell, "0.5");
  panel.onYield = [] { return false; };
  ContinuousTick(session, panel.sheet(), panel);
  EXPECT_TRUE(panel.presses.empty());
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
    ApplyPreset(shown.sheet(), Preset::Xor);
    ContinuousClick(shown);
    shown.onYield = [&] {
      ValueOf(broken.net, c.broken) = c.value;
      return true;
    };
    EXPECT_TRUE(ContinuousTick(broken, shown.sheet(), shown)) << c.what;
    EXPECT_FALSE(shown.timer) << c.what;
    EXPECT_EQ(shown.caption, "Continuous") << c.what;
    EXPECT_EQ(shown.count("DrawError"), 1) << c.what;  // the run itself went to its end
  }
  // A finite network goes on, and so does a tick whose timer a click inside its run stopped.
  ApplyPreset(panel.sheet(), Preset::Xor);
  ContinuousClick(panel);
  EXPECT_FALSE(ContinuousTick(session, panel.sheet(), panel));
  EXPECT_TRUE(panel.timer);
  panel.onYield = [&] {
    ContinuousClick(panel);
    session.net.ON.Bias = kNaN;
    return true;
  };
  EXPECT_FALSE(ContinuousTick(session, panel.sheet(), panel));
  EXPECT_FALSE(panel.timer);
  EXPECT_EQ(panel.caption, "Continuous");
}

struct RunsFixture : ::testing::Test {
  Session session;
  FakePanel panel;
  void SetUp() override { ApplyPreset(panel.sheet(), Preset::Xor); }
};

TEST_F(RunsFixture, ABatchRunsFourHundredTimesAndTicksInItsYieldsRunBesideIt) {
  int ticks = 0;
  panel.onYield = [&] {
    if (ticks < 400) {
      ++ticks;
      ContinuousTick(session, panel.sheet(), panel);  // a tick falls due in every yield
    }
    return true;
  };
  const RunsOutcome outcome = TrainRuns(session, panel.sheet(), panel, kBatchPlan);
  EXPECT_EQ(outcome.runs, 400);
  EXPECT_EQ(outcome.end, RunsEnd::Done);
  EXPECT_EQ(ticks, 400);
  EXPECT_EQ(panel.count("DrawError"), 800);
}

TEST(TrainRuns, ABatchStopsAfterTheRunThatLeavesTheNetworkBrokenAndSaysAfterHowMany) {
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
    ApplyPreset(panel.sheet(), Preset::Xor);
    int yields = 0;
    panel.onYield = [&] {
      if (++yields == c.brokenIn) ValueOf(session.net, c.broken) = c.value;
      return true;
    };
    const RunsOutcome outcome = TrainRuns(session, panel.sheet(), panel, kBatchPlan);
    EXPECT_EQ(outcome.runs, c.brokenIn) << c.what;
    EXPECT_EQ(outcome.end, RunsEnd::Broken) << c.what;
    EXPECT_EQ(panel.count("DrawError"), c.brokenIn) << c.what;  // that run went to its end
  }
}

// Each series ends for one reason, checked after each run: the cases give the run after which
// the reason arises, in the run's yield, and what the series then says.
TEST(TrainRuns, EndsForTheFirstReasonThatArisesAndCountsTheRunsThatReachedTheirEnd) {
  enum class Arises { Stop, Close, Learnt, Broken };
  struct Case {
    const char* what;
    RunPlan plan;
    Arises arises;
    int in;  // the run in whose yield it arises
    RunsOutcome outcome;
  };
  const RunPlan uncapped{100, true, true};
  for (const Case& c : {
           Case{"a stop ends the batch after the run",
                kBatchPlan,
                Arises::Stop,
                5,
                {5, RunsEnd::Stopped}},
           Case{"a stop in the last run counts",
                RunPlan{3, false, false},
                Arises::Stop,
                3,
                {3, RunsEnd::Stopped}},
           Case{"closing ends the run at its yield",
                kBatchPlan,
                Arises::Close,
                9,
                {8, RunsEnd::Closing}},
           Case{"learnt ends Train until learnt",
                kUntilLearntPlan,
                Arises::Learnt,
                12,
                {12, RunsEnd::Learnt}},
           Case{"learnt does not end a batch",
                RunPlan{20, false, true},
                Arises::Learnt,
                12,
                {20, RunsEnd::Done}},
           Case{"broken does not end Train until learnt",
                RunPlan{20, true, false},
                Arises::Broken,
                3,
                {20, RunsEnd::Done}},
           Case{"learnt ends a series that stops for either",
                uncapped,
                Arises::Learnt,
                2,
                {2, RunsEnd::Learnt}},
       }) {
    // Back to back, and one run at a time as a host that spaces the runs out makes them.
    for (const bool oneAtATime : {false, true}) {
      SCOPED_TRACE(oneAtATime ? "one run at a time" : "back to back");
      Session session;
      FakePanel panel;
      ApplyPreset(panel.sheet(), Preset::Xor);
      int yields = 0;
      bool closing = false;
      panel.onYield = [&] {
        if (++yields == c.in) {
          if (c.arises == Arises::Stop) panel.stopAsked = true;
          if (c.arises == Arises::Close) closing = true;
          if (c.arises == Arises::Broken) session.net.ON.Bias = kNaN;
          // Targets the all-zero network meets: the next Test finds the table learnt.
          if (c.arises == Arises::Learnt) {
            session.net = Network{};
            for (int cell : {2, 5, 8, 11}) panel.sheet().SetCell(cell, "0.5");
          }
        }
        return !closing;
      };
      RunsOutcome outcome;
      if (oneAtATime) {
        std::optional<RunsEnd> end;
        while (!end) end = TrainNextRun(session, panel.sheet(), panel, c.plan, outcome);
        outcome.end = *end;
      } else {
        outcome = TrainRuns(session, panel.sheet(), panel, c.plan);
      }
      EXPECT_EQ(outcome.runs, c.outcome.runs) << c.what;
      EXPECT_EQ(outcome.end, c.outcome.end) << c.what;
      EXPECT_EQ(panel.count("DrawError"), outcome.runs) << c.what;  // each run to its end
    }
  }
}

TEST(TrainNextRun, MakesNoRunWhenAStopIsAskedOrNoneIsLeft) {
  for (const auto& [what, stop, made, says] :
       {std::tuple{"a stop asked", true, 0, RunsEnd::Stopped},
        std::tuple{"no run left", false, 3, RunsEnd::Done}}) {
    Session session;
    FakePanel panel;
    ApplyPreset(panel.sheet(), Preset::Xor);
    panel.stopAsked = stop;
    RunsOutcome outcome{made, RunsEnd::Done};
    EXPECT_EQ(TrainNextRun(session, panel.sheet(), panel, RunPlan{3, true, true}, outcome), says)
        << what;
    EXPECT_EQ(outcome.runs, made) << what;
    EXPECT_EQ(panel.count("DrawError"), 0) << what;
  }
}

TEST(TrainRuns, AStopAskedBeforeTheSeriesStartsRunsNothing) {
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet(), Preset::Xor);
  panel.stopAsked = true;
  const RunsOutcome outcome = TrainRuns(session, panel.sheet(), panel, kBatchPlan);
  EXPECT_EQ(outcome.runs, 0);
  EXPECT_EQ(outcome.end, RunsEnd::Stopped);
  EXPECT_EQ(panel.count("DrawError"), 0);
}

TEST(ResetWeights, StartsLearningAfreshInItsOrder) {
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet(), Preset::Xor);
  TrainCommand(session, panel.sheet(), panel);
  const Network trained = session.net;
  const std::string total = panel.sheet().TotalError();
  const std::string rate = panel.sheet().LearnRate();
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
  EXPECT_EQ(panel.sheet().TotalError(), total);
  EXPECT_EQ(panel.sheet().LearnRate(), rate);

  // The next run trains at rate 4.
  double rateDuringRun = 0;
  panel.onYield = [&] {
    rateDuringRun = session.LearnRate;
    return true;
  };
  TrainCommand(session, panel.sheet(), panel);
  EXPECT_EQ(rateDuringRun, 4.0);
}

TEST(HalveNet, ShrinksEveryNumberByThreeQuarters) {
  Session session;
  session.net.HN(1).Bias = 0.4;
  session.net.HN(2).Weight(2) = -2.0;
  session.net.ON.Delta = 0.1;
  session.net.ON.Output = 0.8;
  // Two calls multiply by 0.75 twice, which is 0.5625: the bias of 0.4 ends at 0.225 and the
  // weight of -2 at -1.125. Deltas and outputs shrink along with the weights.
  HalveNetCommand(session);
  HalveNetCommand(session);
  EXPECT_DOUBLE_EQ(session.net.HN(1).Bias, 0.4 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.HN(2).Weight(2), -2.0 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.ON.Delta, 0.1 * 0.5625);
  EXPECT_DOUBLE_EQ(session.net.ON.Output, 0.8 * 0.5625);
}

}  // namespace
}  // namespace quillmere
