#pragma once

#include <array>

#include "model/network.h"

namespace quillmere::fixtures {

// Bias, Weight(1), Weight(2) of HN(1), HN(2) and ON, in that order.
using Weights = std::array<double, 9>;

// A network with those nine numbers; every Output and Delta 0.
inline Network makeNetwork(const Weights& v) {
  Network net;
  NodeRecord* nodes[3] = {&net.HN(1), &net.HN(2), &net.ON};
  for (int n = 0; n < 3; ++n) {
    nodes[n]->Bias = v[3 * n];
    nodes[n]->Weight(1) = v[3 * n + 1];
    nodes[n]->Weight(2) = v[3 * n + 2];
  }
  return net;
}

}  // namespace quillmere::fixtures
