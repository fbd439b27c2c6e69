#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "fixtures/network_fixtures.h"
#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {
namespace {

using fixtures::makeNetwork;
using fixtures::NetworkBits;
using fixtures::Weights;

// A random network with weights and biases in [-spread, spread] and a random row.
struct RandomCase {
  Network net;
  double input1, input2, target;
};

RandomCase drawCase(std::mt19937_64& random, double spread) {
  std::uniform_real_distribution<double> weight(-spread, spread);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Weights w{};
  for (double& value : w) value = weight(random);
  RandomCase c{makeNetwork(w), 0, 0, unit(random)};
  // Half the rows have the window's logical inputs, half any real inputs.
  if (random() % 2 == 0) {
    c.input1 = static_cast<double>(random() % 2);
    c.input2 = static_cast<double>(random() % 2);
  } else {
    c.input1 = 2 * unit(random) - 0.5;
    c.input2 = 2 * unit(random) - 0.5;
  }
  return c;
}

TEST(StepRecord, TheRecordedStepLeavesTheSameBitsAsThePlainStepStepAfterStep) {
  std::mt19937_64 random(20261221);
  const double rates[] = {4.0, 1.0, 0.3, 2.7, 0.0, 12.0};
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    RandomCase c = drawCase(random, trial % 3 == 0 ? 6.0 : 1.0);
    Network plain = c.net;
    Network recorded = c.net;
    const double eta = rates[trial % std::size(rates)];
    for (int k = 0; k < 56; ++k) {
      const auto bitsBefore = NetworkBits(recorded);
      StepRecord record;
      TrainStep(plain, eta, c.input1, c.input2, c.target);
      TrainStep(recorded, eta, c.input1, c.input2, c.target, record);
      ASSERT_EQ(NetworkBits(plain), NetworkBits(recorded)) << "step " << k;
      ASSERT_EQ(NetworkBits(record.before), bitsBefore) << "step " << k;
      ASSERT_EQ(NetworkBits(record.after), NetworkBits(recorded)) << "step " << k;
    }
  }
}

TEST(StepRecord, EveryRecordedNumberIsTheOneTheStepWorkedWith) {
  std::mt19937_64 random(7);
  for (int trial = 0; trial < 500; ++trial) {
    SCOPED_TRACE(trial);
    RandomCase c = drawCase(random, trial % 2 == 0 ? 8.0 : 1.0);
    const double eta = 0.5 + 5.0 * std::uniform_real_distribution<double>(0, 1)(random);
    Network net = c.net;
    StepRecord r;
    TrainStep(net, eta, c.input1, c.input2, c.target, r);

    // The decay: the decayed network is the one ScaleNetwork makes from the one found.
    Network decayed = c.net;
    if (r.decayActed) ScaleNetwork(decayed, r.decayFactor);
    EXPECT_EQ(NetworkBits(r.decayed), NetworkBits(decayed));
    EXPECT_EQ(r.decayActed, !(r.decayFactor > 0.99999));

    // The forward pass from the decayed numbers, as Evaluate computes it.
    Network evaluated = r.decayed;
    const double o = Evaluate(evaluated, c.input1, c.input2);
    EXPECT_EQ(r.outputs[0], evaluated.HN(1).Output);
    EXPECT_EQ(r.outputs[1], evaluated.HN(2).Output);
    EXPECT_EQ(r.outputs[2], o);
    for (int node = 0; node < 3; ++node) {
      EXPECT_EQ(Activation(r.sums[static_cast<std::size_t>(node)]),
                r.outputs[static_cast<std::size_t>(node)]);
    }

    // The terms are the Deltas the step left, the caps said where they acted.
    EXPECT_EQ(r.terms[0], net.HN(1).Delta);
    EXPECT_EQ(r.terms[1], net.HN(2).Delta);
    EXPECT_EQ(r.terms[2], net.ON.Delta);
    for (std::size_t node = 0; node < 3; ++node) {
      EXPECT_EQ(r.capped[node], r.terms[node] != r.rawTerms[node]) << "node " << node;
    }
    EXPECT_EQ(r.learnRate, eta);
    EXPECT_EQ(r.target, c.target);
  }
}

TEST(StepRecord, CapsAreRecordedWhereTheyAct) {
  // Every weight and bias 0, rate 4, row (1, 0) -> 0.9: the output term 0.2 is capped to 0.15.
  Network net;
  StepRecord up;
  TrainStep(net, 4, 1, 0, 0.9, up);
  EXPECT_TRUE(up.capped[2]);
  EXPECT_DOUBLE_EQ(up.rawTerms[2], 0.2);
  EXPECT_EQ(up.terms[2], static_cast<double>(0.15f));
  EXPECT_TRUE(up.decayActed);

  // The same towards 0.1: -0.2 has no lower cap.
  Network down;
  StepRecord r;
  TrainStep(down, 4, 1, 0, 0.1, r);
  EXPECT_FALSE(r.capped[2]);
  EXPECT_EQ(r.terms[2], r.rawTerms[2]);

  // A large output weight drives a hidden term beyond the cap on either side.
  Network hidden;
  hidden.ON.Weight(1) = 40;
  hidden.ON.Weight(2) = -40;
  StepRecord h;
  TrainStep(hidden, 4, 1, 1, 0.9, h);
  EXPECT_TRUE(h.capped[0]);
  EXPECT_TRUE(h.capped[1]);
  EXPECT_EQ(h.terms[0], static_cast<double>(0.15f));
  EXPECT_EQ(h.terms[1], -static_cast<double>(0.15f));
}

// --- The rule against plain gradient descent -----------------------------------------------

// Half the squared error of the network's output for the row.
double halfSquaredError(Network net, const RandomCase& c) {
  const double o = Evaluate(net, c.input1, c.input2);
  return 0.5 * (c.target - o) * (c.target - o);
}

// The derivative of half the squared error by one parameter, by central differences.
double numericGradient(const RandomCase& c, Parameter p) {
  const double x = ValueOf(c.net, p);
  const double h = 1e-5 * std::max(1.0, std::abs(x));
  Network plus = c.net;
  Network minus = c.net;
  ValueOf(plus, p) = x + h;
  ValueOf(minus, p) = x - h;
  return (halfSquaredError(plus, c) - halfSquaredError(minus, c)) / (2 * h);
}

struct RateCase {
  double rate;
};

class StepAgainstGradient : public testing::TestWithParam<RateCase> {};

// The rate enters twice: an output weight moves by half the rate squared times the descent
// direction of half the squared error, a hidden weight by half the rate cubed, before the caps.
TEST_P(StepAgainstGradient, EveryChangeIsTheStatedMultipleOfTheGradient) {
  const double eta = GetParam().rate;
  std::mt19937_64 random(static_cast<unsigned>(eta * 1000));
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const RandomCase c = drawCase(random, 2.0);
    Network net = c.net;
    StepRecord r;
    TrainStep(net, eta, c.input1, c.input2, c.target, r);
    ASSERT_FALSE(r.decayActed);
    ASSERT_FALSE(r.capped[0] || r.capped[1] || r.capped[2]);
    for (const ParameterInfo& info : kParameters) {
      SCOPED_TRACE(std::string(info.name));
      const bool output = info.node == NodeId::Output;
      const double multiple = output ? 0.5 * eta * eta : 0.5 * eta * eta * eta;
      const double change = ValueOf(net, info.id) - ValueOf(c.net, info.id);
      const double expected = -multiple * numericGradient(c, info.id);
      EXPECT_NEAR(change, expected, 1e-6 * std::abs(expected) + 1e-12);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RatesWithoutDecay, StepAgainstGradient,
                         testing::Values(RateCase{1.0}, RateCase{0.6}, RateCase{1.05}),
                         [](const testing::TestParamInfo<RateCase>& param) {
                           return "Rate" + std::to_string(static_cast<int>(param.param.rate * 100));
                         });

}  // namespace
}  // namespace quillmere
