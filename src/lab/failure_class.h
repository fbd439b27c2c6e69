#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/network.h"

namespace quillmere {

// Why a start was not learnt within the cap, read from the state it reached there. The rules
// are tried in this order and the first that holds names the start.
enum class FailureClass {
  None,         // learnt
  BlownUp,      // a weight, a bias or the largest error is not finite
  Saturated,    // a hidden node puts out within 0.01 of 0 or 1 on at least two rows
  Plateau,      // the largest error moved by less than 1e-4 over the last tenth of the runs
  Slow,         // the largest error is still falling: lower at the cap than a tenth before
  Oscillating,  // none of these: the error moved over the last tenth but did not fall
};

inline constexpr std::array<FailureClass, 5> kFailureClasses{
    FailureClass::BlownUp, FailureClass::Saturated, FailureClass::Plateau, FailureClass::Slow,
    FailureClass::Oscillating};

// The class's name as the lab writes it: "blown-up", "saturated", ...; empty for None.
std::string_view FailureClassName(FailureClass failure);

// The least change of the largest error over the last tenth of the runs that is not a plateau,
// and how close to 0 or 1 a saturated hidden node's output lies.
inline constexpr double kPlateauChange = 1e-4;
inline constexpr double kSaturationMargin = 0.01;
inline constexpr int kSaturatedRows = 2;

// What the rules read of a start at the cap.
struct CapState {
  Network net;  // the network after the last run
  // The inputs of each training row whose two input cells read as numbers.
  std::array<std::optional<std::array<double, 2>>, 4> rowInputs;
  // The largest error as the runs read it back: a tenth of the runs before the cap (the run
  // from which the last tenth is measured), the lowest and the highest of the runs from that one
  // to the cap, and the last one.
  double tenthBefore = 0;
  double lowest = 0;
  double highest = 0;
  double last = 0;
};

// The first rule that holds, in the order of FailureClass; Oscillating when none does.
FailureClass ClassifyFailure(const CapState& state);

}  // namespace quillmere
