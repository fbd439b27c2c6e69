/*
 * Trains a two-input network on truth tables and measures how far its outputs lie from their
 * targets. A seed fixes the first weights, TrainStep then changes the network one row at a time,
 * and the error helpers read the result back through Evaluate. The checks widen from a single step
 * on one row, through 200 steps on one row, to repeated sweeps over a whole table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "model/network.h"
#include "model/random_source.h"

namespace quillmere {
namespace {

struct Row {
  double input1, input2, target;
};
using Table = std::array<Row, 4>;

// The targets 0.1 and 0.9 lie inside the sigmoid's open range, so finite weights can reach them;
// targets of 0 and 1 would pull the weights ever outward.
constexpr Table kAnd = {{{0, 0, 0.1}, {0, 1, 0.1}, {1, 0, 0.1}, {1, 1, 0.9}}};
constexpr Table kOr = {{{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.9}}};
constexpr Table kXor = {{{0, 0, 0.1}, {0, 1, 0.9}, {1, 0, 0.9}, {1, 1, 0.1}}};

// Evaluate stores the node outputs in the network, so net cannot be const; weights and biases stay
// as they were.
double rowError(Network& net, const Row& row) {
  return std::abs(row.target - Evaluate(net, row.input1, row.input2));
}

double largestError(Network& net, const Table& table) {
  double worst = 0.0;
  for (const Row& row : table) worst = std::max(worst, rowError(net, row));
  return worst;
}

Network seededNetwork(std::uint64_t seed) {
  RandomSource random(seed);
  Network net;
  RandomizeWeights(net, random);
  return net;
}

// Each combination starts from a fresh network, so 5 seeds, 3 tables, 4 rows and 3 rates make 180
// independent first steps.
TEST(TrainStep, OneStepLowersTheErrorOnItsRow) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    for (const Table* table : {&kAnd, &kOr, &kXor}) {
      for (const Row& row : *table) {
        for (double rate : {0.5, 1.0, 2.0}) {
          Network net = seededNetwork(seed);
          const double before = rowError(net, row);
          TrainStep(net, rate, row.input1, row.input2, row.target);
          EXPECT_LT(rowError(net, row), before)
              << "seed " << seed << " row " << row.input1 << row.input2 << " rate " << rate;
        }
      }
    }
  }
}

TEST(TrainStep, RepeatedStepsOnOneRowApproachItsTarget) {
  for (double target : {0.1, 0.9}) {
    Network net = seededNetwork(7);
    for (int i = 0; i < 200; ++i) TrainStep(net, 1.0, 1.0, 0.0, target);
    EXPECT_LT(rowError(net, {1.0, 0.0, target}), 0.02) << target;
  }
}

struct LearnCase {
  const char* name;
  const Table* table;
  double rate;
};

void PrintTo(const LearnCase& c, std::ostream* os) {
  *os << c.name;
}

class LearnsPreset : public testing::TestWithParam<LearnCase> {};

// Plain sweeps over the four rows with a fixed rate, from the default seed's first weights.
TEST_P(LearnsPreset, FixedSeedLearnsWithinTwoThousandSweeps) {
  const LearnCase& c = GetParam();
  RandomSource random;
  Network net;
  RandomizeWeights(net, random);
  const double startError = largestError(net, *c.table);
  int sweeps = 0;
  // The error is measured before each sweep, so training stops at the first count that brings the
  // worst row below 0.1: an output between 0 and 0.2 for target 0.1, or between 0.8 and 1 for
  // target 0.9.
  while (largestError(net, *c.table) >= 0.1 && sweeps < 2000) {
    for (const Row& row : *c.table) TrainStep(net, c.rate, row.input1, row.input2, row.target);
    ++sweeps;
  }
  EXPECT_LT(largestError(net, *c.table), 0.1)
      << "after " << sweeps << " sweeps, starting from " << startError;
  EXPECT_GT(startError, 0.1);  // there was something to learn
}

INSTANTIATE_TEST_SUITE_P(
    TrainStep, LearnsPreset,
    testing::Values(LearnCase{"AndRate1", &kAnd, 1.0}, LearnCase{"AndRate2", &kAnd, 2.0},
                    LearnCase{"AndRate3", &kAnd, 3.0}, LearnCase{"AndRate4", &kAnd, 4.0},
                    LearnCase{"OrRate1", &kOr, 1.0}, LearnCase{"OrRate2", &kOr, 2.0},
                    LearnCase{"OrRate3", &kOr, 3.0}, LearnCase{"OrRate4", &kOr, 4.0}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quillmere
