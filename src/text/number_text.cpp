#include "number_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// An optional sign, digits with an optional point and fraction (at least one digit in all),
// and an exponent only when digits follow the e and its optional sign.
std::optional<ScannedNumber> scanDecimal(std::string_view text) {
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
  if (intEnd == intBegin && fracEnd == fracBegin) return std::nullopt;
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

  ScannedNumber number;
  number.length = end;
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
  return number;
}

std::string_view trimSpace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string FormatPattern(double value, int decimals) {
  if (!std::isfinite(value)) return std::string(nonFiniteText(value));
  return writePattern(roundExactly(value, clampDecimals(decimals)));
}

std::string FormatError(double value) {
  return FormatPattern(value, 4);
}

std::string FormatLearnRate(double value) {
  return FormatPattern(value, 3);
}

std::string FormatFixed(double number, int decimals) {
  if (!std::isfinite(number)) return std::string(nonFiniteText(number));
  DecimalAmount amount = roundExactly(number, 4);
  roundDigits(amount, clampDecimals(decimals));
  return writePattern(amount);
}

double ReadLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const auto number = scanDecimal(text.substr(i));
  if (!number || number->overflow) return 0;
  return number->value;
}

double ReadShownNumber(std::string_view text) {
  if (text == kNotANumberText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kInfinityText) return std::numeric_limits<double>::infinity();
  if (text == kMinusInfinityText) return -std::numeric_limits<double>::infinity();
  return ReadLeadingNumber(text);
}

std::optional<double> ReadWholeNumber(std::string_view text) {
  text = trimSpace(text);
  const auto number = scanDecimal(text);
  if (!number || number->length != text.size() || number->overflow) return std::nullopt;
  return number->value;
}

std::string RoundTripText(double value) {
  if (std::isnan(value)) return std::string(kNotANumberText);
  if (std::isinf(value)) return std::string(value < 0 ? kMinusInfinityText : kInfinityText);
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace quillmere
