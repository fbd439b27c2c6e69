// Why a start was not learnt, each rule on a state made by hand.
#include "lab/failure_class.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/parameters.h"

namespace quillmere {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Small weights (no hidden node near 0 or 1), the XOR inputs, and a largest error that fell
// steadily from .6 to .5 over the last tenth.
CapState Moderate() {
  CapState s;
  for (const ParameterInfo& p : kParameters) ValueOf(s.net, p.id) = 0.25;
  s.rowInputs = {std::array{0.0, 0.0}, std::array{0.0, 1.0}, std::array{1.0, 0.0},
                 std::array{1.0, 1.0}};
  s.tenthBefore = s.highest = 0.6;
  s.lowest = s.last = 0.5;
  return s;
}

struct Case {
  const char* what;
  void (*change)(CapState&);
  FailureClass expected;
};

const Case kCases[] = {
    {"still falling", [](CapState&) {}, FailureClass::Slow},
    {"a NaN weight", [](CapState& s) { s.net.HN(2).Weight(1) = kNaN; }, FailureClass::BlownUp},
    {"an infinite bias", [](CapState& s) { s.net.ON.Bias = -kInf; }, FailureClass::BlownUp},
    {"an infinite error", [](CapState& s) { s.last = s.highest = kInf; }, FailureClass::BlownUp},
    {"a NaN error, flat before", [](CapState& s) { s.last = s.lowest = s.highest = kNaN; },
     FailureClass::BlownUp},
    // HN(1)'s bias of -20 puts it near 0 on (0, 0), (0, 1) and (1, 0).
    {"hidden node 1 off on three rows", [](CapState& s) { s.net.HN(1).Bias = -20; },
     FailureClass::Saturated},
    // HN(2) near 1 (bias 5, weights 0.25: at least 0.993) on every row.
    {"hidden node 2 on everywhere", [](CapState& s) { s.net.HN(2).Bias = 5; },
     FailureClass::Saturated},
    // HN(1) near 0 on (0, 0) alone: sigmoid(-5) = 0.0067, sigmoid(-5 + 3) = 0.12.
    {"a hidden node off on one row only",
     [](CapState& s) {
       s.net.HN(1).Bias = -5;
       s.net.HN(1).Weight(1) = s.net.HN(1).Weight(2) = 3;
     },
     FailureClass::Slow},
    // Both rows that would saturate it hold a cell that is not a number: they do not count.
    {"saturated only on rows that are skipped",
     [](CapState& s) {
       s.net.HN(1).Bias = -5;
       s.net.HN(1).Weight(1) = s.net.HN(1).Weight(2) = 3;
       s.net.HN(2).Bias = -20;
       s.rowInputs[0].reset();
       s.rowInputs[1].reset();
       s.rowInputs[2].reset();
     },
     FailureClass::Slow},
    {"the output node saturated is not a hidden node", [](CapState& s) { s.net.ON.Bias = 30; },
     FailureClass::Slow},
    {"flat within 1e-4",
     [](CapState& s) {
       s.tenthBefore = s.highest = 0.50009;
       s.lowest = s.last = 0.5;
     },
     FailureClass::Plateau},
    {"moved by a little more than 1e-4 is no plateau",
     [](CapState& s) {
       s.highest = s.tenthBefore = 0.50011;
       s.lowest = s.last = 0.5;
     },
     FailureClass::Slow},
    {"up and down, ending where it began",
     [](CapState& s) {
       s.tenthBefore = s.last = 0.5;
       s.lowest = 0.3;
       s.highest = 0.9;
     },
     FailureClass::Oscillating},
    {"rising",
     [](CapState& s) {
       s.tenthBefore = s.lowest = 0.5;
       s.last = s.highest = 0.7;
     },
     FailureClass::Oscillating},
};

TEST(FailureClass, EachRuleOnAHandMadeState) {
  for (const Case& c : kCases) {
    CapState state = Moderate();
    c.change(state);
    EXPECT_EQ(ClassifyFailure(state), c.expected) << c.what;
  }
}

TEST(FailureClass, BlownUpComesFirstThenSaturated) {
  CapState state = Moderate();
  state.net.HN(1).Bias = -20;                                           // saturated
  state.tenthBefore = state.lowest = state.highest = state.last = 0.5;  // and flat
  EXPECT_EQ(ClassifyFailure(state), FailureClass::Saturated);
  state.net.ON.Weight(2) = kNaN;
  EXPECT_EQ(ClassifyFailure(state), FailureClass::BlownUp);
}

TEST(FailureClass, Names) {
  EXPECT_EQ(FailureClassName(FailureClass::None), "");
  EXPECT_EQ(FailureClassName(FailureClass::BlownUp), "blown-up");
  EXPECT_EQ(FailureClassName(FailureClass::Saturated), "saturated");
  EXPECT_EQ(FailureClassName(FailureClass::Plateau), "plateau");
  EXPECT_EQ(FailureClassName(FailureClass::Slow), "slow");
  EXPECT_EQ(FailureClassName(FailureClass::Oscillating), "oscillating");
}

}  // namespace
}  // namespace quillmere
