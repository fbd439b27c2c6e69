/*
 * Pins down the arithmetic of the network: the sigmoid, the forward pass built on it, and the two
 * ways of shrinking a network's numbers. Most tests build a network from nine numbers with
 * makeNetwork, run one operation on it and compare fields with values worked out beforehand or
 * with a copy taken before the call. The copy matters because the operations change the network in
 * place, and several tests check what must stay untouched as well as what must change. The last
 * test ties Evaluate, Forward and TrainStep together by requiring identical output bits from all
 * three.
 */
#include "model/network.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/network_fixtures.h"

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using fixtures::makeNetwork;

// --- Activation -------------------------------------------------------------------------

struct ActivationCase {
  double value;
  double expected;
  double tolerance;  // 0: exact
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to show the parameter;
// without it a failing case would be listed as raw bytes.
void PrintTo(const ActivationCase& c, std::ostream* os) {
  *os << "Activation(" << c.value << ")";
}

class ActivationValues : public testing::TestWithParam<ActivationCase> {};

// A tolerance of 0 selects exact equality, which suits results that must be exactly 0, 0.5 or 1.
// Other expected values are rounded decimals and need a margin.
TEST_P(ActivationValues, MatchesTheLogisticSigmoid) {
  const ActivationCase& c = GetParam();
  const double y = Activation(c.value);
  if (c.tolerance == 0.0) {
    EXPECT_EQ(y, c.expected) << "Activation(" << c.value << ")";
  } else {
    EXPECT_NEAR(y, c.expected, c.tolerance) << "Activation(" << c.value << ")";
  }
}

// The tolerance 5e-7 is half a unit in the sixth decimal, matching expected values written with
// six decimals. The largest double is about e^709.78, so -710 already overflows the exponential
// and gives exactly 0, while -700 still gives about 9.86e-305.
INSTANTIATE_TEST_SUITE_P(
    Activation, ActivationValues,
    testing::Values(ActivationCase{0.0, 0.5, 0.0}, ActivationCase{2.0, 0.880797, 5e-7},
                    ActivationCase{-2.0, 0.119203, 5e-7},
                    ActivationCase{1.0, 0.7310585786300049, 1e-15},
                    ActivationCase{-1.0, 0.2689414213699951, 1e-15},
                    // e^800 overflows the double range: 1 / (1 + inf) is exactly 0.
                    ActivationCase{-800.0, 0.0, 0.0}, ActivationCase{800.0, 1.0, 0.0},
                    ActivationCase{-710.0, 0.0, 0.0}, ActivationCase{-1e300, 0.0, 0.0},
                    ActivationCase{1e300, 1.0, 0.0}, ActivationCase{-kInf, 0.0, 0.0},
                    ActivationCase{kInf, 1.0, 0.0},
                    // Just inside the range the result is tiny but not yet 0.
                    ActivationCase{-700.0, 9.85967654375977e-305, 1e-310}));

// For the sigmoid, f(x) + f(-x) = 1 holds for every finite x. The margin of 1e-15 only absorbs
// rounding: at x = 2 the two parts would be 0.880797 and 0.119203.
TEST(Activation, IsSymmetricAboutOneHalf) {
  for (double x : {0.125, 0.5, 1.5, 3.0, 10.0, 30.0}) {
    EXPECT_NEAR(Activation(x) + Activation(-x), 1.0, 1e-15) << x;
  }
}

TEST(Activation, PassesNaNThrough) {
  EXPECT_TRUE(std::isnan(Activation(kNaN)));
}

// --- Evaluate ---------------------------------------------------------------------------

TEST(Evaluate, AllZeroNetworkGivesOneHalfEverywhere) {
  // With zero weights the inputs are multiplied away and each node's sum is 0, so even 1e6 must
  // give 0.5. A new network for each pair keeps earlier outputs from standing in for computed
  // ones.
  for (double in1 : {0.0, 1.0, -3.5, 1e6}) {
    for (double in2 : {0.0, 1.0, 42.0, -1e6}) {
      Network net;
      const double result = Evaluate(net, in1, in2);
      EXPECT_EQ(result, 0.5);
      EXPECT_EQ(net.HN(1).Output, 0.5);
      EXPECT_EQ(net.HN(2).Output, 0.5);
      EXPECT_EQ(net.ON.Output, 0.5);
    }
  }
}

TEST(Evaluate, HandSetWeightsGiveExactOutputs) {
  // HN(1): 0.5 + 0.25 * 2 + (-1) * 1 = 0; HN(2): -1 + 0.5 * 2 + 1 * 1 = 1.
  // ON: 0.25 + 0.5 * HN(1).Output + (-2) * HN(2).Output, formed with the outputs as computed.
  Network net = makeNetwork({0.25, -1.0, 0.5, 1.0, 0.5, -2.0, 0.5, -1.0, 0.25});
  const double result = Evaluate(net, 2.0, 1.0);
  EXPECT_EQ(net.HN(1).Output, 0.5);
  EXPECT_EQ(net.HN(2).Output, Activation(1.0));
  // The sum is formed from the same rounded hidden outputs, so the comparison can be exact. In
  // numbers it is 0.25 + 0.25 - 2 * 0.7310586 = -0.9621172, whose sigmoid is about 0.2764545.
  const double onSum = 0.25 + 0.5 * 0.5 + -2.0 * Activation(1.0);
  EXPECT_EQ(net.ON.Output, Activation(onSum));
  EXPECT_NEAR(net.ON.Output, 0.2764545, 1e-7);
  EXPECT_EQ(result, net.ON.Output);
}

// One weight of the network set to 1, the rest 0: the output reveals which input (or which
// hidden output) that weight multiplies.
struct WiringCase {
  const char* name;
  // The order is the one makeNetwork expects: two weights of HN(1), two of HN(2), two of ON, then
  // the biases of HN(1), HN(2) and ON. A value in the wrong slot would test another parameter than
  // the case name says.
  std::array<double, 9> weights;
  double hn1Sum;  // expected sum inside HN(1) for inputs (3, -5)
  double hn2Sum;
};

void PrintTo(const WiringCase& c, std::ostream* os) {
  *os << c.name;
}

class EvaluateWiring : public testing::TestWithParam<WiringCase> {};

// The inputs 3 and -5 differ in size and sign, so a weight joined to the wrong input is visible:
// Hn1Weight1 must give HN(1) the sum 3, not -5. Checking the other node as well, with sum 0, shows
// that the weight does not leak into it.
TEST_P(EvaluateWiring, EachWeightMultipliesItsOwnInput) {
  const WiringCase& c = GetParam();
  Network net = makeNetwork(c.weights);
  Evaluate(net, 3.0, -5.0);
  EXPECT_EQ(net.HN(1).Output, Activation(c.hn1Sum));
  EXPECT_EQ(net.HN(2).Output, Activation(c.hn2Sum));
}

// These cases cover the six parameters of the hidden nodes. The weights of ON need hidden outputs
// that can be told apart, which the next test sets up.
INSTANTIATE_TEST_SUITE_P(
    Evaluate, EvaluateWiring,
    testing::Values(WiringCase{"Hn1Bias", {0, 0, 0, 0, 0, 0, 1, 0, 0}, 1, 0},
                    WiringCase{"Hn1Weight1", {1, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0},
                    WiringCase{"Hn1Weight2", {0, 1, 0, 0, 0, 0, 0, 0, 0}, -5, 0},
                    WiringCase{"Hn2Bias", {0, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 1},
                    WiringCase{"Hn2Weight1", {0, 0, 1, 0, 0, 0, 0, 0, 0}, 0, 3},
                    WiringCase{"Hn2Weight2", {0, 0, 0, 1, 0, 0, 0, 0, 0}, 0, -5}),
    [](const auto& c) { return std::string(c.param.name); });

// The biases 800 and -800 fix the hidden outputs whatever the inputs are. ON's sum is then 2 * 1 +
// (-7) * 0 = 2; with the two weights exchanged it would be -7.
TEST(Evaluate, OutputWeightIGoesWithHiddenNodeI) {
  // HN(1) saturates to 1 and HN(2) to 0, so ON's sum is exactly Weight(1).
  Network net = makeNetwork({0, 0, 0, 0, 2.0, -7.0, 800, -800, 0});
  Evaluate(net, 0.0, 0.0);
  EXPECT_EQ(net.ON.Output, Activation(2.0));
}

TEST(Evaluate, OverwritesOutputsAndKeepsEverythingElse) {
  Network net = makeNetwork({0.5, -0.5, -0.3, 0.4, 0.6, -0.4, 0.1, -0.2, 0.05});
  // No sigmoid can return 7 or -7, so the hidden outputs checked below must have been written by
  // Evaluate. The Deltas are nonzero so that clearing them would be noticed.
  net.HN(1).Output = 7.0;
  net.HN(2).Output = -7.0;
  net.ON.Output = 9.0;
  net.HN(1).Delta = 0.01;
  net.HN(2).Delta = -0.02;
  net.ON.Delta = 0.03;
  // The copy has to be taken after the markers are set and before the call, since Evaluate writes
  // into net itself.
  const Network before = net;

  Evaluate(net, 1.0, 0.0);

  // For inputs (1, 0) the sums are 0.1 + 0.5 = 0.6 for HN(1) and -0.2 - 0.3 = -0.5 for HN(2).
  EXPECT_NEAR(net.HN(1).Output, 0.645656306, 1e-9);
  EXPECT_NEAR(net.HN(2).Output, 0.377540669, 1e-9);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(net.HN(i).Bias, before.HN(i).Bias);
    EXPECT_EQ(net.HN(i).Weight(1), before.HN(i).Weight(1));
    EXPECT_EQ(net.HN(i).Weight(2), before.HN(i).Weight(2));
    EXPECT_EQ(net.HN(i).Delta, before.HN(i).Delta);
  }
  EXPECT_EQ(net.ON.Bias, before.ON.Bias);
  EXPECT_EQ(net.ON.Weight(1), before.ON.Weight(1));
  EXPECT_EQ(net.ON.Weight(2), before.ON.Weight(2));
  EXPECT_EQ(net.ON.Delta, before.ON.Delta);
}

TEST(Evaluate, ExtremeInputsSaturateAndNaNComesOnlyFromNaNOrOpposedInfinities) {
  // Every hidden weight is positive, so the only way to form inf - inf inside a hidden node
  // is an input pair of opposite infinities.
  const Network start = makeNetwork({0.3, 0.2, 0.25, 0.45, 0.6, -0.4, 0.1, -0.2, 0.05});
  // The finite values stay finite inside the hidden nodes because each node's two weights add up
  // to less than 1: at most 0.7 * 1.7e308 = 1.19e308, below the largest double. Changing the
  // weights could turn a finite row into an overflow.
  const std::vector<double> values = {0.0,     1.0,      -1.0, 1e-300, 1e300, -1e300,
                                      1.7e308, -1.7e308, kInf, -kInf,  kNaN};
  for (double in1 : values) {
    for (double in2 : values) {
      SCOPED_TRACE(testing::Message() << in1 << ", " << in2);
      Network net = start;
      const double y = Evaluate(net, in1, in2);
      const bool nanInput = std::isnan(in1) || std::isnan(in2);
      // Infinities of the same sign simply saturate the hidden nodes to 0 or 1. Only opposite
      // signs make the sum inf - inf, which is NaN.
      const bool opposedInfinities = std::isinf(in1) && std::isinf(in2) && (in1 > 0) != (in2 > 0);
      if (nanInput || opposedInfinities) {
        EXPECT_TRUE(std::isnan(y));
        // The range checks below must be skipped here, since every ordered comparison with NaN is
        // false.
        continue;
      }
      for (double out : {net.HN(1).Output, net.HN(2).Output, net.ON.Output}) {
        EXPECT_GE(out, 0.0);
        EXPECT_LE(out, 1.0);
      }
    }
  }
}

// --- ScaleNetwork, DampNetwork ----------------------------------------------------------

struct ScaleCase {
  double factor;
  // Differs from factor where factor lies above 0.99999: such a factor counts as 1 and leaves the
  // weights alone.
  double applied;  // the multiplier that must reach the weights
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << "factor " << c.factor;
}

class ScaleNetworkFactor : public testing::TestWithParam<ScaleCase> {};

// Output and Delta get nonzero values first, because a field holding 0 would look untouched under
// any finite factor. The weights are compared exactly, so each must be the result of one
// multiplication by the applied factor.
TEST_P(ScaleNetworkFactor, ScalesBiasAndWeightsOnly) {
  const ScaleCase& c = GetParam();
  Network net = makeNetwork({-2.0, 0.5, -0.25, 3.0, 8.0, -6.0, 1.0, 4.0, -1.5});
  for (int i = 1; i <= 2; ++i) {
    net.HN(i).Output = 0.3 * i;
    net.HN(i).Delta = -0.01 * i;
  }
  net.ON.Output = 0.7;
  net.ON.Delta = 0.1;
  const Network before = net;

  ScaleNetwork(net, c.factor);

  // Both arrays list the nodes in the same order, so one index pairs a node with its own earlier
  // state.
  const NodeRecord* now[3] = {&net.HN(1), &net.HN(2), &net.ON};
  const NodeRecord* was[3] = {&before.HN(1), &before.HN(2), &before.ON};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);
    EXPECT_EQ(now[n]->Bias, was[n]->Bias * c.applied);
    EXPECT_EQ(now[n]->Weight(1), was[n]->Weight(1) * c.applied);
    EXPECT_EQ(now[n]->Weight(2), was[n]->Weight(2) * c.applied);
    EXPECT_EQ(now[n]->Output, was[n]->Output);
    EXPECT_EQ(now[n]->Delta, was[n]->Delta);
  }
}

// The cases sit close around the threshold: 0.99999 is applied, while 0.9999900000000002 already
// counts as 1. There is no lower limit, so 0 wipes the weights and -2 flips their signs.
INSTANTIATE_TEST_SUITE_P(
    ScaleNetwork, ScaleNetworkFactor,
    testing::Values(ScaleCase{0.99999, 0.99999},  // the threshold itself is applied
                    ScaleCase{0.999995, 1.0}, ScaleCase{0.9999900000000002, 1.0},
                    ScaleCase{1.0, 1.0}, ScaleCase{1.5, 1.0}, ScaleCase{0.5, 0.5},
                    ScaleCase{0.996252, 0.996252}, ScaleCase{0.0, 0.0},
                    ScaleCase{-2.0, -2.0}));  // a negative factor is applied as it is

TEST(ScaleNetwork, ThresholdKeepsExactValues) {
  Network net = makeNetwork({-2.0, 0.5, 0, 0, 0, 0, 1.0, 0, 0});
  ScaleNetwork(net, 0.99999);
  EXPECT_EQ(net.HN(1).Bias, 0.99999);
  EXPECT_EQ(net.HN(1).Weight(1), -1.99998);
  // This factor is above the threshold, so the second call must leave the bias at the value the
  // first one gave it.
  ScaleNetwork(net, 0.999995);
  EXPECT_EQ(net.HN(1).Bias, 0.99999);
}

TEST(ScaleNode, LeavesOutputAndDelta) {
  // The initializer follows the member order: Bias, the two weights, Output, Delta.
  NodeRecord node{2.0, {3.0, -4.0}, 0.9, 0.1};
  ScaleNode(node, 0.5);
  EXPECT_EQ(node.Bias, 1.0);
  EXPECT_EQ(node.Weight(1), 1.5);
  EXPECT_EQ(node.Weight(2), -2.0);
  EXPECT_EQ(node.Output, 0.9);
  EXPECT_EQ(node.Delta, 0.1);
}

// Unlike ScaleNetwork, damping also reaches Output and Delta. Fields checked with EXPECT_EQ hold
// values whose product with 0.75 is exact in binary; the Deltas, such as 0.1, are not exact and
// get the few units of slack that EXPECT_DOUBLE_EQ allows.
TEST(DampNetwork, MultipliesAllFiveFieldsOfEveryNodeByThreeQuarters) {
  Network net = makeNetwork({-2.0, 0.5, -0.25, 3.0, 8.0, -6.0, 1.0, 4.0, -1.5});
  net.HN(1).Output = 0.5;
  net.HN(1).Delta = 0.1;
  net.HN(2).Output = 0.25;
  net.HN(2).Delta = -0.2;
  net.ON.Output = 1.0;
  net.ON.Delta = 0.04;

  DampNetwork(net);

  EXPECT_EQ(net.HN(1).Bias, 0.75);
  EXPECT_EQ(net.HN(1).Weight(1), -1.5);
  EXPECT_EQ(net.HN(1).Weight(2), 0.375);
  EXPECT_EQ(net.HN(1).Output, 0.375);
  EXPECT_DOUBLE_EQ(net.HN(1).Delta, 0.075);
  EXPECT_EQ(net.HN(2).Bias, 3.0);
  EXPECT_EQ(net.HN(2).Weight(1), -0.1875);
  EXPECT_EQ(net.HN(2).Weight(2), 2.25);
  EXPECT_EQ(net.HN(2).Output, 0.1875);
  EXPECT_DOUBLE_EQ(net.HN(2).Delta, -0.15);
  EXPECT_EQ(net.ON.Bias, -1.125);
  EXPECT_EQ(net.ON.Weight(1), 6.0);
  EXPECT_EQ(net.ON.Weight(2), -4.5);
  EXPECT_EQ(net.ON.Output, 0.75);
  EXPECT_DOUBLE_EQ(net.ON.Delta, 0.03);
}

// Damping keeps no memory of earlier calls, so two calls multiply by 0.75 * 0.75 = 0.5625: an
// Output of 0.8 becomes 0.45 and a Delta of -0.08 becomes -0.045.
TEST(DampNetwork, TwiceMultipliesByNineSixteenths) {
  Network net = makeNetwork({-2.0, 0.5, -0.25, 3.0, 8.0, -6.0, 1.0, 4.0, -1.5});
  for (NodeRecord* n : {&net.HN(1), &net.HN(2), &net.ON}) {
    n->Output = 0.8;
    n->Delta = -0.08;
  }
  const Network before = net;

  DampNetwork(net);
  DampNetwork(net);

  const NodeRecord* now[3] = {&net.HN(1), &net.HN(2), &net.ON};
  const NodeRecord* was[3] = {&before.HN(1), &before.HN(2), &before.ON};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);
    // 0.75 and 0.5625 are exact in binary, so for these values both routes give the same bits.
    EXPECT_EQ(now[n]->Bias, was[n]->Bias * 0.5625);
    EXPECT_EQ(now[n]->Weight(1), was[n]->Weight(1) * 0.5625);
    EXPECT_EQ(now[n]->Weight(2), was[n]->Weight(2) * 0.5625);
    EXPECT_DOUBLE_EQ(now[n]->Output, 0.45);
    EXPECT_DOUBLE_EQ(now[n]->Delta, -0.045);
  }
}

TEST(ForwardPass, TheTrainingStepSeesExactlyTheOutputsTheTestCommandComputes) {
  // At rate 1 no weight decay acts, so the step's forward pass runs on the network as it is:
  // the outputs it leaves must be Evaluate's, bit for bit, also at extremes.
  const std::vector<fixtures::Weights> networks{
      {0.213, 4.65, -3.239, 1.5, -2.25, 7.0, -0.5, 0.125, 3.0},
      {-40.0, 35.0, 800.0, -800.0, 1e-300, -1e300, 0.0, -0.0, 12.5},
      {std::nan(""), 1.0, -1.0, 0.5, 0.25, -0.125, 2.0, -2.0, 0.0},
  };
  for (const fixtures::Weights& w : networks) {
    for (const auto& [in1, in2] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}, {1.0, 1.0},
                                   {-0.37, 1e8}}) {
      Network evaluated = makeNetwork(w);
      const double output = Evaluate(evaluated, in1, in2);
      // Forward works on a temporary network, so its results can be read only from the returned
      // pass.
      const ForwardPass pass = Forward(makeNetwork(w), in1, in2);
      Network stepped = makeNetwork(w);
      TrainStep(stepped, 1.0, in1, in2, 0.9);
      // Comparing bit patterns lets the network with a NaN weight take part, since NaN never
      // equals itself as a double. It also tells 0.0 from -0.0.
      const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
      EXPECT_EQ(bits(pass.output), bits(output)) << in1 << " " << in2;
      EXPECT_EQ(bits(stepped.ON.Output), bits(output)) << in1 << " " << in2;
      EXPECT_EQ(bits(stepped.HN(1).Output), bits(evaluated.HN(1).Output));
      EXPECT_EQ(bits(stepped.HN(2).Output), bits(evaluated.HN(2).Output));
      EXPECT_EQ(bits(pass.out1), bits(evaluated.HN(1).Output));
    }
  }
}

}  // namespace
}  // namespace quillmere
