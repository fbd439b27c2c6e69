// The number writers and readers against their first, plainly exact implementation: every text
// written and every number read back must be the same as it gives, over every single-precision
// value in a whole binade, every four-decimal text up to 100, and random samples beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "text/number_text.h"

// --- The first implementation, unchanged, under names of its own ------------------------

namespace quillmere::reference {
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

std::string FormatPatternBefore(double value, int decimals) {
  if (!std::isfinite(value)) return std::string(nonFiniteText(value));
  return writePattern(roundExactly(value, clampDecimals(decimals)));
}

std::string FormatErrorBefore(double value) {
  return FormatPatternBefore(value, 4);
}

std::string FormatLearnRateBefore(double value) {
  return FormatPatternBefore(value, 3);
}

std::string FormatFixedBefore(double number, int decimals) {
  if (!std::isfinite(number)) return std::string(nonFiniteText(number));
  DecimalAmount amount = roundExactly(number, 4);
  roundDigits(amount, clampDecimals(decimals));
  return writePattern(amount);
}

double ReadLeadingNumberBefore(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const auto number = scanDecimal(text.substr(i));
  if (!number || number->overflow) return 0;
  return number->value;
}

double ReadShownNumberBefore(std::string_view text) {
  if (text == kNotANumberText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kInfinityText) return std::numeric_limits<double>::infinity();
  if (text == kMinusInfinityText) return -std::numeric_limits<double>::infinity();
  return ReadLeadingNumberBefore(text);
}

std::optional<double> ReadWholeNumberBefore(std::string_view text) {
  text = trimSpace(text);
  const auto number = scanDecimal(text);
  if (!number || number->length != text.size() || number->overflow) return std::nullopt;
  return number->value;
}

}  // namespace
}  // namespace quillmere::reference

namespace quillmere {
namespace {

using reference::FormatErrorBefore;
using reference::FormatFixedBefore;
using reference::FormatLearnRateBefore;
using reference::FormatPatternBefore;
using reference::ReadLeadingNumberBefore;
using reference::ReadShownNumberBefore;
using reference::ReadWholeNumberBefore;

// The sanitizer builds run every case too, but take every kThinning-th value of the exhaustive
// ranges and fewer random samples, as they run some twenty times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint32_t kThinning = 64;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::uint32_t kThinning = 64;
#else
constexpr std::uint32_t kThinning = 1;
#endif
#else
constexpr std::uint32_t kThinning = 1;
#endif

constexpr int kSamples = 1'000'000 / static_cast<int>(kThinning);

std::uint64_t bits(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

float floatOfBits(std::uint32_t pattern) {
  return std::bit_cast<float>(pattern);
}

// The Test command writes a row error: a non-negative single-precision value, widened.
void expectSameErrorText(float error, int& wrong) {
  const std::string text = FormatError(error);
  const std::string before = FormatErrorBefore(error);
  if (text != before && ++wrong <= 5) {
    ADD_FAILURE() << "error " << RoundTripText(error) << " gives " << text << ", before " << before;
  }
}

TEST(NumberTextAgreement, ErrorTextsOfEverySingleFromOneHalfToOne) {
  int wrong = 0;
  for (std::uint32_t pattern = std::bit_cast<std::uint32_t>(0.5f);
       pattern < std::bit_cast<std::uint32_t>(1.0f); pattern += kThinning) {
    expectSameErrorText(floatOfBits(pattern), wrong);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(NumberTextAgreement, ErrorTextsOfRandomAndEdgeSinglesAndTheirReadBack) {
  std::vector<float> values = {0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(),
                               1.0f / 32,  // ties: value x 10^4 ends in exactly one half
                               3.0f / 32,
                               33.0f / 32,
                               0.00005f,
                               0.99995f,
                               1.8f,
                               9.99995f,
                               450359962.7370496f,  // about 2^52 / 10^4, where the fast path ends
                               450359962.7370497f,
                               450359900.0f,
                               450360000.0f};
  std::mt19937 random(20240613);
  std::uniform_int_distribution<std::uint32_t> nonNegative(0, 0x7FFFFFFFu);  // NaN and Inf too
  for (int i = 0; i < kSamples; ++i) values.push_back(floatOfBits(nonNegative(random)));
  int wrong = 0;
  for (const float error : values) {
    expectSameErrorText(error, wrong);
    const std::string text = FormatError(error);
    const double back = ReadShownNumber(text);
    if (bits(back) != bits(ReadShownNumberBefore(text)) && ++wrong <= 5) {
      ADD_FAILURE() << text << " reads back as " << RoundTripText(back);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every total-error text up to 100 reads back as before, and the learning rate that the Train
// command makes of it (the number plus 0.3) is written as before.
TEST(NumberTextAgreement, EveryFourDecimalTextUpTo100AndTheRateMadeOfIt) {
  int wrong = 0;
  for (std::uint32_t units = 0; units < 1'000'000; units += kThinning) {
    const std::string text = FormatError(units / 10000.0);
    const double shown = ReadShownNumber(text);
    const std::optional<double> whole = ReadWholeNumber(text);
    const double rate = 1.0 * shown + 0.3;
    const bool same = bits(shown) == bits(ReadShownNumberBefore(text)) &&
                      bits(ReadLeadingNumber(text)) == bits(ReadLeadingNumberBefore(text)) &&
                      whole && bits(*whole) == bits(ReadWholeNumberBefore(text).value_or(-1)) &&
                      FormatLearnRate(rate) == FormatLearnRateBefore(rate);
    if (!same && ++wrong <= 5) ADD_FAILURE() << text << " or its rate differs";
  }
  EXPECT_EQ(wrong, 0);
}

// Any double with any count of decimals, through both writers: weights, rates and numbers of
// every size, ties of the decimal digits included.
TEST(NumberTextAgreement, PatternAndFixedTextsOfRandomDoubles) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> weight(-10.0, 10.0);
  std::uniform_int_distribution<std::uint64_t> anyBits;
  std::uniform_int_distribution<int> decimals(-2, kMaxDecimals + 2);
  std::uniform_int_distribution<int> units(-99999, 99999);
  std::vector<double> values = {0.0,
                                -0.0,
                                0.1225,
                                -0.1225,
                                0.00005,
                                0.00015,
                                0.99995,
                                1.05,
                                0.12349,
                                4503599627370496.0,
                                450359962737.0496,
                                1e300,
                                -1e-300};
  for (int i = 0; i < kSamples / 8; ++i) {
    values.push_back(weight(random));
    values.push_back(std::bit_cast<double>(anyBits(random)));
    values.push_back(units(random) / 10000.0);  // four decimals: ties for fewer
    values.push_back(units(random) / 100000.0 + 0.3);
  }
  int wrong = 0;
  for (const double value : values) {
    const int places = decimals(random);
    const bool same = FormatPattern(value, places) == FormatPatternBefore(value, places) &&
                      FormatFixed(value, places) == FormatFixedBefore(value, places) &&
                      FormatFixed(value, 3) == FormatFixedBefore(value, 3) &&
                      FormatLearnRate(value) == FormatLearnRateBefore(value);
    if (!same && ++wrong <= 5) {
      ADD_FAILURE() << RoundTripText(value) << " with " << places << " decimals differs";
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Random texts of digits, points, signs, exponents and spaces read as before, by all three
// readers.
TEST(NumberTextAgreement, ReadersOfRandomTexts) {
  constexpr std::string_view kAlphabet = "0123456789000000.....--++eE  x";
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 28);
  int wrong = 0;
  for (int i = 0; i < kSamples; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += kAlphabet[pick(random)];
    const std::optional<double> whole = ReadWholeNumber(text);
    const std::optional<double> wholeBefore = ReadWholeNumberBefore(text);
    const bool same = bits(ReadLeadingNumber(text)) == bits(ReadLeadingNumberBefore(text)) &&
                      bits(ReadShownNumber(text)) == bits(ReadShownNumberBefore(text)) &&
                      whole.has_value() == wholeBefore.has_value() &&
                      (!whole || bits(*whole) == bits(*wholeBefore));
    if (!same && ++wrong <= 5) ADD_FAILURE() << '"' << text << "\" reads differently";
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quillmere
