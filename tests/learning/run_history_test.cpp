#include "learning/run_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "text/number_text.h"

namespace quillmere {
namespace {

// The lines of the history's CSV, header first, after its `#` lines.
std::vector<std::string> csvLines(const RunHistory& h) {
  std::ostringstream out;
  h.writeCsv(out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with('#')) lines.push_back(line);
  }
  return lines;
}

TEST(RunHistory, TheCsvHoldsEveryLargestErrorAsTheNumberTheWindowShowed) {
  // The texts the Test command writes: single-precision errors in "##.0000", from tiny to huge,
  // and the non-finite ones; each read back as the curve reads lblTotError.
  std::mt19937 random(3);
  std::vector<std::string> shown;
  for (int i = 0; i < 2000; ++i) {
    const float e = std::ldexp(std::uniform_real_distribution<float>(1, 2)(random),
                               static_cast<int>(random() % 160) - 30);
    shown.push_back(FormatError(static_cast<double>(e)));
  }
  for (const char* text :
       {".0000", ".1000", "1.8000", "NaN", "Inf", "340282346638528859811704183484516925440.0000"}) {
    shown.push_back(text);
  }
  RunHistory h;
  h.markProblem("XOR");
  for (const std::string& text : shown) h.addRun(ReadShownNumber(text), 0.25f);
  const auto lines = csvLines(h);
  ASSERT_EQ(lines.size(), shown.size() + 1);
  EXPECT_EQ(lines[0], "run,runs,largest_error,mean_error,problem,mark");
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i]);
    const std::string prefix = std::to_string(i + 1) + ",1,";
    ASSERT_EQ(lines[i + 1].rfind(prefix, 0), 0u) << lines[i + 1];
    const std::string field =
        lines[i + 1].substr(prefix.size(), lines[i + 1].find(',', prefix.size()) - prefix.size());
    // The number read from the CSV is the number the window's text stands for, bit for bit.
    const double fromCsv = ReadShownNumber(field);
    const double fromText = ReadShownNumber(shown[i]);
    if (std::isnan(fromText)) {
      EXPECT_TRUE(std::isnan(fromCsv)) << field;
    } else {
      EXPECT_EQ(fromCsv, fromText) << field;
    }
    EXPECT_EQ(lines[i + 1].substr(prefix.size() + field.size()), ",0.25,XOR,");
  }
}

TEST(RunHistory, TheCsvSaysWhatItsColumnsMeanAndOneNumberStyle) {
  RunHistory h;
  h.markProblem("XOR");
  h.addRun(ReadShownNumber(".1088"), 0.097829916f);
  std::ostringstream out;
  h.writeCsv(out);
  const std::string text = out.str();
  for (const char* column :
       {"run:", "runs:", "largest_error:", "mean_error:", "problem:", "mark:"}) {
    EXPECT_NE(text.find(std::string("# ") + column), std::string::npos) << column << "\n" << text;
  }
  // Both errors as plain numbers with their leading zero, not one of them as the window's text.
  EXPECT_EQ(csvLines(h)[1], "1,1,0.1088,0.097829916,XOR,");
}

TEST(RunHistory, EventsMarkTheRecordInsteadOfWipingIt) {
  RunHistory h;
  h.markProblem("XOR");
  for (int i = 0; i < 5; ++i) h.addRun(0.5, 0.2f);
  h.markEvent(MarkKind::ResetWeights, "Reset Weights");
  EXPECT_EQ(h.runs(), 5);  // the runs before stay
  EXPECT_EQ(h.runsSinceLastMark(), 0);
  h.addRun(1.6, 0.8f);
  h.addRun(1.5, 0.7f);
  EXPECT_EQ(h.runsSinceLastMark(), 2);
  ASSERT_NE(h.lastMark(), nullptr);
  EXPECT_EQ(h.lastMark()->kind, MarkKind::ResetWeights);
  EXPECT_EQ(h.lastMark()->problem, "XOR");
  // An undo and a redo before any run: the later one stands for both.
  h.markEvent(MarkKind::Undo, "Undo");
  h.markEvent(MarkKind::Redo, "Redo");
  h.addRun(0.5, 0.2f);
  h.markEvent(MarkKind::LabStart, "XOR start 201 of seed 1, from the lab");
  h.markProblem("AND");  // a preset pressed after it: a mark of its own at the same run
  h.addRun(0.7, 0.3f);
  EXPECT_EQ(h.problemsChanged(), 1);
  EXPECT_EQ(h.problemsLearnt(), 0);
  const auto lines = csvLines(h);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "1,1,0.5,0.2,XOR,");
  EXPECT_EQ(lines[6], "6,1,1.6,0.8,XOR,Reset Weights");
  EXPECT_EQ(lines[8], "8,1,0.5,0.2,XOR,Redo");
  EXPECT_EQ(lines[9], "9,1,0.7,0.3,AND,\"XOR start 201 of seed 1, from the lab; AND\"");
}

TEST(RunHistory, MarksSayWhereTheProblemChangedAndCountTheProblemsLearnt) {
  RunHistory h;
  h.markProblem("XOR");
  for (int i = 0; i < 3; ++i) h.addRun(0.5, 0.2f);
  h.markProblem("XOR");  // the same problem again is no change
  h.markProblem("AND");
  h.addRun(0.4, 0.1f);
  h.markProblem("OR");
  h.markProblem("NXOR");  // two changes before a run: only the last counts
  h.addRun(0.3, 0.1f);
  ASSERT_EQ(h.marks().size(), 3u);
  EXPECT_EQ(h.marks()[0].run, 1);
  EXPECT_EQ(h.marks()[1].run, 4);
  EXPECT_EQ(h.marks()[1].problem, "AND");
  EXPECT_EQ(h.marks()[2].run, 5);
  EXPECT_EQ(h.marks()[2].problem, "NXOR");
  EXPECT_EQ(h.problemsChanged(), 2);
  EXPECT_EQ(h.problemsLearnt(), 0);  // the user changed problems that were not learnt
  h.addRun(0.0999, 0.05f);
  h.markProblem("XOR");  // as continuous training moves on from a learnt problem
  h.addRun(0.5, 0.3f);
  EXPECT_EQ(h.problemsLearnt(), 1);
  const auto lines = csvLines(h);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "4,1,0.4,0.1,AND,AND");
  EXPECT_EQ(lines[5], "5,1,0.3,0.1,NXOR,NXOR");

  h.clear();
  EXPECT_EQ(h.runs(), 0);
  EXPECT_FALSE(h.highest().has_value());
  EXPECT_FALSE(h.lowest().has_value());
  EXPECT_TRUE(h.marks().empty());
  EXPECT_EQ(csvLines(h).size(), 1u);
}

TEST(RunHistory, SpansFoldRunsForDrawingWithTheirLowestHighestAndMean) {
  RunHistory h;
  for (int run = 1; run <= 10; ++run) h.addRun(run / 10.0, static_cast<float>(run));
  h.addRun(NAN, 11);
  const auto spans = h.spans(1, 11, 4);  // spans of three runs
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].first, 1);
  EXPECT_EQ(spans[0].last, 3);
  EXPECT_DOUBLE_EQ(spans[0].lowest, 0.1);
  EXPECT_DOUBLE_EQ(spans[0].highest, 0.3);
  EXPECT_DOUBLE_EQ(spans[0].mean, 2.0);
  EXPECT_TRUE(spans[0].finite);
  EXPECT_EQ(spans[3].first, 10);
  EXPECT_EQ(spans[3].last, 11);
  EXPECT_FALSE(spans[3].finite);            // run 11 blew up
  EXPECT_DOUBLE_EQ(spans[3].highest, 1.0);  // what is finite still draws
  EXPECT_DOUBLE_EQ(*h.highest(), 1.0);
  EXPECT_EQ(h.lowest()->first, 1);
  EXPECT_DOUBLE_EQ(h.lowest()->second, 0.1);
  EXPECT_TRUE(h.spans(12, 20, 5).empty());
  EXPECT_TRUE(h.spans(1, 11, 0).empty());
  EXPECT_EQ(h.spans(1, 11, 100).size(), 11u);  // never more spans than runs
}

TEST(RunHistory, AMillionRunsAndMoreStayInBoundedMemoryWithTheLastOnesExact) {
  RunHistory h;
  h.markProblem("AND");
  const std::int64_t total = 3 * RunHistory::kExactRuns + 12345;
  auto largestOf = [](std::int64_t run) { return static_cast<double>(run % 1000) / 1000.0; };
  for (std::int64_t run = 1; run <= total; ++run) {
    h.addRun(largestOf(run), static_cast<float>(run % 7));
  }
  EXPECT_EQ(h.runs(), total);
  // The newest 2^20 runs (more than a million) read back one by one.
  EXPECT_EQ(h.firstExactRun(), total - RunHistory::kExactRuns + 1);
  for (std::int64_t run : {total, total - 9999, h.firstExactRun()}) {
    const auto p = h.at(run);
    ASSERT_TRUE(p.has_value()) << run;
    EXPECT_EQ(p->largest, largestOf(run));
    EXPECT_EQ(p->mean, static_cast<float>(run % 7));
  }
  EXPECT_FALSE(h.at(h.firstExactRun() - 1).has_value());
  EXPECT_FALSE(h.at(total + 1).has_value());
  // Well under 40 MB, whatever the length.
  EXPECT_LT(h.bytes(), 40u << 20);
  // The folded part still draws: every span over the whole history has the full range.
  const auto spans = h.spans(1, total, 500);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().first, 1);
  EXPECT_EQ(spans.back().last, total);
  for (const RunSpan& s : spans) {
    EXPECT_DOUBLE_EQ(s.lowest, 0.0);
    EXPECT_DOUBLE_EQ(s.highest, 0.999);
    EXPECT_NEAR(s.mean, 3.0, 0.01);
  }
  // The CSV: the folded part a line per bucket, then every kept run; the runs add up.
  const auto lines = csvLines(h);
  std::int64_t counted = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto first = lines[i].find(',');
    counted += std::stoll(lines[i].substr(first + 1, lines[i].find(',', first + 1) - first - 1));
  }
  EXPECT_EQ(counted, total);
  EXPECT_LE(lines.size(),
            static_cast<std::size_t>(RunHistory::kExactRuns) + RunHistory::kMaxBuckets + 1);
}

}  // namespace
}  // namespace quillmere
