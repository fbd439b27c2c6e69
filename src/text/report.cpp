#include "text/report.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "text/number_text.h"
#include "text/report_fields.h"
#include "text/utf8.h"

namespace quillmere {
namespace {

using Row = std::vector<std::string>;

// The total-error or learning-rate label's text as a field: the label's own name, which it
// shows before the first run, as the words "not measured yet" in quotes; those words as a text of
// their own with an escape, so that the two read back apart.
std::string labelField(std::string_view text, std::string_view nameBeforeFirstRun) {
  if (text == nameBeforeFirstRun) return QuotedText(kNotMeasuredText);
  if (text != kNotMeasuredText) return FieldText(text);
  const std::size_t space = text.find(' ');
  std::string out = QuotedText(text.substr(0, space));
  out.insert(out.size() - 1, "\\u{20}");
  out.insert(out.size() - 1, text.substr(space + 1));
  return out;
}

// Characters as a terminal counts them: every byte but UTF-8 continuation bytes.
std::size_t columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Non-negative numbers get a space where a minus sign would stand, so the digits line up.
std::string signedText(double value) {
  std::string text = RoundTripText(value);
  if (text.front() != '-') text.insert(text.begin(), ' ');
  return text;
}

// The rows with every column but the last padded to its widest cell plus two spaces.
void appendTable(std::string& out, const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], columns(row[c]));
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - columns(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
}

// --- reading -------------------------------------------------------------------------------

// A number field: one of the program's non-finite texts or one finite decimal number.
// The minus sign U+2212, which the read-outs print, stands for '-' wherever a number may have one.
std::optional<double> readNumber(const Field& field) {
  if (field.quoted) return std::nullopt;
  constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  std::string text;
  for (std::size_t i = 0; i < field.text.size();) {
    const bool minus = field.text.compare(i, kMinusSign.size(), kMinusSign) == 0;
    text += minus ? '-' : field.text[i];
    i += minus ? kMinusSign.size() : 1;
  }
  if (text == kNotANumberText) return std::numeric_limits<double>::quiet_NaN();
  if (text == kInfinityText) return std::numeric_limits<double>::infinity();
  if (text == kMinusInfinityText) return -std::numeric_limits<double>::infinity();
  return ReadStrictNumber(text);
}

// The total-error or learning-rate label's text: "not measured yet" in quotes, as written, stands
// for the label's own name; any other field, the bare name too, for itself.
std::string labelText(const Field& field, std::string_view nameBeforeFirstRun) {
  if (field.quoted && !field.escaped && field.text == kNotMeasuredText) {
    return std::string(nameBeforeFirstRun);
  }
  return field.text;
}

// UTF-16 code units of UTF-8 text: two for every character beyond the first plane.
std::size_t utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The names of a line's fields, as messages give them: its columns, and the row of a table.
struct FieldNames {
  std::span<const std::string_view> columns;
  int row = -1;  // the training table's row; -1 for a line that is not one

  std::string operator()(std::size_t index) const {
    if (columns.empty()) return "the line";
    if (index >= columns.size()) return "after " + (*this)(columns.size() - 1);
    std::string name(columns[index]);
    if (row >= 0) name += " of row " + std::to_string(row);
    return name;
  }
};

// Reads the lines of a text one after another, skipping blank ones, and keeps the first problem.
class ReportReader {
 public:
  explicit ReportReader(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (end == text.size() && line.empty() && start > 0) break;  // after the last '\n'
      m_lines.push_back(line);
      start = end + 1;
    }
  }

  // The fields of the next line that is not blank; false (with the problem kept) at the end of
  // the text or when the line cannot be split.
  bool next(const FieldNames& names) {
    if (atEnd()) {
      return fail(names(0), "missing: the text ends after line " + std::to_string(m_lines.size()),
                  true);
    }
    m_line = m_next++;
    if (auto problem = SplitFields(m_lines[m_line], m_fields)) {
      return fail(names(problem->index), problem->problem);
    }
    return true;
  }

  // True when no line but blank ones follows.
  bool atEnd() {
    while (m_next < m_lines.size() && IsBlankLine(m_lines[m_next])) ++m_next;
    return m_next == m_lines.size();
  }

  // The next line that is not blank, as it stands, or nothing at the end; it is not taken.
  std::optional<std::string_view> peek() {
    if (atEnd()) return std::nullopt;
    return m_lines[m_next];
  }

  // Takes the next line without splitting it.
  void skip() { m_line = m_next++; }

  const std::vector<Field>& fields() const { return m_fields; }
  std::string_view line() const { return m_lines[m_line]; }

  // Fields from `first` on that must be these words exactly, as in a heading.
  bool expectWords(const FieldNames& names, std::initializer_list<std::string_view> words,
                   std::size_t first = 0) {
    bool same = m_fields.size() >= first + words.size();
    std::size_t k = first;
    for (auto word = words.begin(); same && word != words.end(); ++word, ++k) {
      same = !m_fields[k].quoted && m_fields[k].text == *word;
    }
    if (same) return true;
    std::string joined;
    for (std::string_view word : words) {
      if (!joined.empty()) joined += ' ';
      joined += word;
    }
    return fail(names(first), "expected \"" + joined + "\" here, found " + Excerpt(line()));
  }

  // Exactly `count` fields.
  bool expectCount(std::size_t count, const FieldNames& names) {
    if (m_fields.size() > count) {
      return fail(names(count), "a field too many: " + Excerpt(m_fields[count].text) +
                                    " (a text with spaces stands in quotes)");
    }
    if (m_fields.size() < count) return fail(names(m_fields.size()), "missing");
    return true;
  }

  bool fail(std::string field, std::string problem, bool afterTheEnd = false) {
    if (!m_error) {
      const std::size_t at = afterTheEnd ? m_lines.size() + 1 : m_line + 1;
      m_error = ReportError{static_cast<int>(at), std::move(field), std::move(problem)};
    }
    return false;
  }

  const std::optional<ReportError>& error() const { return m_error; }

 private:
  std::vector<std::string_view> m_lines;
  std::size_t m_next = 0;
  std::size_t m_line = 0;
  std::vector<Field> m_fields;
  std::optional<ReportError> m_error;
};

constexpr std::string_view kFirstLine[] = {"the first line"};
constexpr std::string_view kWeightsHeading[] = {"the weights' heading"};
constexpr std::string_view kTableTitle[] = {"the training table's title"};
constexpr std::string_view kTableHeading[] = {"the training table's heading"};
constexpr std::string_view kColumns[] = {"Row", "Input 1", "Input 2", "Target", "Error"};
constexpr std::string_view kTotalError[] = {"Total error", "Total error", "Total error"};
constexpr std::string_view kLearningRate[] = {"Learning rate", "Learning rate", "Learning rate",
                                              "the exact learning rate", "the exact learning rate"};

// The first line: "Quillmere report 1".
bool readTitle(ReportReader& in) {
  const FieldNames names{kFirstLine};
  const std::string what(kFirstLine[0]);
  const std::string expected = std::string(kReportName) + " " + std::to_string(kReportVersion);
  // Any other text, binary data among them, is named as such before its characters are judged.
  const auto raw = in.peek();
  // Nothing of such a text is repeated: it may be any file, and what it holds is none of a
  // message's business.
  const std::string notAReport =
      "not a Quillmere report: a report begins with \"" + expected + "\"";
  if (raw && !raw->substr(raw->find_first_not_of(" \t")).starts_with("Quillmere")) {
    in.skip();
    return in.fail(what, notAReport);
  }
  if (!in.next(names)) return false;
  const std::vector<Field>& f = in.fields();
  const bool named = f.size() >= 2 && f[0].text == "Quillmere" && f[1].text == "report";
  if (named && f.size() >= 3) {
    if (f[2].text != std::to_string(kReportVersion)) {
      const bool number =
          !f[2].text.empty() && f[2].text.find_first_not_of("0123456789") == std::string::npos;
      return in.fail(what, number ? "a report of version " + f[2].text +
                                        "; this Quillmere reads version " +
                                        std::to_string(kReportVersion)
                                  : "not a version number: " + Excerpt(f[2].text));
    }
    return in.expectCount(3, names);
  }
  if (named && f.size() == 2) return in.fail(what, "the version number is missing");
  if (f.size() == 2 && f[0].text == "Quillmere" && f[1].text == "network") {
    return in.fail(what,
                   "a report of an earlier Quillmere, which has no version and cannot be "
                   "read back; its reports begin with \"" +
                       expected + "\"");
  }
  return in.fail(what, notAReport);
}

bool readWeights(ReportReader& in, ReportContents& out) {
  const FieldNames heading{kWeightsHeading};
  if (!in.next(heading) || !in.expectWords(heading, {"Weight", "or", "bias", "Value"}) ||
      !in.expectCount(4, heading)) {
    return false;
  }
  for (const ParameterInfo& p : kParameters) {
    const std::string_view both[] = {p.name, p.name};
    const FieldNames names{both};
    if (!in.next(names)) return false;
    const Field& label = in.fields()[0];
    if (label.quoted || label.text != p.name) {
      const bool known = std::any_of(kParameters.begin(), kParameters.end(),
                                     [&](const ParameterInfo& q) { return q.name == label.text; });
      return in.fail(names(0), (known ? label.text + " is out of place; "
                                      : "found " + Excerpt(label.text) + ", but ") +
                                   "the report gives " + std::string(p.name) + " here");
    }
    if (!in.expectCount(2, names)) return false;
    const std::optional<double> value = readNumber(in.fields()[1]);
    if (!value) {
      return in.fail(names(1), "not a number: " + Excerpt(in.fields()[1].text) +
                                   " (a decimal number within the double range, NaN, Inf or -Inf)");
    }
    out.parameters[Index(p.id)] = *value;
  }
  return true;
}

bool readTrainingTable(ReportReader& in, ReportContents& out) {
  const FieldNames title{kTableTitle};
  const FieldNames heading{kTableHeading};
  if (!in.next(title) || !in.expectWords(title, {"Training", "table"}) ||
      !in.expectCount(2, title) || !in.next(heading) ||
      !in.expectWords(heading, {"Row", "Input", "1", "Input", "2", "Target", "Error"}) ||
      !in.expectCount(7, heading)) {
    return false;
  }
  for (std::size_t row = 0; row < 4; ++row) {
    const FieldNames names{kColumns, static_cast<int>(row)};
    if (!in.next(names)) return false;
    const Field& number = in.fields()[0];
    if (number.quoted || number.text.size() != 1 || number.text[0] != char('0' + row)) {
      return in.fail(names(0), "found " + Excerpt(number.text) + ", but the report gives row " +
                                   std::to_string(row) + " here");
    }
    if (!in.expectCount(5, names)) return false;
    for (std::size_t column = 0; column < 3; ++column) {
      const std::string& text = in.fields()[column + 1].text;
      if (const std::size_t units = utf16Units(text); units > kMaxCellUnits) {
        return in.fail(names(column + 1), "a text of " + std::to_string(units) +
                                              " characters; a cell holds at most " +
                                              std::to_string(kMaxCellUnits));
      }
      out.shown.cells[3 * row + column] = text;
    }
    out.shown.rowErrors[row] = in.fields()[4].text;
  }
  return true;
}

bool readFigures(ReportReader& in, ReportContents& out) {
  const FieldNames total{kTotalError};
  if (!in.next(total) || !in.expectWords(total, {"Total", "error"}) || !in.expectCount(3, total)) {
    return false;
  }
  out.shown.totalError = labelText(in.fields()[2], kTotalErrorBeforeFirstRun);

  const FieldNames rate{kLearningRate};
  if (!in.next(rate) || !in.expectWords(rate, {"Learning", "rate"}) || !in.expectCount(5, rate)) {
    return false;
  }
  out.shown.learnRate = labelText(in.fields()[2], kLearnRateBeforeFirstRun);
  const Field& open = in.fields()[3];
  Field exact = in.fields()[4];
  const bool closed = !exact.quoted && !exact.text.empty() && exact.text.back() == ')';
  if (open.quoted || open.text != "(exact" || !closed) {
    return in.fail(rate(3), "expected \"(exact NUMBER)\", found " + Excerpt(in.line()));
  }
  exact.text.pop_back();
  const std::optional<double> value = readNumber(exact);
  if (!value) return in.fail(rate(3), "not a number: " + Excerpt(exact.text));
  out.learnRate = *value;
  return true;
}

}  // namespace

std::string NetworkReport(const Network& net, const ShownTexts& shown, double learnRate) {
  ReportContents contents;
  for (const ParameterInfo& p : kParameters) contents.parameters[Index(p.id)] = ValueOf(net, p.id);
  contents.shown = shown;
  contents.learnRate = learnRate;
  return NetworkReport(contents);
}

std::string NetworkReport(const ReportContents& contents) {
  const ShownTexts& shown = contents.shown;
  std::string out = std::string(kReportName) + " " + std::to_string(kReportVersion) + "\n\n";

  std::vector<Row> weights{{"Weight or bias", " Value"}};
  for (const ParameterInfo& p : kParameters) {
    weights.push_back({std::string(p.name), signedText(contents.parameters[Index(p.id)])});
  }
  appendTable(out, weights);

  out += "\nTraining table\n";
  std::vector<Row> table{{"Row", "Input 1", "Input 2", "Target", "Error"}};
  for (std::size_t row = 0; row < 4; ++row) {
    table.push_back({std::to_string(row), FieldText(shown.cells[3 * row]),
                     FieldText(shown.cells[3 * row + 1]), FieldText(shown.cells[3 * row + 2]),
                     FieldText(shown.rowErrors[row])});
  }
  appendTable(out, table);

  out += '\n';
  appendTable(out, {{"Total error", labelField(shown.totalError, kTotalErrorBeforeFirstRun)},
                    {"Learning rate", labelField(shown.learnRate, kLearnRateBeforeFirstRun) +
                                          "  (exact " + RoundTripText(contents.learnRate) + ")"}});
  return out;
}

ReportReading ReadReport(std::string_view text) {
  ReportReading reading;
  if (text.size() > kMaxReportBytes) {
    reading.error = {0, "",
                     "a text of " + std::to_string(text.size()) + " bytes; a report is at most " +
                         std::to_string(kMaxReportBytes)};
    return reading;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      line += text[i++] == '\n';
      continue;
    }
    const CodePoint cp = DecodeUtf8At(text, i);
    if (cp.length == 0) {
      reading.error = {line, "", "bytes that are not UTF-8 text; a report is plain text"};
      return reading;
    }
    line += cp.value == '\n';
    i += cp.length;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    reading.error = {0, "",
                     "an empty text; a report begins with \"" + std::string(kReportName) + " " +
                         std::to_string(kReportVersion) + "\""};
    return reading;
  }

  ReportReader in(text);
  ReportContents contents;
  if (readTitle(in) && readWeights(in, contents) && readTrainingTable(in, contents) &&
      readFigures(in, contents)) {
    if (in.atEnd()) {
      reading.contents = std::move(contents);
      return reading;
    }
    constexpr std::string_view kEnd[] = {"the end"};
    in.next(FieldNames{kEnd});
    in.fail("the end", "more text after the end of the report: " + Excerpt(in.line()));
  }
  reading.error = *in.error();
  return reading;
}

std::string DescribeReportError(const ReportError& error) {
  if (error.line == 0) return error.problem;
  std::string text = "line " + std::to_string(error.line);
  if (!error.field.empty()) text += " (" + error.field + ")";
  return text + ": " + error.problem;
}

}  // namespace quillmere
