#pragma once

#include <string_view>

#include "commands/sheet.h"

namespace quillmere {

// A table counts as learnt once its largest row error is below this: the rule continuous
// training moves on by, "Train until learnt" stops by, and the curve draws its line at.
inline constexpr double kLearntLimit = 0.1;
// kLearntLimit as the texts that explain it write it.
inline constexpr std::string_view kLearntLimitText = "0.1";

// Whether a largest row error counts as learnt; one that is not a number never does.
inline bool IsLearnt(double largestError) {
  return largestError < kLearntLimit;
}

// Whether the sheet's largest row error counts as learnt, read back from its text as the next
// run's rate is.
bool IsLearnt(const Sheet& sheet);

}  // namespace quillmere
