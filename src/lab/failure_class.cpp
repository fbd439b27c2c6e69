#include "lab/failure_class.h"

#include <cmath>

#include "model/parameters.h"

namespace quillmere {
namespace {

bool Finite(const CapState& state) {
  return IsFinite(state.net) && std::isfinite(state.last) && std::isfinite(state.tenthBefore) &&
         std::isfinite(state.lowest) && std::isfinite(state.highest);
}

bool NearZeroOrOne(double output) {
  return output < kSaturationMargin || output > 1.0 - kSaturationMargin;
}

bool HiddenNodeSaturated(const CapState& state) {
  // Counted per node, so one saturated row on each node gives 1 and 1, which is not enough; a
  // single node must reach kSaturatedRows by itself. Rows without numeric inputs are skipped and
  // count for neither.
  std::array<int, 2> saturatedRows{};
  Network net = state.net;  // the forward pass writes the outputs
  for (const auto& inputs : state.rowInputs) {
    if (!inputs) continue;
    Evaluate(net, (*inputs)[0], (*inputs)[1]);
    for (std::size_t node = 0; node < 2; ++node) {
      if (NearZeroOrOne(net.hidden[node].Output)) ++saturatedRows[node];
    }
  }
  return saturatedRows[0] >= kSaturatedRows || saturatedRows[1] >= kSaturatedRows;
}

}  // namespace

std::string_view FailureClassName(FailureClass failure) {
  switch (failure) {
    case FailureClass::None:
      return "";
    case FailureClass::BlownUp:
      return "blown-up";
    case FailureClass::Saturated:
      return "saturated";
    case FailureClass::Plateau:
      return "plateau";
    case FailureClass::Slow:
      return "slow";
    case FailureClass::Oscillating:
      return "oscillating";
  }
  return "";
}

FailureClass ClassifyFailure(const CapState& state) {
  if (!Finite(state)) return FailureClass::BlownUp;
  if (HiddenNodeSaturated(state)) return FailureClass::Saturated;
  // Tested before Slow, so a fall from 0.30005 to 0.30000 is a plateau although the error is still
  // lower than before.
  if (state.highest - state.lowest < kPlateauChange) return FailureClass::Plateau;
  if (state.last < state.tenthBefore) return FailureClass::Slow;
  return FailureClass::Oscillating;
}

}  // namespace quillmere
