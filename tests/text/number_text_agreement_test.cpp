// The number writers and readers against their general, plainly exact paths alone, which were
// the whole implementation before the shortcuts: every text written and every number read back
// must be the same as they give, over every single-precision value in a whole binade, every
// four-decimal text up to 100, and random samples beyond.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/number_text.h"
#include "text/number_text_exact.h"

namespace quillmere {
namespace {

// What the general paths alone give, under the names of what they stand for here.
std::string FormatPatternExactly(double value, int decimals) {
  return exact::FormatPattern(value, decimals);
}

std::string FormatErrorExactly(double value) {
  return exact::FormatPattern(value, 4);
}

std::string FormatLearnRateExactly(double value) {
  return exact::FormatPattern(value, 3);
}

std::string FormatFixedExactly(double number, int decimals) {
  return exact::FormatFixed(number, decimals);
}

double ReadLeadingNumberExactly(std::string_view text) {
  return exact::ReadLeadingNumber(text);
}

// The program's own texts for the non-finite numbers, then the general reader.
double ReadShownNumberExactly(std::string_view text) {
  if (text == kNotANumberText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kInfinityText) return std::numeric_limits<double>::infinity();
  if (text == kMinusInfinityText) return -std::numeric_limits<double>::infinity();
  return exact::ReadLeadingNumber(text);
}

std::optional<double> ReadStrictNumberExactly(std::string_view text) {
  return exact::ReadStrictNumber(text);
}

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
  const std::string exactly = FormatErrorExactly(error);
  if (text != exactly && ++wrong <= 5) {
    ADD_FAILURE() << "error " << RoundTripText(error) << " gives " << text << ", exactly " << exactly;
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
    if (bits(back) != bits(ReadShownNumberExactly(text)) && ++wrong <= 5) {
      ADD_FAILURE() << text << " reads back as " << RoundTripText(back);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Every total-error text up to 100 reads back as the general reader reads it, and the learning
// rate that the Train command makes of it (the number plus 0.3) is written as the general writer
// writes it.
TEST(NumberTextAgreement, EveryFourDecimalTextUpTo100AndTheRateMadeOfIt) {
  int wrong = 0;
  for (std::uint32_t units = 0; units < 1'000'000; units += kThinning) {
    const std::string text = FormatError(units / 10000.0);
    const double shown = ReadShownNumber(text);
    const std::optional<double> whole = ReadStrictNumber(text);
    const double rate = 1.0 * shown + 0.3;
    const bool same = bits(shown) == bits(ReadShownNumberExactly(text)) &&
                      bits(ReadLeadingNumber(text)) == bits(ReadLeadingNumberExactly(text)) &&
                      whole && bits(*whole) == bits(ReadStrictNumberExactly(text).value_or(-1)) &&
                      FormatLearnRate(rate) == FormatLearnRateExactly(rate);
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
    const bool same = FormatPattern(value, places) == FormatPatternExactly(value, places) &&
                      FormatFixed(value, places) == FormatFixedExactly(value, places) &&
                      FormatFixed(value, 3) == FormatFixedExactly(value, 3) &&
                      FormatLearnRate(value) == FormatLearnRateExactly(value);
    if (!same && ++wrong <= 5) {
      ADD_FAILURE() << RoundTripText(value) << " with " << places << " decimals differs";
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Random texts of digits, points, signs, exponents and spaces read as the general readers read
// them, by all three readers.
TEST(NumberTextAgreement, ReadersOfRandomTexts) {
  constexpr std::string_view kAlphabet = "0123456789000000.....--++eE  x";
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 28);
  int wrong = 0;
  for (int i = 0; i < kSamples; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += kAlphabet[pick(random)];
    const std::optional<double> whole = ReadStrictNumber(text);
    const std::optional<double> wholeExactly = ReadStrictNumberExactly(text);
    const bool same = bits(ReadLeadingNumber(text)) == bits(ReadLeadingNumberExactly(text)) &&
                      bits(ReadShownNumber(text)) == bits(ReadShownNumberExactly(text)) &&
                      whole.has_value() == wholeExactly.has_value() &&
                      (!whole || bits(*whole) == bits(*wholeExactly));
    if (!same && ++wrong <= 5) ADD_FAILURE() << '"' << text << "\" reads differently";
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quillmere
