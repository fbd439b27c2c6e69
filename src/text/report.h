#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// The report's first line names the format and its version: "Quillmere report 1".
inline constexpr std::string_view kReportName = "Quillmere report";
inline constexpr int kReportVersion = 1;

// The longest text read as a report. The longest report the window can write (twelve full cells
// of characters written as escapes, which also widen the table's heading) is about 3.93 MB, so
// every report it writes reads back.
inline constexpr std::size_t kMaxReportBytes = 4 * 1024 * 1024;

// What the total-error and learning-rate labels show before the first run: their own names. A
// report writes them as the words kNotMeasuredText in quotes, and reads both forms.
inline constexpr std::string_view kTotalErrorBeforeFirstRun = "lblTotError";
inline constexpr std::string_view kLearnRateBeforeFirstRun = "lblLearnRate";
inline constexpr std::string_view kNotMeasuredText = "not measured yet";

// The most UTF-16 code units a training cell holds.
inline constexpr std::size_t kMaxCellUnits = 32767;

// What the window shows of a training session, as its texts (UTF-8).
struct ShownTexts {
  std::array<std::string, 12> cells;     // the training table, row-major: 3r + c
  std::array<std::string, 4> rowErrors;  // the output table's errors, rows 0 to 3
  std::string totalError;                // the largest row error
  std::string learnRate;                 // the learning rate as shown
};

// Everything a report holds.
struct ReportContents {
  std::array<double, kParameterCount> parameters{};  // the nine weights and biases, by Parameter
  ShownTexts shown;                                  // the texts of the tables and labels
  double learnRate = 0;                              // the learning rate, exactly
};

// Where a text stops being a report, and why.
struct ReportError {
  int line = 0;         // counted from 1; 0 for the text as a whole
  std::string field;    // the field as the report names it (a parameter's name, "Target of row 2")
  std::string problem;  // what is wrong, in words
};

// A text read as a report: its contents, or the first thing that is wrong with it.
struct ReportReading {
  std::optional<ReportContents> contents;
  ReportError error;  // meaningful only without contents
};

// The report, laid out for people in aligned columns and read back exactly by ReadReport: the
// nine weights and biases as their shortest round-trip texts, the training table with each row's
// error, the total error and the learning rate (shown and exact). A text that would not read back
// as it is (empty, spaces, control or invisible characters) is written in quotes with escapes,
// and the two labels' names before the first run as "not measured yet" in quotes;
// bytes that are not UTF-8 are written as U+FFFD. Lines end in '\n'. docs/report-format.md
// describes the format.
std::string NetworkReport(const Network& net, const ShownTexts& shown, double learnRate);

// The same from the numbers alone.
std::string NetworkReport(const ReportContents& contents);

// Reads a report back: every number bit for bit (any NaN as the quiet NaN), every text exactly.
// Tabs separate fields as spaces do, a minus sign U+2212 in a number is '-', and a line whose
// first character other than a space or tab is '#' is a comment, skipped as blank lines are.
// Anything else (another text, a truncated or altered report, a later version, more than
// kMaxReportBytes, bytes that are not UTF-8) gives the first problem and its place.
ReportReading ReadReport(std::string_view text);

// "line 14 (Target of row 1): a quote that is not closed", or only the problem for line 0.
std::string DescribeReportError(const ReportError& error);

}  // namespace quillmere
