#include <cmath>

#include "commands/commands.h"
#include "model/whole_number.h"

namespace quillmere {
std::optional<int> WeightPosition(double value) {
  const double tenfold = value * 10;
  // Also refuses NaN and the infinities, and keeps the cast below defined.
  if (!(std::fabs(tenfold) <= kWeightPositionLimit + 0.5)) return std::nullopt;
  const int position = static_cast<int>(RoundHalfEven(tenfold));
  if (position < -kWeightPositionLimit || position > kWeightPositionLimit) return std::nullopt;
  return position;
}

double WeightFromPosition(int position) {
  return position / 10.0;
}

}  // namespace quillmere
