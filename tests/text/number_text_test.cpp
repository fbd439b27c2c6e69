/*
 * Checks the texts written for doubles and the numbers read back from texts, mostly through tables
 * of exact expectations. Writing comes first: one writer rounds the exact binary value once, the
 * other rounds to four decimals and then again to the wanted count. Round trips then join writers
 * and readers and bound the error that the roundings may add. The readers differ in what they
 * accept: the lenient one takes a leading number and gives 0 for a word, the strict one wants the
 * whole text, and the one for shown numbers also knows the writers' texts for infinity and NaN.
 * Very long digit strings close the checks.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The 301 integer digits of the double nearest 1e300, and the 309 of DBL_MAX.
const std::string k1e300Digits =
    "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
    "3750804478640437044438328838781769425232353604305756447921847867069828483872009265758037"
    "3783023379478809005936895323497079994508111903896764088007465274278014249457925878882005"
    "6842838115669472196386865459400540160";
// DBL_MAX is 2^1024 - 2^971, a whole number, so all its digits can be written out exactly. A
// writer that stopped at 17 significant digits and filled up with zeros would not match.
const std::string kDblMaxDigits =
    "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895"
    "5863276687817154045895351438246423432132688946418276846754670353751698604991057655128207"
    "6245490090389328944075868508455133942304583236903222948165808559332123348274797826204144"
    "723168738177180919299881250404026184124858368";

// Serves the suites of both writers. The same value and count can have different texts there:
// 0.12349 with 3 decimals is .124 in the FormatFixed table, while rounding it once would give
// .123.
struct FormatCase {
  double value;
  int decimals;
  // The view does not own its characters. The rows use string literals, which live as long as the
  // program; a temporary std::string here would leave the view dangling before the test runs.
  std::string_view text;
};

// Twenty decimals show on which side of a tie the stored double lies: 0.1235 prints as
// .12349999999999999867. The text comes from the writer under test, so a fault in it can also show
// in the name of the case.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << FormatPattern(c.value, kMaxDecimals) << " with " << c.decimals << " decimals";
}

// --- Writing with a pattern -------------------------------------------------------------

class FormatPatternTest : public testing::TestWithParam<FormatCase> {};

// The expected form has no zero before the point when the integer part is 0, but the point itself
// stays. Rounding can carry into a new integer digit, as when 99.99999 becomes 100.0000. A half is
// judged on the exact binary value, so only values that binary holds exactly, such as 0.03125, are
// real ties: 312.5 units of the fourth decimal go to 312.
TEST_P(FormatPatternTest, WritesTheExactText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatPattern(c.value, c.decimals), c.text);
}

// Beside each tie-looking value, the first digits of its exact binary value decide the way.
INSTANTIATE_TEST_SUITE_P(
    FourDecimals, FormatPatternTest,
    testing::Values(FormatCase{0.1234, 4, ".1234"}, FormatCase{1.05, 4, "1.0500"},
                    FormatCase{0, 4, ".0000"}, FormatCase{-0.0, 4, ".0000"},
                    FormatCase{1, 4, "1.0000"}, FormatCase{0.5, 4, ".5000"},
                    FormatCase{1.8, 4, "1.8000"},
                    // 0.0000500000000000000023960868... is above the half
                    FormatCase{0.00005, 4, ".0001"},
                    // 0.0001499999999999999868594696... is below it
                    FormatCase{0.00015, 4, ".0001"},
                    // 0.99995000000000000550670620...
                    FormatCase{0.99995, 4, "1.0000"},
                    // 9.99995000000000011652900866...
                    FormatCase{9.99995, 4, "10.0000"},
                    // 2.00004999999999988347099133...
                    FormatCase{2.00005, 4, "2.0000"},
                    // 4.00044999999999983941734171...
                    FormatCase{4.00045, 4, "4.0004"},
                    // exact binary ties go to the even neighbour
                    FormatCase{0.03125, 4, ".0312"}, FormatCase{0.09375, 4, ".0938"},
                    FormatCase{12.5, 4, "12.5000"}, FormatCase{123.45678, 4, "123.4568"},
                    FormatCase{10, 4, "10.0000"}, FormatCase{99.99999, 4, "100.0000"},
                    FormatCase{1e-300, 4, ".0000"}, FormatCase{4.9e-324, 4, ".0000"},
                    FormatCase{1e15 + 0.25, 4, "1000000000000000.2500"}));

// The minus sign depends on the rounded digits, not on the input: -0.00004 rounds to zero and is
// written .0000, while -0.00005 is stored slightly beyond the half and gives -.0001.
INSTANTIATE_TEST_SUITE_P(
    Negatives, FormatPatternTest,
    testing::Values(FormatCase{-0.1234, 4, "-.1234"}, FormatCase{-1.05, 4, "-1.0500"},
                    FormatCase{-0.00004, 4, ".0000"}, FormatCase{-0.00005, 4, "-.0001"},
                    FormatCase{-1e-300, 4, ".0000"}, FormatCase{-0.99995, 4, "-1.0000"},
                    FormatCase{-12.5, 4, "-12.5000"}, FormatCase{-0.0004, 3, ".000"},
                    FormatCase{-0.0006, 3, "-.001"}, FormatCase{-0.25, 3, "-.250"}));

// 0.0625 is 62.5 thousandths and goes down to the even 62, while 0.1875 is 187.5 thousandths and
// goes up to 188.
INSTANTIATE_TEST_SUITE_P(ThreeDecimals, FormatPatternTest,
                         testing::Values(FormatCase{4, 3, "4.000"}, FormatCase{0.4234, 3, ".423"},
                                         FormatCase{0.3, 3, ".300"}, FormatCase{2.1, 3, "2.100"},
                                         // 0.12349999999999999866773... is below the half
                                         FormatCase{0.1235, 3, ".123"},
                                         // exact binary ties
                                         FormatCase{0.0625, 3, ".062"},
                                         FormatCase{0.1875, 3, ".188"},
                                         FormatCase{0.9995, 3, "1.000"}, FormatCase{0, 3, ".000"}));

// A count outside 0 to kMaxDecimals is brought to the nearer end: -3 acts as 0 and 99 as 20. With
// no decimals the point still stands, so 13.5 gives 14. with its point, and 0.4 leaves the point
// alone.
INSTANTIATE_TEST_SUITE_P(OtherDecimalCounts, FormatPatternTest,
                         testing::Values(FormatCase{12.5, 0, "12."}, FormatCase{13.5, 0, "14."},
                                         FormatCase{0.4, 0, "."}, FormatCase{-0.4, 0, "."},
                                         FormatCase{-0.6, 0, "-1."}, FormatCase{0.25, -3, "."},
                                         FormatCase{0.25, 1, ".2"},
                                         FormatCase{0.35, 1, ".3"},  // 0.34999999999999997779...
                                         FormatCase{0.1, 20, ".10000000000000000555"},
                                         FormatCase{0.1, 99, ".10000000000000000555"},
                                         FormatCase{0.00005, 20, ".00005000000000000000"},
                                         FormatCase{1.0 / 3, 7, ".3333333"}));

// Non-finite values ignore the count of decimals and get no point. Infinity keeps its sign,
// whereas NaN loses it.
INSTANTIATE_TEST_SUITE_P(NonFinite, FormatPatternTest,
                         testing::Values(FormatCase{kNaN, 4, "NaN"}, FormatCase{-kNaN, 4, "NaN"},
                                         FormatCase{kInf, 4, "Inf"}, FormatCase{-kInf, 3, "-Inf"},
                                         FormatCase{kInf, 0, "Inf"}));

TEST(FormatPattern, KeepsEveryIntegerDigitOfHugeValues) {
  const struct {
    double value;
    std::string digits;
  } cases[] = {{1e300, k1e300Digits}, {DBL_MAX, kDblMaxDigits}};
  for (const auto& c : cases) {
    // Guards the expected strings themselves: a digit lost from the long literals stops the test
    // here, before the writers are blamed for it.
    ASSERT_EQ(c.digits.size(), c.value == DBL_MAX ? 309u : 301u);
    EXPECT_EQ(FormatError(c.value), c.digits + ".0000");
    EXPECT_EQ(FormatLearnRate(-c.value), "-" + c.digits + ".000");
    EXPECT_EQ(FormatPattern(c.value, kMaxDecimals), c.digits + "." + std::string(20, '0'));
  }
}

// The results are compared as texts, so the NaN row can match although NaN itself equals nothing.
TEST(FormatPattern, ErrorAndLearnRateUseFourAndThreeDecimals) {
  for (const double value : {0.0, 0.1234, 0.00005, 1.8, 12.5, -0.25, 1e300, kInf, kNaN}) {
    EXPECT_EQ(FormatError(value), FormatPattern(value, 4));
    EXPECT_EQ(FormatLearnRate(value), FormatPattern(value, 3));
  }
}

// --- FormatFixed ------------------------------------------------------------------------

class FormatFixedTest : public testing::TestWithParam<FormatCase> {};

// The second rounding works on the decimal amount left by the first, not on the binary value. For
// 0.12349 and 3 decimals the first step gives .1235, which is 123.5 thousandths, a tie that goes
// to the even 124. Merging the two steps into one would give .123 and fail this row.
TEST_P(FormatFixedTest, RoundsToFourDecimalsThenToTheCount) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
}

// Zero loses its sign after both steps: -0.00051 becomes -.0005, then half a thousandth goes to
// the even 0 and leaves .000. -0.00151 becomes -.0015, then 1.5 thousandths go to 2, so the sign
// stays in -.002.
INSTANTIATE_TEST_SUITE_P(
    ThreeDecimals, FormatFixedTest,
    testing::Values(FormatCase{1.5, 3, "1.500"}, FormatCase{-1.5, 3, "-1.500"},
                    FormatCase{-0.25, 3, "-.250"}, FormatCase{0.12349, 3, ".124"},
                    FormatCase{-0.12349, 3, "-.124"}, FormatCase{0.1234, 3, ".123"},
                    FormatCase{7, 3, "7.000"}, FormatCase{0, 3, ".000"},
                    FormatCase{-0.0, 3, ".000"}, FormatCase{5, 3, "5.000"},
                    FormatCase{-5, 3, "-5.000"}, FormatCase{0.1, 3, ".100"},
                    // 0.12349999999999999866... is 0.1235 after the first step
                    FormatCase{0.1235, 3, ".124"},
                    // the four-decimal amount's ties go to even
                    FormatCase{0.1225, 3, ".122"}, FormatCase{0.0015, 3, ".002"},
                    FormatCase{0.0005, 3, ".000"}, FormatCase{-0.0005, 3, ".000"},
                    FormatCase{9.9995, 3, "10.000"}, FormatCase{0.99995, 3, "1.000"},
                    FormatCase{0.12345, 3, ".124"},  // up twice: .1235, then .124
                    FormatCase{-0.0004, 3, ".000"}, FormatCase{-0.00051, 3, ".000"},
                    FormatCase{-0.00151, 3, "-.002"}, FormatCase{1e-300, 3, ".000"}));

// More than four decimals only add zeros, because the first step has already dropped the rest:
// 0.12349 with 6 decimals is .123500. With fewer, ties of the four-decimal amount go to even:
// 0.125 is 12.5 hundredths and gives .12, 0.135 is 13.5 hundredths and gives .14.
INSTANTIATE_TEST_SUITE_P(
    OtherDecimalCounts, FormatFixedTest,
    testing::Values(FormatCase{0.12349, 4, ".1235"}, FormatCase{0.12349, 6, ".123500"},
                    FormatCase{0.123456789, kMaxDecimals, ".12350000000000000000"},
                    FormatCase{0.12349, 2, ".12"}, FormatCase{0.125, 2, ".12"},
                    FormatCase{0.135, 2, ".14"}, FormatCase{0.4999, 0, "."},
                    FormatCase{0.5, 0, "."}, FormatCase{1.5, 0, "2."},
                    FormatCase{2.49995, 0, "2."},  // 2.5000, a tie
                    FormatCase{-2.5, -1, "-2."}));

INSTANTIATE_TEST_SUITE_P(NonFinite, FormatFixedTest,
                         testing::Values(FormatCase{kNaN, 3, "NaN"}, FormatCase{kInf, 3, "Inf"},
                                         FormatCase{-kInf, 3, "-Inf"}));

// Rounding to four decimals must not scale such values by 10000 in double arithmetic, since
// DBL_MAX would overflow to infinity and lose its digits.
TEST(FormatFixed, KeepsEveryIntegerDigitOfHugeValues) {
  EXPECT_EQ(FormatFixed(1e300, 3), k1e300Digits + ".000");
  EXPECT_EQ(FormatFixed(-DBL_MAX, 3), "-" + kDblMaxDigits + ".000");
  EXPECT_EQ(FormatFixed(DBL_MAX, 0), kDblMaxDigits + ".");
}

// --- Round trips ------------------------------------------------------------------------

TEST(NumberTextRoundTrip, ErrorTextReadsBackWithinHalfTheLastPlace) {
  // The steps cover about -29.24 to 29.24. In C++ the remainder i % 7 takes the sign of i, so the
  // small extra term lies between -6e-9 and 6e-9 and shifts the values off a regular grid.
  for (int i = -40000; i <= 40000; ++i) {
    const double value = i * 0.000731 + (i % 7) * 1e-9;
    const std::string text = FormatError(value);
    // Rounding to four decimals moves a value by at most 0.00005; the 1e-12 leaves room for the
    // floating-point error of reading back and subtracting.
    EXPECT_NEAR(ReadLeadingNumber(text), value, 0.00005 + 1e-12) << text;
    // An empty optional never equals a number, so this also requires the strict reader to accept
    // each text that the writer makes.
    EXPECT_EQ(ReadStrictNumber(text), ReadLeadingNumber(text)) << text;
  }
}

TEST(NumberTextRoundTrip, FixedTextReadsBackWithinBothRoundings) {
  for (int i = -20000; i <= 20000; ++i) {
    const double value = i * 0.0002573;
    const std::string text = FormatFixed(value, 3);
    // The errors of the two steps add up, 0.00005 from the first and 0.0005 from the second. The
    // value 0.12345 comes to this bound: it is written .124, which is 0.00055 away.
    EXPECT_NEAR(ReadLeadingNumber(text), value, 0.00005 + 0.0005 + 1e-12) << text;
  }
}

TEST(NumberTextRoundTrip, NonFiniteTextsReadBackOnlyAsShownNumbers) {
  for (const double value : {kInf, -kInf, kNaN}) {
    for (const std::string& text : {FormatError(value), FormatFixed(value, 3)}) {
      SCOPED_TRACE(text);
      const double back = ReadShownNumber(text);
      // NaN needs its own branch because EXPECT_EQ fails on it, while infinities compare equal to
      // themselves.
      if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(back));
      } else {
        EXPECT_EQ(back, value);
      }
      // Typed into a cell, the same text is a word without a leading number.
      EXPECT_EQ(ReadLeadingNumber(text), 0.0);
      EXPECT_EQ(ReadStrictNumber(text), std::nullopt);
    }
  }
}

// The lenient reader gives 0 for both words, and 0 is below 0.1. Reading them as NaN and infinity
// makes the comparison false, as any ordering comparison with NaN is.
TEST(ReadShownNumber, ReadsEverythingElseAsTheLenientReaderDoes) {
  // A blown-up network must never count as learnt: its error text is not below 0.1.
  EXPECT_FALSE(ReadShownNumber("NaN") < 0.1);
  EXPECT_FALSE(ReadShownNumber("Inf") < 0.1);
  // The words here miss the recognised spellings by letter case, a space or extra characters, so
  // they fall through to the lenient reader and give 0: the match has to be exact, without
  // trimming.
  for (std::string_view text : {".0999", "1.0500", "lblTotError", "", "nan", "inf", " NaN", "NaN ",
                                "Infinity", "1e400", "-Inf!"}) {
    SCOPED_TRACE(text);
    // This would fail if both sides were NaN, so it also shows that none of these texts reads as
    // NaN.
    EXPECT_EQ(ReadShownNumber(text), ReadLeadingNumber(text));
  }
}

// --- The lenient reader -----------------------------------------------------------------

struct LeadingCase {
  std::string_view text;
  double value;
};

void PrintTo(const LeadingCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ReadLeadingNumberTest : public testing::TestWithParam<LeadingCase> {};

// Equality alone would let -0.0 pass for 0.0, so the sign bit is compared as well; the rows for -0
// and -1e-400 depend on it.
TEST_P(ReadLeadingNumberTest, ReadsTheLeadingNumber) {
  const LeadingCase& c = GetParam();
  const double value = ReadLeadingNumber(c.text);
  if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(value)) << value;
  } else {
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
  }
}

// Digits may be missing on one side of the point, and zeros leading the exponent do not count
// towards its size: the long exponent ending in 1 means 10^1, so the result is 10.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadLeadingNumberTest,
    testing::Values(LeadingCase{"0.9", 0.9}, LeadingCase{".1234", 0.1234},
                    LeadingCase{"1.0500", 1.05}, LeadingCase{"12", 12}, LeadingCase{"5.", 5},
                    LeadingCase{"+5", 5}, LeadingCase{"-0.25", -0.25}, LeadingCase{"-.250", -0.25},
                    LeadingCase{"-0", -0.0}, LeadingCase{"1e3", 1000}, LeadingCase{"1E-2", 0.01},
                    LeadingCase{"2.5e+2", 250}, LeadingCase{"1.e5", 1e5},
                    LeadingCase{"1e0000000000000000000000000001", 10},
                    LeadingCase{"1.7976931348623157e308", DBL_MAX},
                    LeadingCase{"4.9406564584124654e-324", 4.9406564584124654e-324}));

// The reader takes the longest start of the text that forms a number, after skipping ASCII white
// space. An exponent counts only when digits follow it, so 1e+ falls back to 1. In 0x10 the number
// ends before the x and is 0, and a digit outside ASCII ends the number too.
INSTANTIATE_TEST_SUITE_P(LeadingNumberOfLongerTexts, ReadLeadingNumberTest,
                         testing::Values(LeadingCase{" .5", 0.5}, LeadingCase{"\t\n\r\v\f 7", 7},
                                         LeadingCase{"12abc", 12}, LeadingCase{"1e", 1},
                                         LeadingCase{"1e+", 1}, LeadingCase{"1e-x", 1},
                                         LeadingCase{"1ee5", 1}, LeadingCase{"3.5.6", 3.5},
                                         LeadingCase{"1,5", 1}, LeadingCase{"1 2", 1},
                                         LeadingCase{"0x10", 0}, LeadingCase{"2e3e4", 2000},
                                         LeadingCase{".1234 3", 0.1234},
                                         LeadingCase{"7\xd9\xa3", 7}));

// The expected 0 is positive, so a lone minus must not leave a negative zero. The last literal is
// split because a hexadecimal escape takes in every hex digit after it, and a 5 written directly
// behind it would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, ReadLeadingNumberTest,
    testing::Values(LeadingCase{"", 0}, LeadingCase{"   ", 0}, LeadingCase{"abc", 0},
                    LeadingCase{"-", 0}, LeadingCase{"+", 0}, LeadingCase{".", 0},
                    LeadingCase{"-.", 0}, LeadingCase{".e5", 0}, LeadingCase{"e5", 0},
                    LeadingCase{"--5", 0}, LeadingCase{"+-5", 0}, LeadingCase{"- 5", 0},
                    LeadingCase{"in", 0}, LeadingCase{"na", 0},
                    LeadingCase{"\xd9\xa3", 0},                  // ARABIC-INDIC DIGIT THREE
                    LeadingCase{"\xef\xbc\x91\xef\xbc\x92", 0},  // FULLWIDTH DIGIT ONE, TWO
                    LeadingCase{"\xc2\xa0"
                                "5",
                                0}));  // NO-BREAK SPACE is not white space

// A number that no double can hold is no number: it reads as 0, like a word. A number too small
// for a double reads as 0 of its sign.
INSTANTIATE_TEST_SUITE_P(BeyondTheRange, ReadLeadingNumberTest,
                         testing::Values(LeadingCase{"1e400", 0}, LeadingCase{"-1e400", 0},
                                         LeadingCase{"1e99999", 0}, LeadingCase{"-1e99999x", 0},
                                         LeadingCase{"1.8e308", 0}, LeadingCase{"1e-400", 0},
                                         LeadingCase{"-1e-400", -0.0}, LeadingCase{"2e-324", 0},
                                         LeadingCase{"1e308", 1e308},
                                         LeadingCase{"-1.7976931348623157e308", -DBL_MAX},
                                         LeadingCase{"0.0001e-99999999999999999999", 0},
                                         LeadingCase{"0.0001e99999999999999999999", 0},
                                         LeadingCase{"0e99999999999999999999", 0}));

// Words have no leading number, whatever their letters: a lenient read is never infinite or NaN.
INSTANTIATE_TEST_SUITE_P(Words, ReadLeadingNumberTest,
                         testing::Values(LeadingCase{"Inf", 0}, LeadingCase{"-Inf", 0},
                                         LeadingCase{"NaN", 0}, LeadingCase{"inf", 0},
                                         LeadingCase{"info", 0}, LeadingCase{"INFINITY", 0},
                                         LeadingCase{"+Infinity", 0}, LeadingCase{" -iNf!", 0},
                                         LeadingCase{"nan", 0}, LeadingCase{"-NAN", 0},
                                         LeadingCase{"nan(123)", 0}, LeadingCase{"nan5", 0},
                                         LeadingCase{"e", 0}, LeadingCase{"five", 0}));

// --- The strict reader ------------------------------------------------------------------

struct WholeCase {
  std::string_view text;
  // Empty means the text must be refused, which keeps a refusal apart from a text that really
  // reads as 0.
  std::optional<double> value;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ReadStrictNumberTest : public testing::TestWithParam<WholeCase> {};

TEST_P(ReadStrictNumberTest, AcceptsOnlyOneWholeNumber) {
  const WholeCase& c = GetParam();
  const std::optional<double> value = ReadStrictNumber(c.text);
  // ASSERT_EQ leaves the test on a mismatch, so below this line either both optionals hold a value
  // or neither does.
  ASSERT_EQ(value.has_value(), c.value.has_value());
  if (value) {
    EXPECT_EQ(*value, *c.value);
    EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
  }
}

// White space may surround the number on both sides. A number too small for a double is still
// accepted and becomes zero with its sign, unlike one too large, which is refused.
INSTANTIATE_TEST_SUITE_P(Accepted, ReadStrictNumberTest,
                         testing::Values(WholeCase{"0", 0.0}, WholeCase{"1", 1.0},
                                         WholeCase{"0.9", 0.9}, WholeCase{".5", 0.5},
                                         WholeCase{"5.", 5.0}, WholeCase{"+1.5", 1.5},
                                         WholeCase{"-0.1", -0.1}, WholeCase{"-0", -0.0},
                                         WholeCase{" \t\n\r\v\f1.5\f\v\r\n\t ", 1.5},
                                         WholeCase{"1e3", 1000.0}, WholeCase{"2.5E-1", 0.25},
                                         WholeCase{"1.7976931348623157e308", DBL_MAX},
                                         WholeCase{"1e-400", 0.0}, WholeCase{"-1e-400", -0.0},
                                         WholeCase{"5e-324", 4.9406564584124654e-324}));

// Several of these texts are read by the lenient reader, such as 12abc as 12 and 1e+ as 1; here
// anything left over after the number refuses the whole text. The last row gives its length
// because a view made from the plain literal would end at the NUL character and hold just 1, an
// accepted number.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadStrictNumberTest,
    testing::Values(WholeCase{"", std::nullopt}, WholeCase{" \t\n", std::nullopt},
                    WholeCase{"1 2", std::nullopt}, WholeCase{"- 1", std::nullopt},
                    WholeCase{"1.5x", std::nullopt}, WholeCase{"abc", std::nullopt},
                    WholeCase{"12abc", std::nullopt}, WholeCase{"1e", std::nullopt},
                    WholeCase{"1e+", std::nullopt}, WholeCase{".", std::nullopt},
                    WholeCase{"-", std::nullopt}, WholeCase{"+", std::nullopt},
                    WholeCase{"0x10", std::nullopt}, WholeCase{"1,5", std::nullopt},
                    WholeCase{"1.2.3", std::nullopt}, WholeCase{"--1", std::nullopt},
                    WholeCase{"1e400", std::nullopt}, WholeCase{"-1e400", std::nullopt},
                    WholeCase{"1.8e308", std::nullopt}, WholeCase{"inf", std::nullopt},
                    WholeCase{"-Inf", std::nullopt}, WholeCase{"infinity", std::nullopt},
                    WholeCase{"NaN", std::nullopt}, WholeCase{"\xef\xbc\x91", std::nullopt},
                    WholeCase{"1\xd9\xa3", std::nullopt},
                    WholeCase{"\xc2\xa0"
                              "1",
                              std::nullopt},
                    WholeCase{std::string_view("1\0", 2), std::nullopt}));

// --- Long digit strings -----------------------------------------------------------------

TEST(NumberReaders, RoundLongDigitStringsCorrectly) {
  // With this many digits the result depends on the whole text: a reader that kept a limited
  // number of digits would miss the final 1 that turns the tie at 2^53 + 1 upwards.
  const std::string zeros(10'000, '0');
  // Size can be judged only from digits and exponent together. A 1 with 10,000 zeros is far beyond
  // a double, yet with e-10000 it is exactly 1; in the same way 10^-10001 times 10^10001 gives 1.
  // An infinite expected value marks a text that is out of range.
  const struct {
    std::string text;
    double value;
  } cases[] = {
      // 2^53 + 1 is the tie between 2^53 and 2^53 + 2; a far digit decides against even
      {"9007199254740993." + zeros, 9007199254740992.0},
      {"9007199254740993." + zeros + "1", 9007199254740994.0},
      {"9007199254740992." + zeros + "1", 9007199254740992.0},
      {"0." + zeros + "1e10001", 1.0},
      {zeros + "5", 5.0},
      {"1" + zeros, kInf},
      {"1" + zeros + "e-10000", 1.0},
      {"0." + zeros + "1", 0.0},
      {"-" + std::string(10'000, '3') + "e-10000", -1.0 / 3},
  };
  for (const auto& c : cases) {
    // The texts run to 10,000 characters and more, so a failure shows only the first 40.
    SCOPED_TRACE(c.text.substr(0, 40));
    // Beyond the double range there is no number to read.
    const double lenient = std::isinf(c.value) ? 0.0 : c.value;
    EXPECT_EQ(ReadLeadingNumber(c.text), lenient);
    // The trailing x checks that a long number also ends correctly when other text follows it.
    EXPECT_EQ(ReadLeadingNumber(c.text + "x"), lenient);
    const std::optional<double> whole = ReadStrictNumber(" " + c.text + " ");
    // Out of range, the two readers part: the lenient one gives 0, the strict one gives nothing.
    if (std::isinf(c.value)) {
      EXPECT_EQ(whole, std::nullopt);
    } else {
      EXPECT_EQ(whole, c.value);
    }
  }
}

}  // namespace
}  // namespace quillmere
