// The strict reader against strtod in the "C" locale: a text is accepted exactly when, white
// space trimmed, strtod takes all of it as a finite decimal number, and then as the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/number_text.h"

namespace {

using quillmere::fuzz::Check;
using quillmere::fuzz::IsSpace;
using quillmere::fuzz::SameNumber;

std::string trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto whole = quillmere::ReadStrictNumber(text);

  const std::string core = trimmed(text);
  char* end = nullptr;
  const double expected = std::strtod(core.c_str(), &end);
  const bool wholeDecimal = !core.empty() && end == core.c_str() + core.size() &&
                            core.find_first_of("xX") == std::string::npos;
  const bool accept = wholeDecimal && std::isfinite(expected);
  Check(whole.has_value() == accept, "acceptance as strtod takes it", text);
  if (!whole) return 0;

  Check(SameNumber(*whole, expected), "agreement with strtod", text);
  Check(std::isfinite(*whole), "a finite value", text);
  Check(SameNumber(quillmere::ReadLeadingNumber(text), *whole), "agreement with the lenient reader",
        text);
  const auto padded = quillmere::ReadStrictNumber("\f\v " + text + "\r\n\t");
  Check(padded && SameNumber(*padded, *whole), "ignoring surrounding white space", text);
  Check(!quillmere::ReadStrictNumber(text + "#"), "refusing trailing garbage", text);
  Check(!quillmere::ReadStrictNumber(core + " " + core), "refusing inner space", text);
  return 0;
}
