#pragma once

#include "model/network.h"
#include "model/random_source.h"

namespace quillmere {

// The state that lives as long as the window: the network, the two model values the window
// owns, and the program's one random source.
struct Session {
  Network net;           // HN(1), HN(2), ON
  double LearnRate = 0;  // 0 until the first run sets it; Reset Weights sets it back to 0
  float MeanError = 0;   // mean row error of the last Test command
  RandomSource random;   // seeded once, never reseeded
};

}  // namespace quillmere
