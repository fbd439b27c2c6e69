/*
 * Checks the random draws and the weights made from them. Range, spread and repeatability of the
 * raw draws come first, then the two functions that turn draws into weights. Several tests run a
 * second generator from the same seed in step with the first: it predicts the values a function
 * should have used and shows how many draws were taken. Both generators must therefore consume the
 * same number of draws, in the same order.
 */
#include "model/random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "model/network.h"

namespace quillmere {
namespace {

TEST(RandomSource, DrawsLieInZeroToOneAndAreMultiplesOfTwoToTheMinus24) {
  RandomSource random(12345);
  // The extremes start at the opposite ends of the interval, so the first draw replaces both of
  // them, apart from an exact 0 for highest.
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 1'000'000; ++i) {
    const float r = random.Next();
    ASSERT_GE(r, 0.0f) << "draw " << i;
    ASSERT_LT(r, 1.0f) << "draw " << i;
    // 16777216 is 2^24, so a multiple of 2^-24 becomes a whole number: 0.5 gives 8388608. A finer
    // fraction would fail the floor comparison.
    const float scaled = r * 16777216.0f;  // exact: r has at most 24 significant bits
    ASSERT_EQ(scaled, std::floor(scaled)) << "draw " << i;
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  // A million draws reach close to both ends of the interval.
  EXPECT_LT(lowest, 1e-4f);
  // An end strip of width 1e-4 should catch about 100 of a million uniform draws, so missing one
  // entirely would be a clear fault in the spread.
  EXPECT_GT(highest, 1.0f - 1e-4f);
}

TEST(RandomSource, IsRoughlyUniform) {
  RandomSource random(99);
  std::array<int, 10> bins{};
  constexpr int kDraws = 200'000;
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float r = random.Next();
    sum += r;
    // The index stays within 0 to 9 because draws lie below 1. Even the largest, 1 - 2^-24, gives
    // a product that rounds to just under 10 and lands in bin 9.
    ++bins[static_cast<std::size_t>(r * 10.0f)];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (int b = 0; b < 10; ++b) {
    // Each bin should hold about 20,000 draws and may be off by 2,000.
    EXPECT_NEAR(bins[static_cast<std::size_t>(b)], kDraws / 10, kDraws / 100) << "bin " << b;
  }
}

TEST(RandomSource, SameSeedGivesSameSequence) {
  RandomSource a(2024);
  RandomSource b(2024);
  for (int i = 0; i < 10'000; ++i) ASSERT_EQ(a.Next(), b.Next()) << "draw " << i;
}

TEST(RandomSource, DefaultSeedIsTheSameAtEveryStart) {
  RandomSource a;
  RandomSource b;
  RandomSource explicitSeed(RandomSource::kDefaultSeed);
  for (int i = 0; i < 1000; ++i) {
    const float r = a.Next();
    ASSERT_EQ(r, b.Next()) << "draw " << i;
    ASSERT_EQ(r, explicitSeed.Next()) << "draw " << i;
  }
}

// A few equal pairs are tolerated, since independent draws from a finite set of values can
// coincide.
TEST(RandomSource, DifferentSeedsGiveDifferentSequences) {
  RandomSource a(1);
  RandomSource b(2);
  int same = 0;
  for (int i = 0; i < 1000; ++i) same += a.Next() == b.Next() ? 1 : 0;
  EXPECT_LT(same, 5);
}

TEST(RandomSource, ConsecutiveDrawsDiffer) {
  RandomSource random;
  float previous = random.Next();
  int repeats = 0;
  for (int i = 0; i < 10'000; ++i) {
    const float r = random.Next();
    repeats += r == previous ? 1 : 0;
    previous = r;
  }
  EXPECT_LT(repeats, 3);
}

// The twin supplies the draw that RandomWeight used. The product must be rounded as a float before
// widening; multiplying in double could give other low bits, for instance with 0.1f.
TEST(RandomWeight, IsTheNextDrawTimesTheRangeInSinglePrecision) {
  RandomSource random(77);
  RandomSource twin(77);
  for (float range : {1.0f, 2.0f, 0.1f, -3.0f, 10.0f}) {
    const double w = RandomWeight(random, range);
    const float r = twin.Next();
    EXPECT_EQ(w, static_cast<double>(r * range)) << range;
  }
}

TEST(RandomWeight, WithRangeOneNeverReachesOne) {
  RandomSource random(5);
  for (int i = 0; i < 100'000; ++i) {
    const double w = RandomWeight(random, 1.0f);
    ASSERT_GE(w, 0.0);
    ASSERT_LT(w, 1.0);
  }
}

// Each node gets its own nonzero Output and Delta, so clearing them or mixing up nodes would show.
Network networkWithMarkers() {
  Network net;
  const double outputs[3] = {0.25, 0.75, 0.5};
  const double deltas[3] = {0.01, -0.02, 0.03};
  NodeRecord* nodes[3] = {&net.HN(1), &net.HN(2), &net.ON};
  for (int n = 0; n < 3; ++n) {
    nodes[n]->Output = outputs[n];
    nodes[n]->Delta = deltas[n];
  }
  return net;
}

// A draw in [0, 1) less 0.5 gives [-0.5, 0.5): a draw of 0 gives -0.5, and 0.5 itself is out of
// reach.
TEST(RandomizeWeights, GivesNineValuesInHalfOpenRangeAndLeavesOutputAndDelta) {
  RandomSource random(31);
  Network net = networkWithMarkers();
  for (int call = 0; call < 1000; ++call) {
    RandomizeWeights(net, random);
    for (const NodeRecord* node : {&net.HN(1), &net.HN(2), &net.ON}) {
      for (double v : {node->Bias, node->Weight(1), node->Weight(2)}) {
        ASSERT_GE(v, -0.5) << "call " << call;
        ASSERT_LT(v, 0.5) << "call " << call;
      }
    }
  }
  EXPECT_EQ(net.HN(1).Output, 0.25);
  EXPECT_EQ(net.HN(2).Output, 0.75);
  EXPECT_EQ(net.ON.Output, 0.5);
  EXPECT_EQ(net.HN(1).Delta, 0.01);
  EXPECT_EQ(net.HN(2).Delta, -0.02);
  EXPECT_EQ(net.ON.Delta, 0.03);
}

TEST(RandomizeWeights, DrawsInOrderHiddenOneHiddenTwoOutputWeightsBeforeBias) {
  RandomSource random(4242);
  RandomSource twin(4242);
  Network net;
  RandomizeWeights(net, random);

  // The array position is the draw number, so this order is part of what a seed means: changing it
  // would give the same seed another starting network.
  double* const order[9] = {&net.HN(1).Weight(1), &net.HN(1).Weight(2), &net.HN(1).Bias,
                            &net.HN(2).Weight(1), &net.HN(2).Weight(2), &net.HN(2).Bias,
                            &net.ON.Weight(1),    &net.ON.Weight(2),    &net.ON.Bias};
  for (int k = 0; k < 9; ++k) {
    const double expected = static_cast<double>(twin.Next()) - 0.5;
    EXPECT_EQ(*order[k], expected) << "draw " << k;
  }
  // Exactly nine draws were consumed.
  EXPECT_EQ(random.Next(), twin.Next());
}

TEST(RandomizeWeights, TwoCallsInARowDiffer) {
  RandomSource random;
  Network net;
  RandomizeWeights(net, random);
  // The copy keeps the first set of weights, because the second call overwrites net in place.
  const Network first = net;
  RandomizeWeights(net, random);
  int changed = 0;
  const NodeRecord* now[3] = {&net.HN(1), &net.HN(2), &net.ON};
  const NodeRecord* was[3] = {&first.HN(1), &first.HN(2), &first.ON};
  for (int n = 0; n < 3; ++n) {
    changed += now[n]->Bias != was[n]->Bias ? 1 : 0;
    changed += now[n]->Weight(1) != was[n]->Weight(1) ? 1 : 0;
    changed += now[n]->Weight(2) != was[n]->Weight(2) ? 1 : 0;
  }
  // All nine values must change; the default seed makes the outcome the same in every run.
  EXPECT_EQ(changed, 9);
}

}  // namespace
}  // namespace quillmere
