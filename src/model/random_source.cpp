#include "random_source.h"

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

float RandomSource::Next() {
  // splitmix64: a full-period 64-bit generator with well-mixed output.
  m_state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = m_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 24 bits fill a float's significand exactly: k / 2^24 with k < 2^24 is below 1.
  return static_cast<float>(z >> 40) * 0x1.0p-24f;
}

double RandomWeight(RandomSource& random, float range) {
  return static_cast<double>(random.Next() * range);
}

void RandomizeWeights(Network& net, RandomSource& random) {
  for (Parameter p : kRandomDrawOrder) ValueOf(net, p) = RandomWeight(random, 1.0f) - 0.5;
}

}  // namespace quillmere
