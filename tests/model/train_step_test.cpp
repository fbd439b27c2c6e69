#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "fixtures/network_fixtures.h"
#include "model/network.h"

namespace quillmere {
namespace {

constexpr double kCap = 0.15000000596046448;  // 0.15 in single precision, widened

using fixtures::makeNetwork;
using fixtures::Weights;

std::array<const NodeRecord*, 3> nodesOf(const Network& net) {
  return {&net.HN(1), &net.HN(2), &net.ON};
}

constexpr Weights kExampleWeights = {0.5, -0.5, -0.3, 0.4, 0.6, -0.4, 0.1, -0.2, 0.05};

// --- Whole steps against numbers worked out by hand ------------------------------------

struct NodeAfter {
  double output, delta, bias, weight1, weight2;
};

struct StepCase {
  const char* name;
  double rate, input1, input2, target;
  std::array<NodeAfter, 3> after;  // HN(1), HN(2), ON
  double tolerance;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class TrainStepExample : public testing::TestWithParam<StepCase> {};

TEST_P(TrainStepExample, GivesEveryFieldOfEveryNode) {
  const StepCase& c = GetParam();
  Network net = makeNetwork(kExampleWeights);
  TrainStep(net, c.rate, c.input1, c.input2, c.target);
  const char* names[3] = {"HN(1)", "HN(2)", "ON"};
  const auto nodes = nodesOf(net);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(names[n]);
    const NodeAfter& e = c.after[n];
    EXPECT_NEAR(nodes[n]->Output, e.output, c.tolerance);
    EXPECT_NEAR(nodes[n]->Delta, e.delta, c.tolerance);
    EXPECT_NEAR(nodes[n]->Bias, e.bias, c.tolerance);
    EXPECT_NEAR(nodes[n]->Weight(1), e.weight1, c.tolerance);
    EXPECT_NEAR(nodes[n]->Weight(2), e.weight2, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TrainStep, TrainStepExample,
    testing::Values(
        // Rate 1: the decay factor 0.9999952 counts as 1. Six decimals.
        StepCase{"RateOneNoDecay",
                 1.0,
                 1.0,
                 0.0,
                 0.9,
                 {{{0.645656, 0.005529, 0.105529, 0.505529, -0.5},
                   {0.377541, -0.003786, -0.203786, -0.303786, 0.4},
                   {0.571109, 0.04028, 0.09028, 0.626007, -0.384793}}},
                 5e-7 + 1e-12},
        // Rate 4: decay by 0.99625168 before the forward pass, both inputs 1, and an output
        // error term of -0.22 that no cap touches.
        StepCase{"RateFourDecaysFirst",
                 4.0,
                 1.0,
                 1.0,
                 0.1,
                 {{{0.5248857124386205, -0.13120906363731447, -0.42521108673495817,
                    -0.02671041547775932, -1.0229620936207564},
                   {0.4751142875613795, 0.08747270909154298, 0.15064050073757249,
                    0.051015332923272816, 0.7483915076233707},
                   {0.5434476929419692, -0.22004965225776707, -0.8303860251239185,
                    0.13574733289704316, -0.8166956062995121}}},
                 1e-12},
        // Rate 2.5 with fractional and negative inputs: each weight goes with its own input.
        StepCase{"FractionalInputs",
                 2.5,
                 0.75,
                 -1.5,
                 0.9,
                 {{{0.7728415179515483, 0.02363255812893022, 0.15903454412452458,
                    0.5440767905027393, -0.5883878369944835},
                   {0.26414793861734503, -0.017443667894614805, -0.2435154673409351,
                    -0.3325663237089998, 0.46522634981360167},
                   {0.6005733314286702, 0.08978495986120674, 0.2744389740541164, 0.7731927544840788,
                    -0.3405213150433491}}},
                 1e-12}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(TrainStep, WorkedExampleLeavesWeightsOfAZeroInputUntouched) {
  Network net = makeNetwork(kExampleWeights);
  TrainStep(net, 1.0, 1.0, 0.0, 0.9);
  EXPECT_EQ(net.HN(1).Weight(2), -0.5);
  EXPECT_EQ(net.HN(2).Weight(2), 0.4);
}

// --- The caps --------------------------------------------------------------------------

TEST(TrainStep, CapsOutputDeltaFromAboveAtSinglePrecisionFifteenHundredths) {
  // All zero, rate 4, row (1, 0) -> 0.9: every output is 0.5 and ON.Delta would be
  // 0.25 * 0.4 * 2 = 0.2.
  Network net;
  TrainStep(net, 4.0, 1.0, 0.0, 0.9);
  EXPECT_EQ(net.ON.Delta, kCap);
  EXPECT_NEAR(net.ON.Bias, 0.600000024, 1e-9);
  EXPECT_NE(net.ON.Bias, 0.6);
  EXPECT_NEAR(net.ON.Weight(1), 0.300000012, 1e-9);
  EXPECT_NEAR(net.ON.Weight(2), 0.300000012, 1e-9);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(net.HN(i).Output, 0.5);
    EXPECT_EQ(net.HN(i).Delta, 0.0);
    EXPECT_EQ(net.HN(i).Bias, 0.0);
    EXPECT_EQ(net.HN(i).Weight(1), 0.0);
    EXPECT_EQ(net.HN(i).Weight(2), 0.0);
  }
}

TEST(TrainStep, HasNoLowerCapOnOutputDelta) {
  Network net;
  TrainStep(net, 4.0, 1.0, 0.0, 0.1);
  EXPECT_NEAR(net.ON.Delta, -0.2, 1e-15);
  EXPECT_NEAR(net.ON.Bias, -0.8, 1e-15);
  EXPECT_NEAR(net.ON.Weight(1), -0.4, 1e-15);
  EXPECT_NEAR(net.ON.Weight(2), -0.4, 1e-15);
  EXPECT_EQ(net.HN(1).Delta, 0.0);
  EXPECT_EQ(net.HN(2).Delta, 0.0);
}

// On an all-zero network at rate 1, ON.Delta = 0.25 * (target - 0.5) * 0.5, so the target
// places the uncapped term wherever a case needs it.
struct OutputCapCase {
  const char* name;
  double target;
  double delta;  // ON.Delta after the step
};

void PrintTo(const OutputCapCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputDeltaCap : public testing::TestWithParam<OutputCapCase> {};

TEST_P(OutputDeltaCap, ComparesInSinglePrecision) {
  const OutputCapCase& c = GetParam();
  Network net;
  TrainStep(net, 1.0, 0.0, 0.0, c.target);
  EXPECT_NEAR(net.ON.Delta, c.delta, 1e-13);
  EXPECT_NEAR(net.ON.Bias, c.delta, 1e-13);  // bias += 1 * delta
}

INSTANTIATE_TEST_SUITE_P(TrainStep, OutputDeltaCap,
                         testing::Values(OutputCapCase{"Below", 1.7, 0.15},
                                         // 0.15000001 lies above the widened cap 0.150000006 but
                                         // rounds to 0.15 in single precision, so it is not capped.
                                         OutputCapCase{"AboveInDoubleButEqualInSingle", 1.70000008,
                                                       0.15000001},
                                         // 0.15000002 rounds to the next single above 0.15: capped.
                                         OutputCapCase{"AboveInSingle", 1.70000016, kCap},
                                         OutputCapCase{"FarAbove", 100.0, kCap},
                                         OutputCapCase{"LargeNegativeStays", -1e6, -125000.0625}),
                         [](const auto& c) { return std::string(c.param.name); });

// HN(1) and HN(2) at 0 give outputs 0.5; ON.Weight = (w, -w) keeps ON's sum at 0, and the
// target 1.5 makes ON.Delta 0.125. Then HN(1).Delta = 0.25 * w * 0.125 and HN(2).Delta is its
// negative.
struct HiddenCapCase {
  const char* name;
  double outputWeight;
  double hiddenDelta;  // HN(1).Delta after the step; HN(2).Delta is its negative
};

void PrintTo(const HiddenCapCase& c, std::ostream* os) {
  *os << c.name;
}

class HiddenDeltaCap : public testing::TestWithParam<HiddenCapCase> {};

TEST_P(HiddenDeltaCap, ComparesInDoubleOnBothSides) {
  const HiddenCapCase& c = GetParam();
  Network net = makeNetwork({0, 0, 0, 0, c.outputWeight, -c.outputWeight, 0, 0, 0});
  TrainStep(net, 1.0, 1.0, 1.0, 1.5);
  ASSERT_EQ(net.ON.Delta, 0.125);
  EXPECT_NEAR(net.HN(1).Delta, c.hiddenDelta, 1e-13);
  EXPECT_NEAR(net.HN(2).Delta, -c.hiddenDelta, 1e-13);
  EXPECT_NEAR(net.HN(1).Bias, c.hiddenDelta, 1e-13);
  EXPECT_NEAR(net.HN(2).Weight(2), -c.hiddenDelta, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(TrainStep, HiddenDeltaCap,
                         testing::Values(HiddenCapCase{"Below", 4.8, 0.15},
                                         // 0.15000001 equals 0.15 in single precision, but the
                                         // hidden caps compare in double: capped.
                                         HiddenCapCase{"AboveInDoubleOnly", 4.80000032, kCap},
                                         HiddenCapCase{"FarAbove", 1000.0, kCap},
                                         HiddenCapCase{"Small", 0.8, 0.025}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TrainStep, HiddenDeltaUsesCappedOutputDeltaAndOutputWeightsFromBeforeTheStep) {
  // ON's sum is -1 + 0.5 + 0.5 = 0; target 100 makes the raw ON.Delta 12.4375, capped.
  Network net = makeNetwork({0, 0, 0, 0, 1.0, 1.0, 0, 0, -1.0});
  TrainStep(net, 1.0, 0.0, 0.0, 100.0);
  ASSERT_EQ(net.ON.Delta, kCap);
  // 0.25 * (1 * 0.150000006) * 1: neither the raw 12.4375 nor the updated weight 1.075.
  EXPECT_NEAR(net.HN(1).Delta, 0.03750000149011612, 1e-15);
  EXPECT_NEAR(net.HN(2).Delta, 0.03750000149011612, 1e-15);
  EXPECT_NEAR(net.ON.Weight(1), 1.0750000029802322, 1e-15);  // 1 + 1 * 0.5 * 0.150000006
}

// --- Decay -------------------------------------------------------------------------------

// A target equal to the output that the step's own forward pass will produce (after the
// decay): every error term is 0, and only the decay moves the weights.
struct DecayCase {
  const char* name;
  double rate;
  double factor;  // 1 - (rate - 0.300000012)^4 * 0.0000199999995, or 1 where that is above 0.99999
};

void PrintTo(const DecayCase& c, std::ostream* os) {
  *os << c.name;
}

class TrainStepDecay : public testing::TestWithParam<DecayCase> {};

TEST_P(TrainStepDecay, OnlyDecayActsWhenTargetEqualsOutput) {
  const DecayCase& c = GetParam();
  const Network start = makeNetwork(kExampleWeights);
  Network decayed = start;
  ScaleNetwork(decayed, c.factor);
  const double target = Evaluate(decayed, 1.0, 0.0);

  Network net = start;
  TrainStep(net, c.rate, 1.0, 0.0, target);

  const auto now = nodesOf(net);
  const auto was = nodesOf(start);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);
    const double tol = 1e-13;  // far below any decay, a few dozen units in the last place
    EXPECT_NEAR(now[n]->Delta, 0.0, tol);
    EXPECT_NEAR(now[n]->Bias, was[n]->Bias * c.factor, tol);
    EXPECT_NEAR(now[n]->Weight(1), was[n]->Weight(1) * c.factor, tol);
    EXPECT_NEAR(now[n]->Weight(2), was[n]->Weight(2) * c.factor, tol);
  }
}

INSTANTIATE_TEST_SUITE_P(TrainStep, TrainStepDecay,
                         testing::Values(DecayCase{"RateOne", 1.0, 1.0},
                                         DecayCase{"RateJustInside", 1.14, 1.0},
                                         DecayCase{"RateJustOutside", 1.15, 0.9999895598758494},
                                         DecayCase{"RateFour", 4.0, 0.9962516781429971},
                                         DecayCase{"NegativeRate", -0.6, 0.9999868779996363},
                                         // A very high rate gives a negative factor: applied.
                                         DecayCase{"RateForty", 40.0, -48.68119244727535}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TrainStep, TargetEqualToOutputAtRateOneChangesNoWeight) {
  const Network start = makeNetwork(kExampleWeights);
  Network probe = start;
  const double target = Evaluate(probe, 0.0, 1.0);
  Network net = start;
  TrainStep(net, 1.0, 0.0, 1.0, target);
  const auto now = nodesOf(net);
  const auto was = nodesOf(start);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);
    EXPECT_EQ(now[n]->Bias, was[n]->Bias);
    EXPECT_EQ(now[n]->Weight(1), was[n]->Weight(1));
    EXPECT_EQ(now[n]->Weight(2), was[n]->Weight(2));
    EXPECT_EQ(now[n]->Delta, 0.0);
  }
}

TEST(TrainStep, RateZeroChangesNoWeightAndRecomputesOutputs) {
  const Network start = [] {
    Network n = makeNetwork(kExampleWeights);
    for (NodeRecord* node : {&n.HN(1), &n.HN(2), &n.ON}) {
      node->Output = 0.123;
      node->Delta = 0.0456;
    }
    return n;
  }();
  Network expected = start;
  Evaluate(expected, 1.0, 1.0);

  Network net = start;
  TrainStep(net, 0.0, 1.0, 1.0, 0.1);

  const auto now = nodesOf(net);
  const auto was = nodesOf(start);
  const auto outs = nodesOf(expected);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(testing::Message() << "node " << n);
    EXPECT_EQ(now[n]->Bias, was[n]->Bias);
    EXPECT_EQ(now[n]->Weight(1), was[n]->Weight(1));
    EXPECT_EQ(now[n]->Weight(2), was[n]->Weight(2));
    EXPECT_EQ(now[n]->Output, outs[n]->Output);
    // The error terms are recomputed too, and with rate 0 they are 0.
    EXPECT_EQ(now[n]->Delta, 0.0);
  }
}

// --- Extreme rows ------------------------------------------------------------------------

// Every hidden weight positive, so inf - inf can arise in a hidden node only from inputs
// that are infinities of opposite sign.
constexpr Weights kPositiveHidden = {0.3, 0.2, 0.25, 0.45, 0.6, -0.4, 0.1, -0.2, 0.05};

TEST(TrainStep, HugeFiniteRowsKeepEveryFieldFinite) {
  // 1e300 keeps rate x input finite; the sums in the forward pass may still be of any size.
  const double values[] = {0.0, 1.0, 1e-300, 1e300, -1e300};
  for (double in1 : values) {
    for (double in2 : values) {
      for (double target : {0.9, 1e300, -1e300}) {
        SCOPED_TRACE(testing::Message() << in1 << " " << in2 << " " << target);
        Network net = makeNetwork(kExampleWeights);
        TrainStep(net, 4.0, in1, in2, target);
        for (const NodeRecord* node : nodesOf(net)) {
          EXPECT_TRUE(std::isfinite(node->Bias));
          EXPECT_TRUE(std::isfinite(node->Weight(1)));
          EXPECT_TRUE(std::isfinite(node->Weight(2)));
          EXPECT_TRUE(std::isfinite(node->Delta));
          EXPECT_GE(node->Output, 0.0);
          EXPECT_LE(node->Output, 1.0);
        }
        EXPECT_LE(net.ON.Delta, kCap);
        EXPECT_LE(std::abs(net.HN(1).Delta), kCap);
        EXPECT_LE(std::abs(net.HN(2).Delta), kCap);
      }
    }
  }
}

TEST(TrainStep, NonFiniteRowsGiveOutputsInRangeOrNaNOnlyFromNaNOrOpposedInfinities) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, 1.0, -1e300, kInf, -kInf, kNaN};
  for (double in1 : values) {
    for (double in2 : values) {
      for (double target : {0.1, kInf, -kInf, kNaN}) {
        SCOPED_TRACE(testing::Message() << in1 << " " << in2 << " " << target);
        Network net = makeNetwork(kPositiveHidden);
        TrainStep(net, 1.0, in1, in2, target);
        const bool nanRow = std::isnan(in1) || std::isnan(in2) ||
                            (std::isinf(in1) && std::isinf(in2) && (in1 > 0) != (in2 > 0));
        for (const NodeRecord* node : nodesOf(net)) {
          if (nanRow) {
            EXPECT_TRUE(std::isnan(node->Output));
          } else {
            EXPECT_TRUE(node->Output >= 0.0 && node->Output <= 1.0) << node->Output;
          }
        }
        EXPECT_FALSE(net.ON.Delta > kCap);
        EXPECT_FALSE(std::abs(net.HN(1).Delta) > kCap);
        EXPECT_FALSE(std::abs(net.HN(2).Delta) > kCap);
      }
    }
  }
}

}  // namespace
}  // namespace quillmere
