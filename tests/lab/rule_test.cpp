// What every rule other than the window's shares: the trainer starts from the start values, trains
// on the rows whose cells read as numbers and on no others, does nothing when none does, is
// changed by exactly the settings its entry says it uses, and trains on several threads at once
// as it trains on one.
#include "lab/rule.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/network_fixtures.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab/trained_rows.h"

namespace quillmere {
namespace {

using Values = std::array<double, kParameterCount>;
using Cells = std::array<std::string, 12>;

constexpr std::array<Rule, 6> kEpochRules{Rule::Online,    Rule::Batch,     Rule::FannIncremental,
                                          Rule::FannBatch, Rule::FannRprop, Rule::FannQuickprop};

// The start's values after `epochs` epochs of `settings` on `cells`.
Values trained(const RuleSettings& settings, const Cells& cells, const Values& start, int epochs) {
  auto trainer = MakeEpochTrainer(settings, cells, start);
  for (int epoch = 0; epoch < epochs; ++epoch) trainer->TrainEpoch();
  return fixtures::weightsOf(trainer->Net());
}

// Nine different numbers, one of them -0, whose sign an update of +0 would lose.
constexpr Values kDistinct = {0.11, -0.23, 0.37, -0.41, 0.53, -0.0, 0.71, -0.83, 0.97};

TEST(RuleTrainer, TheWindowsRuleHasNone) {
  EXPECT_EQ(MakeEpochTrainer({Rule::Window}, PresetCells(Preset::Xor), kDistinct), nullptr);
}

TEST(RuleTrainer, StartsFromTheStartValues) {
  for (Rule rule : kEpochRules) {
    auto trainer = MakeEpochTrainer({rule}, PresetCells(Preset::Xor), kDistinct);
    ASSERT_NE(trainer, nullptr) << Info(rule).name;
    const Network net = trainer->Net();
    EXPECT_EQ(fixtures::WeightBits(fixtures::weightsOf(net)), fixtures::WeightBits(kDistinct))
        << Info(rule).name;
    EXPECT_EQ(net.ON.Output, 0.0) << Info(rule).name;
  }
}

TEST(TrainedRows, AreTheRowsWhoseThreeCellsReadStrictlyInTableOrder) {
  struct Case {
    const char* name;
    std::size_t cell;  // the cell of the XOR table given `text`
    const char* text;
    std::vector<int> rows;  // the rows that train
  };
  const std::vector<Case> cases = {
      {"every cell a number", 0, "0", {0, 1, 2, 3}},
      {"white space around a number", 4, " 1 ", {0, 1, 2, 3}},
      {"row 0's first input empty", 0, "", {1, 2, 3}},
      {"row 1's second input a word", 4, "one", {0, 2, 3}},
      {"row 2's target out of range", 8, "1e400", {0, 1, 3}},
      {"row 3's target with a trailing letter", 11, "0.1x", {0, 1, 2}},
      {"row 3's first input not a finite number", 9, "nan", {0, 1, 2}},
  };
  const Cells xorCells = PresetCells(Preset::Xor);
  for (const Case& c : cases) {
    Cells cells = xorCells;
    cells[c.cell] = c.text;
    const std::vector<TrainedRow> rows = ReadTrainedRows(cells);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto r = static_cast<std::size_t>(c.rows[i]);
      EXPECT_EQ(rows[i].input1, std::stod(xorCells[3 * r])) << c.name;
      EXPECT_EQ(rows[i].input2, std::stod(xorCells[3 * r + 1])) << c.name;
      EXPECT_EQ(rows[i].target, std::stod(xorCells[3 * r + 2])) << c.name;
    }
  }
}

TEST(RuleTrainer, TrainsNothingWhenNoRowTrains) {
  // The XOR table with one cell of each row not a number.
  const Cells cells = {"", "0", "0.1", "0", "x", "0.9", "1", "0", "1e400", "1", "1", "-"};
  for (Rule rule : kEpochRules) {
    auto trainer = MakeEpochTrainer({rule, 0.7, 0.5}, cells, kDistinct);
    for (int epoch = 0; epoch < 3; ++epoch) EXPECT_EQ(trainer->TrainEpoch(), 0) << Info(rule).name;
    EXPECT_EQ(fixtures::WeightBits(fixtures::weightsOf(trainer->Net())),
              fixtures::WeightBits(kDistinct))
        << Info(rule).name;
  }
}

// Each entry of kRules says whether the rate and the momentum change what its rule does: checked
// against what the rule does, FANN's rules included.
TEST(RuleInfo, SaysWhichSettingsChangeTheTraining) {
  const Cells cells = PresetCells(Preset::Xor);
  StartPlan plan;
  plan.range = 2.0f;
  for (Rule rule : kEpochRules) {
    for (std::uint64_t index : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << Info(rule).name << ", start " << index);
      const Values start = DrawStart(plan, index);
      const Values base = trained({rule, 0.7, 0.5}, cells, start, 10);
      const Values otherEta = trained({rule, 0.35, 0.5}, cells, start, 10);
      const Values otherMomentum = trained({rule, 0.7, 0.0}, cells, start, 10);
      EXPECT_EQ(fixtures::WeightBits(otherEta) != fixtures::WeightBits(base), Info(rule).usesEta);
      EXPECT_EQ(fixtures::WeightBits(otherMomentum) != fixtures::WeightBits(base),
                Info(rule).usesMomentum);
    }
  }
}

// Every rule on eight threads at once, each training every start: the same numbers as one thread.
TEST(RuleTrainer, TrainsOnSeveralThreadsAsOnOne) {
  const Cells cells = PresetCells(Preset::Xor);
  const StartPlan plan;
  constexpr std::uint64_t kStarts = 4;
  constexpr int kEpochs = 50;
  std::vector<Values> alone;
  for (Rule rule : kEpochRules) {
    for (std::uint64_t index = 0; index < kStarts; ++index) {
      alone.push_back(trained({rule, 0.7, 0.5}, cells, DrawStart(plan, index), kEpochs));
    }
  }
  constexpr std::size_t kThreads = 8;
  std::vector<std::vector<Values>> together(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (Rule rule : kEpochRules) {
        for (std::uint64_t index = 0; index < kStarts; ++index) {
          together[t].push_back(trained({rule, 0.7, 0.5}, cells, DrawStart(plan, index), kEpochs));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < kThreads; ++t) {
    ASSERT_EQ(together[t].size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(fixtures::WeightBits(together[t][i]), fixtures::WeightBits(alone[i]))
          << "thread " << t << ", run " << i;
    }
  }
}

}  // namespace
}  // namespace quillmere
