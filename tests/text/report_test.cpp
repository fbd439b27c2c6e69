/*
 * Compares report text exactly, down to single spaces. RoundTripText is checked first, against
 * fixed cases and by parsing random values back, since the report's numbers are expected in the
 * same form. NetworkReport then gets its numbers from a Network and its display texts from
 * xorTexts(), which a test may alter before the call. One test compares a complete report, one
 * uses awkward cell texts and measures the columns with columnsOf(), and one looks for single
 * lines whose values need many digits.
 */
#include "text/report.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/number_text.h"

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RoundTripCase {
  double value;
  std::string_view text;
};

TEST(RoundTripText, WritesTheShortestTextThatReadsBackExactly) {
  const std::vector<RoundTripCase> cases{
      {-(0.1 + 0.2), "-0.30000000000000004"},
      {0.3, "0.3"},
      {0.1f, "0.10000000149011612"},  // a single-precision tenth, as a bar may store it
      {5.0, "5"},
      {-4.0, "-4"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e-7, "1e-07"},
      {123456.789, "123456.789"},
      {1e21, "1e+21"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {kNaN, "NaN"},
      {kInf, "Inf"},
      {-kInf, "-Inf"},
  };
  // The texts are compared, not the numbers: NaN is unequal to itself and -0.0 equals 0.0, so a
  // comparison by value could check neither.
  for (const RoundTripCase& c : cases) EXPECT_EQ(RoundTripText(c.value), c.text) << c.text;
}

TEST(RoundTripText, ReadsBackAsTheSameBitsForAnyFiniteValue) {
  // The fixed seed gives the same sequence on each run, so a failing value turns up again.
  std::mt19937_64 bits(20261220);
  int checked = 0;
  while (checked < 20000) {
    // Taking raw bits as a double spreads the values over all exponents, including subnormals,
    // which a uniform range of numbers would hardly reach.
    const double value = std::bit_cast<double>(bits());
    // About 1 pattern in 2048 has all exponent bits set and is an infinity or a NaN. It is skipped
    // uncounted, so 20000 finite values are really checked.
    if (!std::isfinite(value)) continue;
    const std::string text = RoundTripText(value);
    // Bits are compared because == would accept 0.0 read back for -0.0.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)),
              std::bit_cast<std::uint64_t>(value))
        << text;
    ++checked;
  }
}

// A network with every kind of number the report has to write.
Network sampleNetwork() {
  Network net;
  net.HN(1).Weight(1) = -(0.1 + 0.2);
  net.HN(1).Weight(2) = 0.5;
  net.HN(2).Weight(1) = 2.25;
  net.HN(2).Weight(2) = -1.0 / 3.0;
  net.ON.Weight(1) = 1e-7;
  net.ON.Weight(2) = -4;
  net.HN(1).Bias = 0;
  net.HN(2).Bias = kNaN;
  net.ON.Bias = 0.1;
  net.ON.Output = 0.75;  // outputs and deltas are not part of the report
  net.HN(1).Delta = 0.125;
  return net;
}

ShownTexts xorTexts() {
  ShownTexts shown;
  // Three texts a row: input 1, input 2, target. Row r's target is cell 3r + 2, so row 1 is cells
  // 3 to 5: "0", "1", "0.9".
  shown.cells = {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"};
  shown.rowErrors = {".1234", "1.0500", ".0001", ".8000"};
  shown.totalError = "1.0500";
  shown.learnRate = "1.350";
  return shown;
}

TEST(NetworkReport, LaysOutTheNumbersAndTablesInAlignedColumns) {
  // The longest label has 15 characters and two spaces follow it, so a minus sign stands in column
  // 17 and the first digit in column 18, under the V of "Value".
  const std::string expected =
      "Quillmere report 1\n"
      "\n"
      "Weight or bias    Value\n"
      "HN(1).Weight(1)  -0.30000000000000004\n"
      "HN(1).Weight(2)   0.5\n"
      "HN(2).Weight(1)   2.25\n"
      "HN(2).Weight(2)  -0.3333333333333333\n"
      "ON.Weight(1)      1e-07\n"
      "ON.Weight(2)     -4\n"
      "HN(1).Bias        0\n"
      "HN(2).Bias        NaN\n"
      "ON.Bias           0.1\n"
      "\n"
      "Training table\n"
      "Row  Input 1  Input 2  Target  Error\n"
      "0    0        0        0.1     .1234\n"
      "1    0        1        0.9     1.0500\n"
      "2    1        0        0.9     .0001\n"
      "3    1        1        0.1     .8000\n"
      "\n"
      "Total error    1.0500\n"
      "Learning rate  1.350  (exact 1.35)\n";
  EXPECT_EQ(NetworkReport(sampleNetwork(), xorTexts(), 1.35), expected);
}

// The character column at which `word` starts in each line that holds it.
std::vector<std::size_t> columnsOf(const std::string& report, std::string_view word) {
  std::vector<std::size_t> found;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(word);
    if (at == std::string::npos) continue;
    std::size_t column = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and add nothing: for C3 A9, the C3 counts 1
    // and the A9 counts 0.
    for (std::size_t i = 0; i < at; ++i) column += (line[i] & 0xC0) != 0x80;
    found.push_back(column);
  }
  return found;
}

TEST(NetworkReport, KeepsItsColumnsWhateverTheUserTyped) {
  ShownTexts shown = xorTexts();
  shown.cells[0] = "0.25";
  shown.cells[4] = "\xC3\xA9t\xC3\xA9";  // "été": six bytes, three characters
  shown.cells[5] = "a\tb\nc";            // control characters would break the lines
  shown.cells[8] = "a long target text";
  shown.cells[10] = "";
  // A capital E also starts the heading "Error" and appears in no other text of the report, so one
  // search finds the column in five lines.
  shown.rowErrors = {"E0", "E1", "E2", "E3"};
  const std::string report = NetworkReport(sampleNetwork(), shown, 4);

  EXPECT_NE(report.find("\xC3\xA9t\xC3\xA9"), std::string::npos);
  EXPECT_NE(report.find(R"("a\tb\nc")"), std::string::npos);
  EXPECT_NE(report.find(R"("a long target text")"), std::string::npos);
  EXPECT_EQ(report.find('\t'), std::string::npos);
  const std::vector<std::size_t> errorColumns = columnsOf(report, "E");
  // This must stop the test when nothing is found: front() needs an element, and the loop would
  // otherwise pass without checking.
  ASSERT_GE(errorColumns.size(), 5u);  // the heading "Error" and the four errors
  for (std::size_t column : errorColumns) EXPECT_EQ(column, errorColumns.front());
  EXPECT_NE(report.find("Learning rate  1.350  (exact 4)\n"), std::string::npos);
  for (char c : report) {
    // Where char is signed, a byte such as 0xC3 is negative and would fail the comparison with
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 || c == '\n') << int{byte};
  }
}

TEST(NetworkReport, WritesEveryWeightAtFullPrecision) {
  Network net;
  net.HN(2).Weight(2) = 0.1 + 0.7;  // 0.7999999999999999
  net.ON.Bias = -kInf;
  // The next double above 4; fifteen significant digits would show it as plain 4.
  net.HN(1).Bias = 4.000000000000001;
  const std::string report = NetworkReport(net, xorTexts(), 0.30000000000000004);
  EXPECT_NE(report.find("HN(2).Weight(2)   0.7999999999999999\n"), std::string::npos);
  EXPECT_NE(report.find("ON.Bias          -Inf\n"), std::string::npos);
  EXPECT_NE(report.find("HN(1).Bias        4.000000000000001\n"), std::string::npos);
  EXPECT_NE(report.find("(exact 0.30000000000000004)"), std::string::npos);
}

}  // namespace
}  // namespace quillmere
