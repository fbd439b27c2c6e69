// The lenient reader against strtod, whose decimal numbers and inf/nan words in the "C" locale
// (a fuzz run never changes it) are the reader's grammar; only its hexadecimal numbers are not.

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

bool startsHexadecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return text.substr(i, 1) == "0" && (text.substr(i + 1, 1) == "x" || text.substr(i + 1, 1) == "X");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = quillmere::ReadLeadingNumber(text);

  if (!startsHexadecimal(text)) {
    // strtod stops at the first NUL, where the reader stops as well. Where strtod gives an
    // infinity or NaN (a word, or a number no double can hold) the reader finds no number.
    double expected = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(expected)) expected = 0;
    Check(SameNumber(value, expected), "agreement with strtod", text);
  }
  Check(std::isfinite(value), "a finite result", text);
  Check(SameNumber(quillmere::ReadLeadingNumber(text + "#"), value), "ignoring what follows", text);
  Check(SameNumber(quillmere::ReadLeadingNumber(" \t\n" + text), value),
        "skipping leading white space", text);
  if (const auto whole = quillmere::ReadStrictNumber(text)) {
    Check(SameNumber(*whole, value), "agreement with the strict reader", text);
  }
  return 0;
}
