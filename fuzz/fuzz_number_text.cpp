// The writers: 8 bytes make a double, the next byte the count of decimals (as a signed byte,
// so counts outside 0 to kMaxDecimals are tried too). Every text must follow the pattern's
// grammar or be a non-finite text, read back within its rounding, and match an independent
// rounding: printf's exact "%.*f" for the pattern, 128-bit integer arithmetic for FormatFixed.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/number_text.h"

namespace {

using quillmere::fuzz::Check;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Optional "-", digits without a leading zero, ".", exactly `decimals` digits; no "-" on zero.
bool followsPattern(std::string_view text, int decimals) {
  // The sign is cut off before the grammar is tested, so it counts only in the last line. There
  // "-.00" is refused and "-.01" passes.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // A point is required even with no decimals ("3."). A second point would land in the fraction
  // and fail the digit test there.
  if (point == std::string_view::npos) return false;
  const std::string_view integer = text.substr(0, point);
  const std::string_view fraction = text.substr(point + 1);
  // A value below one has nothing before its point: ".5" passes, "0.5" does not.
  if (!integer.empty() && integer.front() == '0') return false;
  if (fraction.size() != static_cast<std::size_t>(decimals)) return false;
  if (!std::all_of(integer.begin(), integer.end(), isDigit)) return false;
  if (!std::all_of(fraction.begin(), fraction.end(), isDigit)) return false;
  // With no decimals, zero is the bare "."; the search of an empty fraction also gives npos, so
  // "-." is refused.
  const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
  return !(negative && zero);
}

// printf's "%.*f" in the pattern's style: no "0" before the point, no "-" on zero.
std::string printfPattern(double value, int decimals) {
  // The largest double prints 309 digits before the point, which leaves room for a sign, a point,
  // the terminator and up to 88 decimals.
  std::vector<char> buffer(400);
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data(), static_cast<std::size_t>(length));
  const bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  // printf writes no point for a count of 0. It is added before the zero is cut, so 0 goes from
  // "0" through "0." to "." and the text never becomes empty.
  if (decimals == 0) text += '.';
  if (text.front() == '0') text.erase(0, 1);
  // The sign returns only if a nonzero digit survived the rounding: -0.00001 at four decimals
  // gives ".0000".
  if (negative && text.find_first_not_of("0.") != std::string::npos) text.insert(0, "-");
  return text;
}

// FormatFixed for |value| < 2^53 in whole units of 0.0001, with __int128 arithmetic.
std::string integerFixed(double value, int decimals) {
  // The first rounding, to four decimals. Skipping the point while collecting digits turns
  // 1.23456, printed as "1.2346", into 12346 units. Below 2^53 the units can reach about 9e19,
  // more than 64 bits hold.
  const std::string four = printfPattern(std::fabs(value), 4);
  unsigned __int128 units = 0;
  for (const char c : four) {
    if (isDigit(c)) units = units * 10 + static_cast<unsigned>(c - '0');
  }
  unsigned __int128 scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  if (decimals < 4) {
    unsigned __int128 step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    const unsigned __int128 rest = units % step;
    units /= step;
    // The second rounding, half to even, on the already rounded units. For 0.13496 at two
    // decimals: 1350 units, step 100, rest 50, and 13 is odd, so the result is ".14" where printf
    // alone gives 0.13.
    if (2 * rest > step || (2 * rest == step && units % 2 == 1)) ++units;
  } else {
    // Beyond four decimals only zeros are added: 12346 at six decimals becomes 1234600.
    for (int i = 4; i < decimals; ++i) units *= 10;
  }
  std::string integer;
  // A whole part of 0 runs no pass and leaves the text empty, as the pattern wants.
  for (unsigned __int128 whole = units / scale; whole != 0; whole /= 10) {
    integer.insert(integer.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
  }
  std::string fraction(static_cast<std::size_t>(decimals), '0');
  unsigned __int128 part = units % scale;
  for (int i = decimals - 1; i >= 0; --i, part /= 10) {
    fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(part % 10));
  }
  // The sign depends on the rounded units, so a small negative value that rounds to zero loses it.
  return (value < 0 && units != 0 ? "-" : "") + integer + "." + fraction;
}

// A finite value's text reads back within `tolerance`, plus the reader's relative rounding.
void checkReadsBack(const std::string& text, double value, double tolerance) {
  const double back = quillmere::ReadLeadingNumber(text);
  Check(std::fabs(back - value) <= tolerance + 1e-15 * std::fabs(value), "reading back", text);
  // Zero without decimals is a bare ".", which holds no digit; the strict reader is not asked
  // about it.
  if (text.find_first_of("0123456789") != std::string::npos) {
    const auto whole = quillmere::ReadStrictNumber(text);
    Check(whole && quillmere::fuzz::SameNumber(*whole, back), "strict reading back", text);
  }
}

void checkNonFinite(const std::string& text, double value) {
  // NaN has to be tested first: it fails value > 0 and would otherwise be expected as minus
  // infinity.
  const std::string_view expected = std::isnan(value) ? quillmere::kNotANumberText
                                    : value > 0       ? quillmere::kInfinityText
                                                      : quillmere::kMinusInfinityText;
  Check(text == expected, "the non-finite text", text);
  const double back = quillmere::ReadShownNumber(text);
  // NaN never equals itself, so it needs isnan where the infinities can be compared directly.
  Check(std::isnan(value) ? std::isnan(back) : back == value, "reading back non-finite", text);
  Check(quillmere::ReadLeadingNumber(text) == 0, "no leading number in a non-finite text", text);
  Check(!quillmere::ReadStrictNumber(text), "the strict refusal of non-finite", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  double value = 0;
  // Copying the bytes reaches every bit pattern, NaNs, infinities and subnormals included, without
  // an aligned address.
  std::memcpy(&value, data, sizeof value);
  // The writers get the raw count and the checks the clamped one, so a byte of 0xFF asks for -1
  // decimals and must give the text of 0.
  const int asked = static_cast<std::int8_t>(data[8]);
  const int decimals = std::clamp(asked, 0, quillmere::kMaxDecimals);

  const std::string pattern = quillmere::FormatPattern(value, asked);
  const std::string fixed = quillmere::FormatFixed(value, asked);
  // These two comparisons come before the non-finite branch, so they hold for NaN and the
  // infinities too.
  Check(quillmere::FormatError(value) == quillmere::FormatPattern(value, 4), "FormatError",
        pattern);
  Check(quillmere::FormatLearnRate(value) == quillmere::FormatPattern(value, 3), "FormatLearnRate",
        pattern);
  if (!std::isfinite(value)) {
    checkNonFinite(pattern, value);
    checkNonFinite(fixed, value);
    return 0;
  }

  Check(followsPattern(pattern, decimals), "the pattern's grammar", pattern);
  Check(followsPattern(fixed, decimals), "the pattern's grammar of FormatFixed", fixed);
  const double lastPlace = std::pow(10.0, -decimals);
  checkReadsBack(pattern, value, 0.5 * lastPlace);
  // FormatFixed may be off by half of 0.0001 from its first rounding, and below four decimals by
  // half a last place more. In the 0.13496 case the error is 0.00504, within 0.00505.
  checkReadsBack(fixed, value, 0.00005 + (decimals < 4 ? 0.5 * lastPlace : 0));

  Check(pattern == printfPattern(value, decimals), "agreement with printf", pattern);
  // From 2^53 on, every double is a whole number, so neither rounding changes it and both writers
  // must agree.
  if (std::fabs(value) < 0x1p53) {
    Check(fixed == integerFixed(value, decimals), "agreement with integer rounding", fixed);
  } else {
    Check(fixed == pattern, "FormatFixed of a whole number", fixed);
  }
  return 0;
}
