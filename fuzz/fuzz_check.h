#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillmere::fuzz {

// Stops the run with the offending text when a property does not hold.
inline void Check(bool holds, const char* property, std::string_view text) {
  if (holds) return;
  std::fprintf(stderr, "%s does not hold for \"%.*s\"\n", property, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

// The same double: equal with the same sign, or both NaN.
inline bool SameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

constexpr bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace quillmere::fuzz
