#include "number_text.h"

#include "number_text_exact.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace quillmere {
namespace {

// Sign, the 309 integer digits of the largest double, the point and the decimals.
constexpr int kMaxFixedChars =
    1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + kMaxDecimals;

constexpr bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int clampDecimals(int decimals) {
  return std::clamp(decimals, 0, kMaxDecimals);
}

std::string_view nonFiniteText(double value) {
  if (std::isnan(value)) return kNotANumberText;
  return value < 0 ? kMinusInfinityText : kInfinityText;
}

// The powers of ten that a double holds exactly, and those that a 64-bit integer holds.
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<std::uint64_t, 20> kWholePowers = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;  // the last product wraps and is never used
  }
  return powers;
}();

// A value rounded to whole units of 10^-decimals: its sign and the count of units.
struct Units {
  bool negative = false;
  std::uint64_t count = 0;
};

// The value rounded to `decimals` places, a tie to even, worked out with one product in double
// precision wherever that product decides it exactly; false where it might not.
//
// s = value x 10^d is within half an ulp of the exact product x, that is within |s| 2^-53. When
// the fraction of s is further than that from one half, x rounds to the same whole number as s.
// For a single-precision value widened to double and d <= 4 the product is exact (24 bits of
// significand times 10^4 = 2^4 x 625 need at most 34 bits), so even a tie is decided.
bool roundedUnits(double value, int decimals, Units& units) {
  if (decimals > 15) return false;
  const double scaled = value * kExactPowers[std::size_t(decimals)];
  const double magnitude = std::fabs(scaled);
  if (!(magnitude < 0x1p52)) return false;                 // also NaN and the infinities
  std::int64_t whole = static_cast<std::int64_t>(scaled);  // towards zero, then down
  if (scaled < static_cast<double>(whole)) --whole;
  const double fraction = scaled - static_cast<double>(whole);  // exact below 2^52
  if (std::fabs(fraction - 0.5) <= magnitude * 0x1p-52) {
    const bool singleValued = std::fabs(value) <= std::numeric_limits<float>::max() &&
                              static_cast<double>(static_cast<float>(value)) == value;
    if (!(singleValued && decimals <= 4)) return false;
  }
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
  units.negative = whole < 0;
  units.count =
      whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
  return true;
}

// "-" for a negative non-zero amount, the integer digits without leading zeros (none for 0),
// the point and exactly `decimals` digits, as writePattern writes a DecimalAmount.
std::string writeUnits(const Units& units, int decimals) {
  // "00" to "99", two digits at a time.
  static constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[std::size_t(2 * i)] = char('0' + i / 10);
      pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
  }();
  std::array<char, 48> text;
  char* end = text.data() + text.size();
  char* p = end;
  std::uint64_t rest = units.count;
  int left = decimals;
  for (; left >= 2; left -= 2, rest /= 100) {
    p -= 2;
    std::memcpy(p, &kPairs[std::size_t(2 * (rest % 100))], 2);
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  *--p = '.';
  for (; rest >= 10; rest /= 100) {
    p -= 2;
    std::memcpy(p, &kPairs[std::size_t(2 * (rest % 100))], 2);
  }
  if (rest != 0) *--p = static_cast<char>('0' + rest);
  if (units.negative && units.count != 0) *--p = '-';
  return std::string(p, end);
}

// An exactly rounded amount as decimal digits: `digits` holds the integer digits, then the
// decimals; the last `decimals` of them come after the point.
struct DecimalAmount {
  bool negative = false;
  std::string digits;
  int decimals = 0;
};

// The exact value of a finite double rounded to `decimals` places, a tie to even.
DecimalAmount roundExactly(double value, int decimals) {
  std::array<char, kMaxFixedChars> buffer;
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, decimals);
  assert(ec == std::errc());
  (void)ec;
  DecimalAmount amount;
  amount.decimals = decimals;
  const char* p = buffer.data();
  if (*p == '-') {
    amount.negative = true;
    ++p;
  }
  for (; p != end; ++p) {
    if (*p != '.') amount.digits.push_back(*p);
  }
  return amount;
}

// Drops decimals down to `decimals`, rounding the dropped part half to even on the digits.
void roundDigits(DecimalAmount& amount, int decimals) {
  if (decimals >= amount.decimals) {
    amount.digits.append(static_cast<std::size_t>(decimals - amount.decimals), '0');
    amount.decimals = decimals;
    return;
  }
  const std::size_t kept = amount.digits.size() - static_cast<std::size_t>(amount.decimals) +
                           static_cast<std::size_t>(decimals);
  const std::string_view dropped = std::string_view(amount.digits).substr(kept);
  bool up = dropped.front() > '5';
  if (dropped.front() == '5') {
    const bool exactHalf = dropped.find_first_not_of('0', 1) == std::string_view::npos;
    const bool lastOdd = kept > 0 && (amount.digits[kept - 1] - '0') % 2 == 1;
    up = !exactHalf || lastOdd;
  }
  amount.digits.resize(kept);
  amount.decimals = decimals;
  if (!up) return;
  std::size_t i = kept;
  while (i > 0 && amount.digits[i - 1] == '9') amount.digits[--i] = '0';
  if (i == 0) {
    amount.digits.insert(amount.digits.begin(), '1');
  } else {
    ++amount.digits[i - 1];
  }
}

// "-" for a negative non-zero amount, the integer digits without leading zeros (none for 0),
// the point and the decimals.
std::string writePattern(const DecimalAmount& amount) {
  const std::string_view digits = amount.digits;
  const std::size_t pointAt = digits.size() - static_cast<std::size_t>(amount.decimals);
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  std::string text;
  text.reserve(digits.size() + 2);
  if (amount.negative && firstNonZero != std::string_view::npos) text.push_back('-');
  if (firstNonZero < pointAt) text.append(digits.substr(firstNonZero, pointAt - firstNonZero));
  text.push_back('.');
  text.append(digits.substr(pointAt));
  return text;
}

// A decimal number at the start of a text, as the two readers understand it.
struct ScannedNumber {
  double value = 0;
  std::size_t length = 0;  // characters taken, sign included
  bool overflow = false;   // beyond the double range; value is then an infinity
};

std::size_t skipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

// The number at the start of the text when it has no exponent, at most 19 digits that make a
// whole number up to 2^53, and at most 22 decimals, as the program's own texts are; false when it
// may be anything else. The whole number of the digits and the power of ten are then both exact
// doubles, so their one correctly rounded quotient is the number.
bool scanShortDecimal(std::string_view text, ScannedNumber& number) {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t digits = 0;
  const char* const first = p;
  for (; p != end && isDigit(*p); ++p) digits = digits * 10 + std::uint64_t(*p - '0');
  std::size_t decimals = 0;
  std::size_t count = std::size_t(p - first);
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    for (; p != end && isDigit(*p); ++p) digits = digits * 10 + std::uint64_t(*p - '0');
    decimals = std::size_t(p - fraction);
    count += decimals;
  }
  // At most 19 digits cannot wrap; a whole number up to 2^53 is an exact double.
  if (count == 0 || count > 19 || digits > (std::uint64_t(1) << 53) ||
      decimals >= kExactPowers.size()) {
    return false;
  }
  if (p != end && (*p == 'e' || *p == 'E')) return false;
  const double value = static_cast<double>(digits) / kExactPowers[decimals];
  number.value = negative ? -value : value;
  number.length = std::size_t(p - text.data());
  number.overflow = false;
  return true;
}

// An optional sign, digits with an optional point and fraction (at least one digit in all),
// and an exponent only when digits follow the e and its optional sign.
// False when the text does not start with such a number. Written into `number`, which a
// returned optional would copy through memory at every read.
bool scanAnyDecimal(std::string_view text, ScannedNumber& number) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t intBegin = i;
  const std::size_t intEnd = skipDigits(text, intBegin);
  std::size_t fracBegin = intEnd;
  std::size_t fracEnd = intEnd;
  if (intEnd < text.size() && text[intEnd] == '.') {
    fracBegin = intEnd + 1;
    fracEnd = skipDigits(text, fracBegin);
  }
  if (intEnd == intBegin && fracEnd == fracBegin) return false;
  std::size_t end = fracEnd;

  // The exponent saturates far beyond any double; the value only decides overflow below.
  constexpr std::int64_t kExponentCap = 1'000'000'000;
  std::int64_t exponent = 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t j = end + 1;
    bool exponentNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      exponentNegative = text[j] == '-';
      ++j;
    }
    if (j < text.size() && isDigit(text[j])) {
      for (; j < text.size() && isDigit(text[j]); ++j) {
        exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
      }
      if (exponentNegative) exponent = -exponent;
      end = j;
    }
  }

  number.length = end;
  number.overflow = false;
  const char* first = text.data() + intBegin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, number.value, std::chars_format::general);
  assert(ptr == last);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Out of range means the first significant digit stands far from the units place; its
    // decimal position tells an overflow from an underflow.
    const std::string_view integer = text.substr(intBegin, intEnd - intBegin);
    const std::string_view fraction = text.substr(fracBegin, fracEnd - fracBegin);
    std::int64_t position = 0;
    if (const std::size_t lead = integer.find_first_not_of('0'); lead != std::string_view::npos) {
      position = static_cast<std::int64_t>(integer.size() - lead) - 1;
    } else {
      position = -static_cast<std::int64_t>(fraction.find_first_not_of('0')) - 1;
    }
    number.overflow = exponent + position > 0;
    number.value = number.overflow ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (negative) number.value = -number.value;
  return true;
}

// The short scan where it applies, the general one otherwise.
bool scanDecimal(std::string_view text, ScannedNumber& number) {
  return scanShortDecimal(text, number) || scanAnyDecimal(text, number);
}

std::string_view trimSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

using Scanner = bool (*)(std::string_view, ScannedNumber&);

template <Scanner scan>
double readLeading(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  ScannedNumber number;
  if (!scan(text.substr(i), number) || number.overflow) return 0;
  return number.value;
}

template <Scanner scan>
std::optional<double> readWhole(std::string_view text) {
  text = trimSpace(text);
  ScannedNumber number;
  if (!scan(text, number) || number.length != text.size() || number.overflow) {
    return std::nullopt;
  }
  return number.value;
}

// Four decimals exactly, then down to `decimals` on the digits; `decimals` is clamped.
std::string fixedExactly(double number, int decimals) {
  DecimalAmount amount = roundExactly(number, 4);
  roundDigits(amount, decimals);
  return writePattern(amount);
}

}  // namespace

std::string FormatPattern(double value, int decimals) {
  if (!std::isfinite(value)) return std::string(nonFiniteText(value));
  decimals = clampDecimals(decimals);
  if (Units units; roundedUnits(value, decimals, units)) return writeUnits(units, decimals);
  return writePattern(roundExactly(value, decimals));
}

std::string FormatError(double value) {
  return FormatPattern(value, 4);
}

std::string FormatLearnRate(double value) {
  return FormatPattern(value, 3);
}

std::string FormatFixed(double number, int decimals) {
  if (!std::isfinite(number)) return std::string(nonFiniteText(number));
  decimals = clampDecimals(decimals);
  if (Units units; roundedUnits(number, 4, units)) {
    // The second rounding on the whole number of ten-thousandths, a tie to even.
    if (decimals < 4) {
      const std::uint64_t step = kWholePowers[std::size_t(4 - decimals)];
      const std::uint64_t rest = units.count % step;
      units.count /= step;
      if (2 * rest > step || (2 * rest == step && units.count % 2 == 1)) ++units.count;
      return writeUnits(units, decimals);
    }
    const std::uint64_t scale = kWholePowers[std::size_t(decimals - 4)];
    if (units.count <= std::numeric_limits<std::uint64_t>::max() / scale) {
      units.count *= scale;
      return writeUnits(units, decimals);
    }
  }
  return fixedExactly(number, decimals);
}

double ReadLeadingNumber(std::string_view text) {
  return readLeading<scanDecimal>(text);
}

double ReadShownNumber(std::string_view text) {
  if (text == kNotANumberText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kInfinityText) return std::numeric_limits<double>::infinity();
  if (text == kMinusInfinityText) return -std::numeric_limits<double>::infinity();
  return ReadLeadingNumber(text);
}

std::optional<double> ReadStrictNumber(std::string_view text) {
  return readWhole<scanDecimal>(text);
}

std::string RoundTripText(double value) {
  if (std::isnan(value)) return std::string(kNotANumberText);
  if (std::isinf(value)) return std::string(value < 0 ? kMinusInfinityText : kInfinityText);
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

namespace exact {

std::string FormatPattern(double value, int decimals) {
  if (!std::isfinite(value)) return std::string(nonFiniteText(value));
  return writePattern(roundExactly(value, clampDecimals(decimals)));
}

std::string FormatFixed(double number, int decimals) {
  if (!std::isfinite(number)) return std::string(nonFiniteText(number));
  return fixedExactly(number, clampDecimals(decimals));
}

double ReadLeadingNumber(std::string_view text) {
  return readLeading<scanAnyDecimal>(text);
}

std::optional<double> ReadStrictNumber(std::string_view text) {
  return readWhole<scanAnyDecimal>(text);
}

}  // namespace exact

}  // namespace quillmere
