#pragma once

#include <cstdint>

namespace quillmere {

struct Network;

// The program's one source of random numbers: uniform single-precision values in [0, 1).
// It starts from the same seed at every program start and is never reseeded, so the same
// user actions always give the same numbers. Pass it where it is needed; tests make their own.
class RandomSource {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x5175696C6C6D6572ULL;

  RandomSource() : RandomSource(kDefaultSeed) {}
  explicit RandomSource(std::uint64_t seed) : m_state(seed) {}

  // The next value: a multiple of 2^-24 in [0, 1); 1.0 itself never occurs.
  float Next();

 private:
  std::uint64_t m_state;  // splitmix64 state
};

// r x range, r the next draw of the source.
double RandomWeight(RandomSource& random, float range);

// Nine draws in [-0.5, 0.5), in kRandomDrawOrder.
// Output and Delta are left as they are. The caller shows the new weights.
void RandomizeWeights(Network& net, RandomSource& random);

}  // namespace quillmere
