#pragma once

// One training run as it trained, kept so that a learner can follow it step by step: what the
// run ranked, the network before its first step, and the rows it stepped on. The steps
// themselves are worked out again from these on demand; the arithmetic is the same, so every
// number is the one the run computed, bit for bit, and keeping a run costs almost nothing.

#include <array>
#include <string>
#include <vector>

#include "model/network.h"

namespace quillmere {

// One burst of steps on one row.
struct StepBurst {
  int row = -1;                               // 0 to 3
  double input1 = 0, input2 = 0, target = 0;  // the row's cells as the run read them
  int steps = 0;                              // 32 for the worst row, 24 for the second
};

struct RunSteps {
  bool recorded = false;               // a run has been kept
  std::array<std::string, 4> ranking;  // List1's entries, first to last
  int worstRow = -1, secondRow = -1;   // the rows the ranking chose, -1 when none
  double learnRate = 0;                // the rate of every step
  Network start;                       // the network before the first step
  std::vector<StepBurst> bursts;       // the rows trained, worst first; a skipped row is absent
};

// Every step of the run again, each with all the numbers it computed, in order.
std::vector<StepRecord> ReplaySteps(const RunSteps& run);

}  // namespace quillmere
