#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "commands/commands.h"
#include "fake_panel.h"
#include "fixtures/network_fixtures.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;

struct TestCommandFixture : ::testing::Test {
  Session session;  // every weight and bias 0: the network answers 0.5 to everything
  FakePanel panel;
  void SetUp() override { ApplyPreset(panel.sheet(), Preset::Xor); }
};

TEST_F(TestCommandFixture, WritesTwiceTheDistanceToEachTargetAndTheLargest) {
  session.net.ON.Bias = 1.0;  // output sigmoid(1) = 0.7310585786300049 for every row
  panel.sheet().SetCell(2, "0.1");
  panel.sheet().SetCell(5, "0.9");
  panel.sheet().SetCell(8, "0.75");
  panel.sheet().SetCell(11, "2");
  TestCommand(session, panel.sheet());
  EXPECT_EQ(panel.sheet().RowError(0), "1.2621");  // |0.1 - 0.73106| x 2
  EXPECT_EQ(panel.sheet().RowError(1), ".3379");
  EXPECT_EQ(panel.sheet().RowError(2), ".0379");
  EXPECT_EQ(panel.sheet().RowError(3), "2.5379");
  EXPECT_EQ(panel.sheet().TotalError(), "2.5379");
  const float e0 = static_cast<float>((0.1 - 0.7310585786300049) * -2);
  const float e1 = static_cast<float>((0.9 - 0.7310585786300049) * 2);
  const float e2 = static_cast<float>((0.75 - 0.7310585786300049) * 2);
  const float e3 = static_cast<float>((2 - 0.7310585786300049) * 2);
  EXPECT_FLOAT_EQ(session.MeanError, (e0 + e1 + e2 + e3) / 4.0f);
}

TEST_F(TestCommandFixture, ExactOutputsGiveZeroErrorsEverywhere) {
  for (int cell : {2, 5, 8, 11}) panel.sheet().SetCell(cell, "0.5");
  TestCommand(session, panel.sheet());
  for (const std::string& text : panel.sheet().RowErrors()) EXPECT_EQ(text, ".0000");
  EXPECT_EQ(panel.sheet().TotalError(), ".0000");
  EXPECT_EQ(session.MeanError, 0.0f);
}

TEST_F(TestCommandFixture, ReadsTargetsLenientlyAndNeverTheInputs) {
  panel.sheet().SetCell(2, "");         // empty: target 0, error twice the output
  panel.sheet().SetCell(5, "0.9 and");  // leading number
  panel.sheet().SetCell(8, "abc");      // no number: 0
  panel.sheet().SetCell(0, "1e300");    // inputs are never read
  panel.sheet().SetCell(10, "garbage");
  TestCommand(session, panel.sheet());
  EXPECT_EQ(panel.sheet().RowError(0), "1.0000");
  EXPECT_EQ(panel.sheet().RowError(1), ".8000");
  EXPECT_EQ(panel.sheet().RowError(2), "1.0000");
  EXPECT_EQ(panel.sheet().RowError(3), ".8000");
}

TEST_F(TestCommandFixture, LeavesOutputsAtTheLastRowAndChangesNoWeight) {
  session.net.HN(1).Weight(1) = 0.7;
  session.net.HN(2).Weight(2) = -0.4;
  session.net.ON.Weight(1) = 1.5;
  const Network before = session.net;
  TestCommand(session, panel.sheet());
  Network expected = before;
  Evaluate(expected, 1, 1);
  EXPECT_EQ(fixtures::NetworkBits(session.net), fixtures::NetworkBits(expected));
  const std::array<std::string, 4> first = panel.sheet().RowErrors();
  const float mean = session.MeanError;
  TestCommand(session, panel.sheet());
  EXPECT_EQ(panel.sheet().RowErrors(), first);
  EXPECT_EQ(session.MeanError, mean);
}

TEST_F(TestCommandFixture, ABrokenRowMakesTheTotalNotANumberWhereverItStands) {
  // HN(1) saturates to exactly 0 for one row only, where an infinite ON.Weight(1) times that 0
  // makes the output NaN; every other row's output is 1.
  struct Hidden {
    double bias, weight1, weight2;
  };
  const std::array<Hidden, 4> onlyRow{{
      {-1000, 2000, 2000},   // sums -1000, 1000, 1000, 3000
      {1000, 3000, -2000},   // 1000, -1000, 4000, 1000
      {1000, -2000, 3000},   // 1000, 4000, -1000, 1000
      {1000, -1500, -1500},  // 1000, -500, -500, -2000
  }};
  for (int brokenRow = 0; brokenRow < 4; ++brokenRow) {
    SCOPED_TRACE(::testing::Message() << "broken row " << brokenRow);
    const Hidden& h = onlyRow[static_cast<std::size_t>(brokenRow)];
    session.net = Network{};
    session.net.HN(1).Bias = h.bias;
    session.net.HN(1).Weight(1) = h.weight1;
    session.net.HN(1).Weight(2) = h.weight2;
    session.net.ON.Weight(1) = std::numeric_limits<double>::infinity();
    TestCommand(session, panel.sheet());
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(panel.sheet().RowError(row) == "NaN", row == brokenRow) << "row " << row;
    }
    EXPECT_EQ(panel.sheet().TotalError(), "NaN");
  }
}

TEST_F(TestCommandFixture, ATargetTooLargeToMeasureGivesAnInfiniteError) {
  panel.sheet().SetCell(5,
                        "1e308");  // twice its distance to the output lies beyond the double range
  TestCommand(session, panel.sheet());
  EXPECT_EQ(panel.sheet().RowError(1), "Inf");
  EXPECT_EQ(panel.sheet().TotalError(), "Inf");
}

TEST_F(TestCommandFixture, ATargetWithoutALeadingNumberCountsAsZero) {
  // Words and numbers that no double can hold are no numbers: the output 0.5 is 0.5 from 0.
  for (const char* text : {"nan", "inf", "info", "-Infinity", "1e99999", "-1e99999", ""}) {
    SCOPED_TRACE(text);
    panel.sheet().SetCell(8, text);
    TestCommand(session, panel.sheet());
    EXPECT_EQ(panel.sheet().RowError(2), "1.0000");
  }
}

}  // namespace
}  // namespace quillmere
