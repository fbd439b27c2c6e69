#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number texts' general paths alone: what the functions of number_text.h give for every
// input, without the shortcuts they take where one double product or quotient decides the
// result. Slower; kept apart so that the shortcuts can be checked against them.
namespace quillmere::exact {

std::string FormatPattern(double value, int decimals);
std::string FormatFixed(double number, int decimals);
double ReadLeadingNumber(std::string_view text);
std::optional<double> ReadStrictNumber(std::string_view text);

}  // namespace quillmere::exact
