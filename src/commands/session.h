#pragma once

#include "model/network.h"
#include "model/random_source.h"

namespace quillmere {
struct RunSteps;
}

namespace quillmere {

// The state that lives as long as the window: the network, the two model values the window
// owns, the program's one random source, and how deeply commands are nested in yields.
struct Session {
  // Runs nested inside each other's yields beyond this depth still train but yield no more,
  // so no storm of clicks can grow the stack without bound.
  static constexpr int kMaxRunDepth = 16;

  Network net;           // HN(1), HN(2), ON
  double LearnRate = 0;  // 0 until the first run sets it; Reset Weights sets it back to 0
  float MeanError = 0;   // mean row error of the last Test command
  RandomSource random;   // seeded once, never reseeded

  int runDepth = 0;              // training runs under way, nested inside each other's yields
  int deepestRun = 0;            // the largest runDepth seen, for tests and the soak
  bool tickUnderWay = false;     // a continuous-training tick is running
  bool batchUnderWay = false;    // "Train 400 times" is running
  bool batchStopAsked = false;   // the batch under way stops at the end of its run under way
  long long runsCompleted = 0;   // training runs that reached their end
  long long ticksCompleted = 0;  // continuous-training ticks that reached their end

  // Where the Train command keeps each run's steps, while someone follows them; none otherwise.
  RunSteps* stepLog = nullptr;
};

}  // namespace quillmere
