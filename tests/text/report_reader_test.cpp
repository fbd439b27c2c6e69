// A report read back gives the very state it was written from; anything else is refused with
// its line, its field and what is wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text/number_text.h"
#include "text/report.h"

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// UTF-8 of one code point, written here from the encoding's rule (a lead byte that gives the
// length, then six bits per continuation byte) rather than taken from the code under test.
std::string utf8(char32_t cp) {
  // The count of continuation bytes follows from the largest code point each length can hold.
  // U+20AC lies below 0x10000 but not below 0x800, so it takes two of them, three bytes in all.
  // Surrogates are not refused here, so callers must leave them out.
  const int continuations = cp < 0x80 ? 0 : cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  constexpr unsigned kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
  // The lead byte carries whatever bits stand above the continuation bytes. For U+20AC the shift
  // is 12, which leaves 2, and 0xE0 | 2 gives 0xE2. For ASCII the shift is 0 and the mark is 0x00,
  // so the byte is the character itself.
  std::string out(1, static_cast<char>(kLead[continuations] | (cp >> (6 * continuations))));
  // The groups of six bits go out from the highest down. U+20AC gives 0x82 at shift 6 and 0xAC at
  // shift 0. With no continuation bytes the shift starts at -6 and the loop does not run.
  for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) {
    out += static_cast<char>(0x80 | ((cp >> shift) & 0x3F));
  }
  return out;
}

// Random texts of any characters a cell can hold, weighted towards those the format must take
// care of: spaces, quotes, backslashes, controls, invisible characters, braces, the other planes.
class TextSource {
 public:
  // The seed fixes the sequence of draws, so a failing round comes up again when the test is run
  // again with the same build.
  explicit TextSource(std::uint64_t seed) : m_random(seed) {}

  std::string text() {
    std::string out;
    // One text in eight may run to 399 characters, the others to 11. Both draws can give 0, so
    // empty texts come up as well.
    const int length = pick(8) == 0 ? pick(400) : pick(12);
    for (int i = 0; i < length; ++i) out += utf8(character());
    return out;
  }

  double number() {
    // One draw in six takes a special value and one a number of everyday size. The other four take
    // any 64 bits, whose exponents spread over the whole range of a double, so very large and very
    // small values are common.
    switch (pick(6)) {
      case 0: {
        const double kSpecial[] = {0.0,
                                   -0.0,
                                   kInf,
                                   -kInf,
                                   std::nan(""),
                                   4,
                                   0.3,
                                   std::numeric_limits<double>::denorm_min(),
                                   std::numeric_limits<double>::max()};
        return kSpecial[pick(std::size(kSpecial))];
      }
      case 1:
        return std::uniform_real_distribution<double>(-5, 5)(m_random);
      default:
        return std::bit_cast<double>(m_random());  // any bits: NaNs and infinities too
    }
  }

 private:
  // `n` must be at least 1, because a remainder by zero is undefined, and small enough for the
  // result to fit an int. The largest `n` passed here is 0x110000.
  int pick(std::size_t n) { return static_cast<int>(m_random() % n); }

  char32_t character() {
    // In a UTF-32 literal each \x escape is one whole code point and not a byte, so \x85 and \xa0
    // stand for U+0085 and U+00A0. The list has no NUL; that comes from the draw of C0 controls.
    constexpr std::u32string_view kTricky =
        U" \"\\{}()\t\n\r\v\f\x1b\x7f\x85\xa0\xad\u061c\u2028\u2029\u200b\u200e\u202e\u2066"
        U"\u3000\ufeff\ufffd\ufffe\uffff\U0010FFFF\U0001F600\u0301";
    switch (pick(4)) {
      case 0:
        return kTricky[static_cast<std::size_t>(pick(kTricky.size()))];
      case 1:
        // 0x5F values from 0x20 end at 0x7E, so DEL is not among them; it comes from the tricky
        // list.
        return static_cast<char32_t>(0x20 + pick(0x5F));  // printable ASCII
      case 2:
        return static_cast<char32_t>(pick(0x20));  // C0 controls, NUL included
      default: {
        char32_t cp = 0;
        do {
          cp = static_cast<char32_t>(pick(0x110000));
        } while (cp >= 0xD800 && cp <= 0xDFFF);  // UTF-8 holds no surrogates
        return cp;
      }
    }
  }

  // One generator feeds every draw, so each value depends on all the draws before it. Adding,
  // dropping or reordering a draw changes everything that follows for the same seed.
  std::mt19937_64 m_random;
};

// Comparing bits tells -0.0 from 0.0, which == would call equal, and lets a NaN match a NaN, which
// == never does. All NaNs map to one pattern because a report keeps only that a value is NaN, not
// its sign or payload.
std::uint64_t bitsOf(double value) {
  return std::isnan(value) ? 0x7FF8000000000000u : std::bit_cast<std::uint64_t>(value);
}

// These are EXPECT checks, so one call lists every field that differs and then returns normally. A
// caller that wants to stop at the first bad state must look for the failure itself.
void expectSame(const ReportContents& got, const ReportContents& sent) {
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    EXPECT_EQ(bitsOf(got.parameters[i]), bitsOf(sent.parameters[i])) << "parameter " << i;
  }
  EXPECT_EQ(bitsOf(got.learnRate), bitsOf(sent.learnRate));
  EXPECT_EQ(got.shown.cells, sent.shown.cells);
  EXPECT_EQ(got.shown.rowErrors, sent.shown.rowErrors);
  EXPECT_EQ(got.shown.totalError, sent.shown.totalError);
  EXPECT_EQ(got.shown.learnRate, sent.shown.learnRate);
}

// The random texts below are made by this encoder, so it is checked first.
TEST(ReadReport, TheTestsOwnEncoderWritesEachLengthOfUtf8) {
  EXPECT_EQ(utf8(U'A'), "A");
  EXPECT_EQ(utf8(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(utf8(U'\u20AC'), "\xE2\x82\xAC");
  EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

TEST(ReadReport, GivesBackEveryStateItWasWrittenFrom) {
  TextSource source(20261221);
  for (int round = 0; round < 3000; ++round) {
    ReportContents sent;
    // The fields are filled in a fixed order from the one source, so this order is part of what
    // the seed stands for.
    for (double& value : sent.parameters) value = source.number();
    for (std::string& cell : sent.shown.cells) cell = source.text();
    for (std::string& error : sent.shown.rowErrors) error = source.text();
    sent.shown.totalError = source.text();
    sent.shown.learnRate = source.text();
    sent.learnRate = source.number();

    const std::string report = NetworkReport(sent);
    const ReportReading reading = ReadReport(report);
    // This has to be an ASSERT, since the lines below dereference `contents`, which is empty when
    // the report was refused.
    ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error) << "\n" << report;
    expectSame(*reading.contents, sent);
    // expectSame records failures without ending the test. Turning them into a fatal one here
    // prints the report that caused them and keeps the remaining rounds from adding more.
    if (::testing::Test::HasFailure()) FAIL() << report;
    // What was read writes the same report again.
    ASSERT_EQ(NetworkReport(*reading.contents), report);
  }
}

TEST(ReadReport, KeepsTheBitsOfEveryNumberButANaNsPayload) {
  ReportContents sent;
  // The values sit at the edges of the format: a negative zero, the smallest and largest
  // magnitudes, both infinities, and 0.1 + 0.2, which is 0.30000000000000004 and would come back
  // as another double if fewer than 17 digits were written. The NaN stands at index 7, after the
  // values that are compared bit by bit.
  sent.parameters = {-0.0,
                     std::numeric_limits<double>::denorm_min(),
                     -kInf,
                     kInf,
                     std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::min(),
                     0.1 + 0.2,
                     -std::nan("7"),
                     1e-7};
  sent.learnRate = -0.0;
  const ReportReading reading = ReadReport(NetworkReport(sent));
  ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error);
  // Indexes 0 to 6 hold no NaN, so their raw bits must match without the folding that bitsOf does.
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.contents->parameters[i]),
              std::bit_cast<std::uint64_t>(sent.parameters[i]));
  }
  // Any NaN comes back as the quiet NaN, without its sign and payload.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.contents->parameters[7]),
            std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
  // An == comparison with -0.0 would also pass for 0.0, so the sign is asked for directly.
  EXPECT_TRUE(std::signbit(reading.contents->learnRate));
}

// How the report writes `cell` as the first cell of a table whose other cells are "0".
std::string writtenCell(const std::string& cell) {
  ReportContents contents;
  // The plain "0" in the other cells and the fixed ".5000" make the rest of the row known, so it
  // can be cut off from the right below.
  contents.shown.cells.fill("0");
  contents.shown.cells[0] = cell;
  contents.shown.rowErrors.fill(".5000");
  const std::string report = NetworkReport(contents);
  // The searched text is six characters long: the line break, the row number 0 and four spaces of
  // padding. Adding 6 lands on the first character of the cell.
  const std::size_t start = report.find("\n0    ") + 6;
  // The end of the line bounds the row even for a cell that holds a line break, because such a
  // cell is written with \n as an escape.
  std::string field = report.substr(start, report.find('\n', start) - start);
  // Drop the rest of the row: "  0  0  .5000" with its padding.
  field.resize(field.size() - 5);
  // Each pass strips the padding on the right, and the first two passes also remove one "0". The
  // third pass strips only the padding after the first cell. It cannot eat a space that belongs to
  // the cell, because a text ending in a space is written in quotes and so ends in a quote.
  for (int column = 0; column < 3; ++column) {
    while (field.back() == ' ') field.pop_back();
    if (column < 2) field.pop_back();
  }
  return field;
}

TEST(NetworkReport, WritesATextAsItStandsWhenThatReadsBackAndInQuotesWhenNot) {
  struct Case {
    std::string cell;
    std::string written;
  };
  // Some literals are split in two because a \x escape takes every hexadecimal digit that follows:
  // "\xAE" joined to "abc" would be read as one escape. The text with a NUL needs its length
  // given, as a plain literal would end at the NUL.
  const std::vector<Case> cases{
      {"0.1", "0.1"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {R"(C:\x)", R"(C:\x)"},  // a backslash is only an escape inside quotes
      {R"(a"b)", R"(a"b)"},    // nor is a quote that does not open the field
      {"", R"("")"},
      {" 1", R"(" 1")"},
      {"1 ", R"("1 ")"},
      {"a  b", R"("a  b")"},
      {R"("x)", R"("\"x")"},
      {R"("\)", R"("\"\\")"},
      {"\t\n\r", R"("\t\n\r")"},
      {std::string("a\0b", 3), R"("a\u{0}b")"},
      {"\x1b[31m", R"("\u{1B}[31m")"},
      {"\xC2\xA0", R"("\u{A0}")"},  // a no-break space
      {"\xE2\x80\xAE"
       "abc",
       R"("\u{202E}abc")"},  // right-to-left override
      {"\xEF\xBB\xBF", R"("\u{FEFF}")"},
      {"\xEF\xBF\xBF", R"("\u{FFFF}")"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xFF"
       "1",
       "\"\xEF\xBF\xBD"
       "1\""},  // a byte that is not UTF-8 becomes U+FFFD
  };
  // EXPECT lets the remaining cases run after a mismatch, and the wanted form printed with it
  // tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(writtenCell(c.cell), c.written) << c.written;
}

// A report with every kind of field, and its lines.
std::string sampleReport() {
  ReportContents contents;
  contents.parameters = {-0.30000000000000004, 0.5, 2.25, -1, 1e-07, -4, 0, std::nan(""), 0.1};
  // Three cells to a row: two inputs and the target. The last one, " x", starts with a space so
  // that the sample also holds a field in quotes.
  contents.shown.cells = {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", " x"};
  contents.shown.rowErrors = {".1234", "1.0500", ".0001", ".8000"};
  contents.shown.totalError = "1.0500";
  // The label's text and the exact number are separate fields: the report shows 1.350 and keeps
  // 1.35 beside it.
  contents.shown.learnRate = "1.350";
  contents.learnRate = 1.35;
  return NetworkReport(contents);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only lines ended by a line break are collected, so "a\n\nb" gives "a" and an empty line, and
  // "b" is dropped. A report ends in a line break, so none of its lines is lost.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets a line break, the last included, so joining the lines of a report gives the
  // same text again.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The sample with line `number` (from 1) replaced.
std::string withLine(int number, const std::string& line) {
  std::vector<std::string> lines = linesOf(sampleReport());
  // at() throws for a number outside the sample, 0 included, since 0 - 1 becomes a huge index. A
  // wrong line number in a test therefore shows up at once.
  lines.at(static_cast<std::size_t>(number - 1)) = line;
  return joinLines(lines);
}

TEST(ReadReport, TheSampleIsLaidOutAsExpected) {
  // The refusals below change lines of it by their numbers.
  const std::vector<std::string> lines = linesOf(sampleReport());
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "Quillmere report 1");
  EXPECT_EQ(lines[3], "HN(1).Weight(1)  -0.30000000000000004");
  EXPECT_EQ(lines[10], "HN(2).Bias        NaN");
  EXPECT_EQ(lines[13], "Training table");
  EXPECT_EQ(lines[15], "0    0        0        0.1     .1234");
  EXPECT_EQ(lines[18], R"(3    1        1        " x"    .8000)");
  EXPECT_EQ(lines[20], "Total error    1.0500");
  EXPECT_EQ(lines[21], "Learning rate  1.350  (exact 1.35)");
  EXPECT_TRUE(ReadReport(sampleReport()).contents);
}

TEST(ReadReport, RefusesWhatIsNotAReportSayingWhereAndWhy) {
  struct Case {
    std::string what;
    std::string text;
    // Counted from 1. It is 0 when the text is refused as a whole, as for an empty or an oversized
    // one.
    int line;
    // Compared in full with the field the reader names. It is empty where the refusal belongs to
    // no field, such as bytes that are not UTF-8.
    std::string field;
    std::string problem;  // a part of the problem's words
  };
  const std::string report = sampleReport();
  std::vector<std::string> swapped = linesOf(report);
  std::swap(swapped[4], swapped[5]);
  std::vector<std::string> rowsSwapped = linesOf(report);
  std::swap(rowsSwapped[16], rowsSwapped[17]);
  const std::vector<Case> cases{
      {"empty", "", 0, "", "an empty text"},
      {"blank", "\n  \n", 0, "", "an empty text"},
      {"other text", "Dear diary,\ntoday", 1, "the first line", "not a Quillmere report"},
      {"a later version", "Quillmere report 2\n" + report.substr(report.find('\n')), 1,
       "the first line", "a report of version 2; this Quillmere reads version 1"},
      {"no version", withLine(1, "Quillmere report"), 1, "the first line", "version number"},
      {"not a version", withLine(1, "Quillmere report one"), 1, "the first line",
       "not a version number: \"one\""},
      {"an earlier report", withLine(1, "Quillmere network"), 1, "the first line",
       "earlier Quillmere"},
      {"cut after the weights", report.substr(0, report.find("\nTraining")), 13,
       "the training table's title", "missing: the text ends after line 12"},
      {"cut inside a row", report.substr(0, report.find(".0001")), 18, "Error of row 2", "missing"},
      {"cut inside the last line", report.substr(0, report.size() - 3), 22,
       "the exact learning rate", "expected \"(exact NUMBER)\""},
      {"weights out of place", joinLines(swapped), 5, "HN(1).Weight(2)",
       "HN(2).Weight(1) is out of place"},
      {"rows out of place", joinLines(rowsSwapped), 17, "Row of row 1",
       "found \"2\", but the report gives row 1 here"},
      {"a heading changed", withLine(3, "Weight   Value"), 3, "the weights' heading",
       "expected \"Weight or bias Value\""},
      {"an unknown weight", withLine(4, "HN(3).Weight(1)  1"), 4, "HN(1).Weight(1)",
       "found \"HN(3).Weight(1)\""},
      {"a word for a number", withLine(5, "HN(1).Weight(2)  half"), 5, "HN(1).Weight(2)",
       "not a number: \"half\""},
      {"a number beyond the doubles", withLine(5, "HN(1).Weight(2)  1e400"), 5, "HN(1).Weight(2)",
       "not a number: \"1e400\""},
      {"a number in quotes", withLine(5, "HN(1).Weight(2)  \"1\""), 5, "HN(1).Weight(2)",
       "not a number"},
      {"a value missing", withLine(5, "HN(1).Weight(2)"), 5, "HN(1).Weight(2)", "missing"},
      {"a text with spaces", withLine(17, "1    0        1        0 9     1.0500"), 17,
       "after Error of row 1", "a field too many: \"1.0500\""},
      {"a quote not closed", withLine(17, "1    0        \"1        0.9     1.0500"), 17,
       "Input 2 of row 1", "a quote that is not closed"},
      {"text after a quote", withLine(17, "1    0        \"1\"x  0.9     1.0500"), 17,
       "Input 2 of row 1", "text right after the closing quote"},
      {"an unknown escape", withLine(17, R"(1  0  "\q"  0.9  1.0500)"), 17, "Input 2 of row 1",
       "an unknown escape \\q"},
      {"an unknown escape beyond ASCII", withLine(17, "1  0  \"\\\xC3\xA9\"  0.9  1.0500"), 17,
       "Input 2 of row 1", "an unknown escape \\\xC3\xA9"},
      {"a surrogate", withLine(17, R"(1  0  "\u{D800}"  0.9  1.0500)"), 17, "Input 2 of row 1",
       "\\u{D800} is not a Unicode character"},
      {"beyond Unicode", withLine(17, R"(1  0  "\u{110000}"  0.9  1.0500)"), 17, "Input 2 of row 1",
       "not a Unicode character"},
      {"an escape without braces", withLine(17, R"(1  0  "\u0041"  0.9  1.0500)"), 17,
       "Input 2 of row 1", "hexadecimal digits in braces"},
      {"a tab in quotes", withLine(17, "1  0  \"a\tb\"  0.9  1.0500"), 17, "Input 2 of row 1",
       "a control character (U+0009)"},
      {"a minus sign in quotes",
       withLine(5,
                "HN(1).Weight(2)  \"\xE2\x88\x92"
                "1\""),
       5, "HN(1).Weight(2)", "not a number"},
      {"two minus signs",
       withLine(5,
                "HN(1).Weight(2)  \xE2\x88\x92\xE2\x88\x92"
                "1"),
       5, "HN(1).Weight(2)", "not a number"},
      {"a minus sign between digits",
       withLine(5,
                "HN(1).Weight(2)  1\xE2\x88\x92"
                "2"),
       5, "HN(1).Weight(2)", "not a number"},
      {"a comment that is a row's last field", withLine(17, "1  0  1  0.9  #1.0500 x"), 17,
       "after Error of row 1", "a field too many"},
      {"only comments", "# Quillmere report 1\n#\n", 3, "the first line", "missing"},
      {"a NUL byte", withLine(17, std::string("1  0  \"\0\"  0.9  1.0500", 22)), 17,
       "Input 2 of row 1", "a control character (U+0000)"},
      {"bytes that are not UTF-8", withLine(17, "1  0  \xC3\x28  0.9  1.0500"), 17, "",
       "not UTF-8 text"},
      {"binary data", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, "", "not UTF-8 text"},
      {"a cell too long", withLine(17, "1  0  " + std::string(32768, '7') + "  0.9  1.0500"), 17,
       "Input 2 of row 1", "a text of 32768 characters; a cell holds at most 32767"},
      {"the exact rate missing", withLine(22, "Learning rate  1.350"), 22,
       "the exact learning rate", "missing"},
      {"the exact rate not a number", withLine(22, "Learning rate  1.350  (exact x)"), 22,
       "the exact learning rate", "not a number: \"x\""},
      {"more after the end", report + "\nHN(1).Bias  1\n", 24, "the end",
       "more text after the end of the report: \"HN(1).Bias  1\""},
      {"huge", std::string(kMaxReportBytes + 1, 'x'), 0, "",
       "a text of 4194305 bytes; a report is at most 4194304"},
  };
  for (const Case& c : cases) {
    const ReportReading reading = ReadReport(c.text);
    // If a text is accepted there is no error to compare, so the test stops there, and the cases
    // after it are not run.
    ASSERT_FALSE(reading.contents) << c.what;
    EXPECT_EQ(reading.error.line, c.line) << c.what;
    EXPECT_EQ(reading.error.field, c.field) << c.what;
    // Only a part of the wording is searched for, so the rest of a message may change without
    // touching this test, while the line and the field must match exactly.
    EXPECT_NE(reading.error.problem.find(c.problem), std::string::npos)
        << c.what << ": " << reading.error.problem;
  }
}

TEST(ReadReport, RefusesEveryPieceOfAReportCutShort) {
  // Each shorter length is a separate reading, so a cut inside a number, a quote, a row or between
  // two lines is tried as well.
  const std::string report = sampleReport();
  // Only the final line break may go.
  for (std::size_t length = 0; length + 1 < report.size(); ++length) {
    EXPECT_FALSE(ReadReport(report.substr(0, length)).contents) << length;
  }
  // Without the last byte the closing bracket still ends the text, so nothing of the report is
  // lost.
  EXPECT_TRUE(ReadReport(report.substr(0, report.size() - 1)).contents);
}

TEST(ReadReport, TakesWhatEditorsAndMailDoToAReport) {
  const std::string report = sampleReport();
  std::string crlf;
  for (char c : report) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string spaced;
  // Each line gets spaces on both sides and a blank line after it, so line numbers in this variant
  // differ from those of the sample.
  for (const std::string& line : linesOf(report)) spaced += "  " + line + "   \n\n";
  std::string tabbed;  // every run of two spaces or more, the padding between columns, a tab
  std::string mixed;   // tabs among the spaces between the columns
  std::string commented = "# kept before the XOR run\n";
  for (const std::string& line : linesOf(report)) {
    std::string row;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // The inner loop moves to the last space of the run, so the whole run becomes one tab: "0
      // 0" turns into "0\t0". Single spaces stay, as in "Total error" and inside the quoted " x".
      // At the last character compare() sees only one character and does not match.
      if (line.compare(i, 2, "  ") == 0) {
        while (i + 1 < line.size() && line[i + 1] == ' ') ++i;
        row += '\t';
      } else {
        row += line[i];
      }
    }
    tabbed += row + "\n";
    std::string padded;
    // Each tab becomes a space, a tab, two spaces and a tab, so a separator made of both kinds
    // must still count as one.
    for (char c : row) padded += c == '\t' ? std::string(" \t  \t") : std::string(1, c);
    mixed += "\t" + padded + "\t\n";
    // The note holds an open quote, an unknown escape and another version's title. Each would be
    // refused in a field or on the first line, so this variant passes only if comment lines are
    // skipped unread, also when indented by spaces or a tab.
    commented += line + "\n  # a note, \"unclosed, \\q, Quillmere report 2\n\t#\n";
  }
  const std::vector<std::string> variants{
      crlf,
      "\xEF\xBB\xBF" + report,  // a byte order mark
      "\n\n" + spaced + "\n\n",
      withLine(5, "HN(1).Weight(2)  +5e-1"),
      withLine(5, "HN(1).Weight(2)  .50"),
      tabbed,     // a spreadsheet's columns
      mixed,      // an editor's tabs among the spaces
      commented,  // notes of the reader's own
      withLine(4,
               "HN(1).Weight(1)  \xE2\x88\x92"
               "0.30000000000000004"),  // the read-outs' minus
      withLine(5,
               "HN(1).Weight(2)  5e\xE2\x88\x92"
               "1"),
      withLine(22,
               "Learning rate  1.350  (exact 135e\xE2\x88\x92"
               "2)"),
  };
  // The unchanged sample, as read, is the yardstick, so the loop shows that a variant makes no
  // difference to the result.
  const ReportReading expected = ReadReport(report);
  ASSERT_TRUE(expected.contents);
  for (const std::string& text : variants) {
    const ReportReading reading = ReadReport(text);
    ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error) << "\n" << text;
    expectSame(*reading.contents, *expected.contents);
  }
}

TEST(ReadReport, TakesTheMinusSignThatTheReadOutsPrintInEveryNumber) {
  struct Case {
    std::string written;
    double value;
  };
  const std::string minus = "\xE2\x88\x92";
  // The sign is tried before the number, in the exponent and in both places: the third case is
  // -.5e-3, which is -0.0005. The case of minus zero counts because bitsOf tells it from plain
  // zero.
  const std::vector<Case> cases{
      {minus + "4", -4},
      {minus + "0", -0.0},
      {minus + ".5e" + minus + "3", -0.0005},
      {"1E" + minus + "07", 1e-07},
      {minus + "Inf", -kInf},
  };
  for (const Case& c : cases) {
    const ReportReading reading = ReadReport(withLine(5, "HN(1).Weight(2)  " + c.written));
    ASSERT_TRUE(reading.contents) << c.written << ": " << DescribeReportError(reading.error);
    EXPECT_EQ(bitsOf(reading.contents->parameters[1]), bitsOf(c.value)) << c.written;
    // The writer itself writes the ASCII minus.
    EXPECT_EQ(NetworkReport(*reading.contents).find(minus), std::string::npos) << c.written;
  }
}

// Before the first run the two labels show their own names; a report says "not measured yet".
TEST(NetworkReport, WritesTheLabelsBeforeTheFirstRunAsNotMeasuredYetAndReadsBothForms) {
  ReportContents sent;
  // The names are what the labels hold before a run, and `sent` keeps them as they are. The
  // wording for the reader is put in when the report is written and taken back when it is read.
  sent.shown.totalError = "lblTotError";
  sent.shown.learnRate = "lblLearnRate";
  sent.learnRate = 4;
  const std::string report = NetworkReport(sent);
  const std::vector<std::string> lines = linesOf(report);
  EXPECT_EQ(lines.at(20), R"(Total error    "not measured yet")");
  EXPECT_EQ(lines.at(21), R"(Learning rate  "not measured yet"  (exact 4))");
  EXPECT_EQ(report.find("lbl"), std::string::npos);
  const ReportReading reading = ReadReport(report);
  ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error);
  expectSame(*reading.contents, sent);

  // Reports written before the labels' names were put in words hold the names bare.
  std::vector<std::string> bare = lines;
  // Only these two lines change. Both forms must lead to the same state, so a reader that knew
  // only the quoted words would fail here.
  bare[20] = "Total error    lblTotError";
  bare[21] = "Learning rate  lblLearnRate  (exact 4)";
  const ReportReading old = ReadReport(joinLines(bare));
  ASSERT_TRUE(old.contents) << DescribeReportError(old.error);
  expectSame(*old.contents, sent);

  // The words as a text of their own, which no label shows, stay apart from the names.
  ReportContents words = sent;
  // A label text equal to the wording must come back as that text and not as the label's name, so
  // the writer has to give it another form. The learning rate gets the other label's name, which
  // must not be taken for its own.
  words.shown.totalError = "not measured yet";
  words.shown.learnRate = "lblTotError";
  const ReportReading apart = ReadReport(NetworkReport(words));
  ASSERT_TRUE(apart.contents);
  expectSame(*apart.contents, words);
  std::vector<std::string> escaped = lines;
  escaped[20] = R"(Total error    "not measured\u{20}yet")";
  const ReportReading written = ReadReport(joinLines(escaped));
  ASSERT_TRUE(written.contents);
  EXPECT_EQ(written.contents->shown.totalError, "not measured yet");
}

TEST(ReadReport, TakesTextsUpToItsLimitAndNotOneByteMore) {
  std::string text = sampleReport();
  // Blank lines after the end are allowed, so padding with them brings the text to exactly the
  // limit and leaves size as the only thing under test. The subtraction needs a sample shorter
  // than the limit, or it would wrap round.
  text.append(kMaxReportBytes - text.size(), '\n');
  EXPECT_TRUE(ReadReport(text).contents);
  text += '\n';
  EXPECT_FALSE(ReadReport(text).contents);
}

TEST(ReadReport, HoldsTheLongestReportTheWindowCanWrite) {
  // Twelve full cells of the character with the longest escape.
  ReportContents sent;
  std::string cell;
  for (std::size_t i = 0; i < kMaxCellUnits; ++i) cell += "\xEF\xBB\xBF";
  sent.shown.cells.fill(cell);
  // Every number at its longest too: the weights, the largest single-precision row error, and a
  // learning rate of the largest double, which a report can bring and its label then shows.
  ReportContents longest = sent;
  // With its sign, 17 digits and three-digit exponent this value takes 24 characters, as many as
  // the negated largest double used for the learning rate.
  longest.parameters.fill(-2.2250738585072014e-308);
  longest.learnRate = -std::numeric_limits<double>::max();
  longest.shown.rowErrors.fill(FormatError(std::numeric_limits<float>::max()));
  longest.shown.totalError = longest.shown.rowErrors[0];
  // The label's text is made by the formatting function from the same number, so it has the length
  // that number really produces.
  longest.shown.learnRate = FormatLearnRate(longest.learnRate);
  const std::string longestReport = NetworkReport(longest);
  EXPECT_LT(longestReport.size(), kMaxReportBytes);
  EXPECT_TRUE(ReadReport(longestReport).contents);
  // The same full cells with the numbers left at their defaults; this report is read back to check
  // that the cells survive whole, not only that the size is accepted.
  const std::string report = NetworkReport(sent);
  EXPECT_LT(report.size(), kMaxReportBytes);
  const ReportReading reading = ReadReport(report);
  ASSERT_TRUE(reading.contents) << DescribeReportError(reading.error);
  EXPECT_EQ(reading.contents->shown.cells, sent.shown.cells);
}

TEST(DescribeReportError, NamesTheLineAndTheField) {
  EXPECT_EQ(DescribeReportError({14, "Target of row 1", "a quote that is not closed"}),
            "line 14 (Target of row 1): a quote that is not closed");
  EXPECT_EQ(DescribeReportError({3, "", "bytes that are not UTF-8 text"}),
            "line 3: bytes that are not UTF-8 text");
  EXPECT_EQ(DescribeReportError({0, "", "an empty text"}), "an empty text");
}

}  // namespace
}  // namespace quillmere
