#pragma once

#include <array>
#include <span>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// The network of nine numbers by Parameter, every Output and Delta 0. Built whole, in one
// expression: the rules read their network back after every epoch, and setting a network's fields
// one by one after clearing it costs several times as much.
inline Network NetworkOf(std::span<const double, kParameterCount> v) {
  using P = Parameter;
  return Network{{NodeRecord{v[Index(P::Hidden1Bias)],
                             {v[Index(P::Hidden1Weight1)], v[Index(P::Hidden1Weight2)]}},
                  NodeRecord{v[Index(P::Hidden2Bias)],
                             {v[Index(P::Hidden2Weight1)], v[Index(P::Hidden2Weight2)]}}},
                 NodeRecord{v[Index(P::OutputBias)],
                            {v[Index(P::OutputWeight1)], v[Index(P::OutputWeight2)]}}};
}

}  // namespace quillmere
