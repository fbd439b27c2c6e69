#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// Texts for numbers that have no digits to show. The lenient reader reads them back as the
// same non-finite values, so a blown-up network never reads back as a small error.
inline constexpr std::string_view kNotANumberText = "NaN";
inline constexpr std::string_view kInfinityText = "Inf";
inline constexpr std::string_view kMinusInfinityText = "-Inf";

// The most decimals the writers give; a larger count is taken as this, a negative one as 0.
inline constexpr int kMaxDecimals = 20;

// Writes value rounded to `decimals` places in the "#.00…" style: a minus sign when the rounded
// value is negative, the integer digits without leading zeros and none at all for an integer
// part of 0, a full stop, then exactly `decimals` digits. Independent of the locale. The exact
// value of the double is rounded, a tie to the even neighbour; a result of zero has no minus
// sign (-0.00001 -> ".0000"); 0 decimals keep the point of the "#." pattern (12.5 -> "12.").
std::string FormatPattern(double value, int decimals);

// "##.0000": the row errors and the total error (0.1234 -> ".1234", 1.05 -> "1.0500").
std::string FormatError(double value);

// "###.000": the learning rate (4 -> "4.000", 0.4234 -> ".423").
std::string FormatLearnRate(double value);

// The display text of a weight or bias: first rounded to four decimals as a fixed-point
// amount, then written with `decimals` places (0.12349 -> 0.1235 -> ".124" for 3). The second
// step also rounds a tie to even (0.1225 -> ".122"); no step ever loses an integer digit.
std::string FormatFixed(double number, int decimals);

// The lenient reader: the leading number of the text, 0 when it has none. Leading white space
// is skipped; then an optional sign and digits with an optional point and exponent. A word
// ("nan", "inf", "info") has no leading number, and a number beyond the double range is none
// either: both read as 0, so a lenient read never yields an infinity or NaN.
double ReadLeadingNumber(std::string_view text);

// The number a text that the program wrote stands for: its own non-finite texts (kNotANumberText,
// kInfinityText, kMinusInfinityText, exactly) as those values, anything else as the lenient
// reader reads it. A blown-up network's error text thus never reads back as a small error.
double ReadShownNumber(std::string_view text);

// The strict reader: the whole text, apart from surrounding white space, is one finite decimal
// number within the double range; anything else (empty, letters, "1e400", "inf", "nan") is
// refused. A number too small for a double reads as 0 of its sign.
std::optional<double> ReadStrictNumber(std::string_view text);

// The shortest text that reads back as exactly value, in the C locale ("0.30000000000000004",
// "1e-07"); the non-finite values as the number texts write them ("NaN", "Inf", "-Inf").
std::string RoundTripText(double value);

}  // namespace quillmere
