#pragma once

#include <array>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere::fixtures {

// The nine weights and biases in the order of Parameter: the six weights, then the three biases.
using Weights = std::array<double, kParameterCount>;

// A network with those nine numbers; every Output and Delta 0.
inline Network makeNetwork(const Weights& v) {
  Network net;
  for (const ParameterInfo& p : kParameters) ValueOf(net, p.id) = v[Index(p.id)];
  return net;
}

}  // namespace quillmere::fixtures
