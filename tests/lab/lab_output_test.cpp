// What the lab writes: the summary's figures, the CSV lines, the histogram, and the options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lab/histogram.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/summary.h"

namespace quillmere {
namespace {

// Builds a learnt start by hand, without training. The shown error is a text that reads just below
// 0.1, and CsvLine is expected to write it unchanged, without a leading zero.
StartResult Learnt(std::uint64_t index, long long runs) {
  StartResult r;
  r.index = index;
  r.learnt = true;
  r.runs = runs;
  r.shown.totalError = ".0999";
  return r;
}

// The counterpart of Learnt, with learnt left at its default. Its 500 runs must stay out of the
// run figures: the summary test below expects a maximum of 400, so a 500 let in would show there.
StartResult NotLearnt(std::uint64_t index, FailureClass failure) {
  StartResult r;
  r.index = index;
  r.runs = 500;
  r.failure = failure;
  r.shown.totalError = "1.0500";
  return r;
}

// The expected value is the one at rank p * n rounded up, counted from 1, with no interpolation.
// For ten values 0.25 gives 2.5 and so rank 3, and 0.99 gives 9.9 and so rank 10. An empty list
// gives 0.
TEST(LabSummary, NearestRankPercentiles) {
  const std::vector<long long> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(NearestRank(ten, 0.25), 3);
  EXPECT_EQ(NearestRank(ten, 0.5), 5);
  EXPECT_EQ(NearestRank(ten, 0.9), 9);
  EXPECT_EQ(NearestRank(ten, 0.99), 10);
  EXPECT_EQ(NearestRank(ten, 1.0), 10);
  EXPECT_EQ(NearestRank({42}, 0.25), 42);
  EXPECT_EQ(NearestRank({}, 0.5), 0);
}

TEST(LabSummary, FiguresOfLearntAndClassesOfTheOthers) {
  LabResults results;
  // The runs come out of order, so the percentiles hold only if Summarize orders them itself.
  for (long long runs : {300, 100, 200, 400}) {
    // size() is read before the push, so these starts get the indices 0 to 3 and the unlearnt ones
    // carry on from 4.
    results.starts.push_back(Learnt(results.starts.size(), runs));
  }
  results.starts.push_back(NotLearnt(4, FailureClass::Plateau));
  results.starts.push_back(NotLearnt(5, FailureClass::Plateau));
  results.starts.push_back(NotLearnt(6, FailureClass::BlownUp));
  // Ten planned, seven present and complete cleared: together they lead to the "stopped after 7 of
  // 10" text.
  results.planned = 10;
  results.complete = false;
  const LabSummary s = Summarize(results);
  EXPECT_EQ(s.starts, 7u);
  EXPECT_EQ(s.learnt, 4u);
  EXPECT_NEAR(s.learntPercent(), 400.0 / 7, 1e-12);
  EXPECT_EQ(s.minimum, 100);
  // Four learnt runs give the ranks 1, 2 and 3 for the quartiles, and 0.9 * 4 = 3.6 goes up to
  // rank 4. The mean is 1000 / 4.
  EXPECT_EQ(s.quartile1, 100);
  EXPECT_EQ(s.median, 200);
  EXPECT_EQ(s.quartile3, 300);
  EXPECT_EQ(s.percentile90, 400);
  EXPECT_EQ(s.maximum, 400);
  EXPECT_EQ(s.mean, 250);
  // The counts stand in the order the text prints them: blown-up, saturated, plateau, then the
  // rest. They add up to 3, so the four learnt starts are in none of them.
  EXPECT_EQ(s.classes, (std::array<std::size_t, 5>{1, 0, 2, 0, 0}));

  const std::string text = SummaryText("XOR", s);
  EXPECT_NE(text.find("incomplete: stopped after 7 of 10 starts"), std::string::npos) << text;
  EXPECT_NE(text.find("learnt         4 (57.14 %)"), std::string::npos) << text;
  EXPECT_NE(text.find("median 200"), std::string::npos) << text;
  EXPECT_NE(text.find("blown-up 1, saturated 0, plateau 2,"), std::string::npos) << text;
}

// 9999 of 10000 is exactly 99.99 %. With one decimal it would round to 100.0 and hide the start
// that failed.
TEST(LabSummary, AllButOneIsNotAHundredPerCent) {
  LabResults results;
  for (std::uint64_t i = 0; i < 9999; ++i) results.starts.push_back(Learnt(i, 10));
  results.starts.push_back(NotLearnt(9999, FailureClass::Slow));
  results.planned = 10000;
  const std::string text = SummaryText("AND", Summarize(results));
  EXPECT_NE(text.find("learnt         9999 (99.99 %)"), std::string::npos) << text;
}

// Without a learnt start the median is 0, which is not a measured run count, so the text must
// leave out the whole "runs to learn" part. The one planned start is present, so nothing may be
// called incomplete either.
TEST(LabSummary, NothingLearntHasNoRunFigures) {
  LabResults results;
  results.starts.push_back(NotLearnt(0, FailureClass::Slow));
  results.planned = 1;
  const LabSummary s = Summarize(results);
  EXPECT_EQ(s.learnt, 0u);
  EXPECT_EQ(s.median, 0);
  const std::string text = SummaryText("AND", s);
  EXPECT_EQ(text.find("runs to learn"), std::string::npos) << text;
  EXPECT_EQ(text.find("incomplete"), std::string::npos) << text;
}

TEST(LabCsv, HeaderAndLines) {
  EXPECT_EQ(CsvHeader(),
            "start,learnt,runs,largest_error,class,HN(1).Weight(1),HN(1).Weight(2),"
            "HN(2).Weight(1),HN(2).Weight(2),ON.Weight(1),ON.Weight(2),HN(1).Bias,HN(2).Bias,"
            "ON.Bias\n");
  StartResult learnt = Learnt(12, 250);
  // Values that a careless number format would change: one that needs 17 digits to read back, a
  // negative zero that must keep its sign, and one small enough for an exponent.
  learnt.start = {0.1, -0.30000000000000004, 0, -0.0, 1e-07, 0.5, -0.5, 0.25, 0.125};
  EXPECT_EQ(CsvLine(learnt),
            "12,1,250,.0999,,0.1,-0.30000000000000004,0,-0,1e-07,0.5,-0.5,0.25,0.125\n");
  StartResult failed = NotLearnt(3, FailureClass::Saturated);
  // The ninth value is ON.Bias, the last column. The other eight stay at zero, and the class
  // column, empty for a learnt start, is now filled.
  failed.start[8] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CsvLine(failed), "3,0,500,1.0500,saturated,0,0,0,0,0,0,0,0,NaN\n");
}

TEST(LabHistogram, TenBinsPerDecadeUpToTheCap) {
  LabResults results;
  // Several of these runs sit on either side of an edge: 7 and 8, 12 and 13, 99 and 100. An edge
  // that is off by one moves a count to the neighbouring bar.
  for (long long runs : {1, 1, 4, 7, 8, 12, 13, 99, 100, 1000}) {
    results.starts.push_back(Learnt(results.starts.size(), runs));
  }
  results.starts.push_back(NotLearnt(10, FailureClass::Slow));
  const Histogram h = MakeHistogram(results, 1000);
  ASSERT_EQ(h.bars.size(), 28u);  // [1, 2) ... [8, 10), then ten bins per decade up to [1000, 1259)
  // The edges are 10^(k/10) rounded to whole runs, with repeats dropped: 1.26 rounds to 1 again,
  // and 1.58 and 2.00 both give 2. That leaves 7 bins below 10, then 10 in each of the next two
  // decades and one for the cap, 28 in all.
  const std::vector<long long> firstEdges{1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, 32, 40, 50, 63};
  for (std::size_t i = 0; i + 1 < firstEdges.size(); ++i) {
    EXPECT_EQ(h.bars[i].low, firstEdges[i]);
    EXPECT_EQ(h.bars[i].high, firstEdges[i + 1]);
  }
  // Each bar starts where the one before ends, so no run count falls in a gap or in two bars.
  for (std::size_t i = 1; i < h.bars.size(); ++i) EXPECT_EQ(h.bars[i].low, h.bars[i - 1].high);
  // Finds the bar by its half-open range, low included and high excluded, so a run on an edge
  // belongs to the upper bar.
  auto count = [&](long long runs) {
    for (const HistogramBar& b : h.bars) {
      if (runs >= b.low && runs < b.high) return b.count;
    }
    // No bar holds this run count. The largest size_t matches none of the expected counts, so the
    // check fails visibly.
    return std::size_t(-1);
  };
  EXPECT_EQ(count(1), 2u);
  EXPECT_EQ(count(4), 1u);
  EXPECT_EQ(count(7), 1u);   // [6, 8)
  EXPECT_EQ(count(8), 1u);   // [8, 10)
  EXPECT_EQ(count(12), 1u);  // [10, 13)
  EXPECT_EQ(count(13), 1u);  // [13, 16)
  EXPECT_EQ(count(99), 1u);  // [79, 100)
  EXPECT_EQ(count(100), 1u);
  EXPECT_EQ(count(1000), 1u);  // the cap is in the last bin
  EXPECT_EQ(h.bars.back().low, 1000);
  EXPECT_EQ(h.unlearnt, 1u);
}

TEST(LabHistogram, SvgHoldsTheTitleAndTheBars) {
  LabResults results;
  // 3 and 30 runs fall in different bins, so two bars are expected in the learnt colour; bins
  // without starts must add none.
  results.starts = {Learnt(0, 3), Learnt(1, 30), NotLearnt(2, FailureClass::Slow)};
  const std::string svg = SceneSvg(
      HistogramScene({{"XOR: 3 starts, seed 1, cap 100 <&>", MakeHistogram(results, 100)}}));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("XOR: 3 starts, seed 1, cap 100 &lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#B2182B\""), std::string::npos);  // the unlearnt bar
  std::size_t bars = 0;
  // Stepping one past each hit lets the next search find the following bar instead of the same
  // one.
  for (std::size_t at = 0; (at = svg.find("fill=\"#2166AC\"", at)) != std::string::npos; ++at) {
    ++bars;
  }
  EXPECT_EQ(bars, 2u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// An empty argument list is valid. The thread count of 0 can only be this default, because
// "--threads 0" is refused below.
TEST(LabOptions, Defaults) {
  const LabOptionsReading r = ParseLabOptions({});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->presets, std::vector{Preset::Xor});
  EXPECT_EQ(r.options->starts, 1000u);
  EXPECT_EQ(r.options->seed, 1u);
  EXPECT_EQ(r.options->maxRuns, 10000);
  EXPECT_EQ(r.options->range, 1.0f);
  EXPECT_EQ(r.options->threads, 0u);
  EXPECT_EQ(r.options->shard.parts, 1u);
}

TEST(LabOptions, EveryOptionWithItsValue) {
  // Both ways of giving a value are mixed here, "--seed N" and "--starts=N". The seed is the
  // largest 64-bit number, which a signed or floating-point reading would lose.
  const LabOptionsReading r =
      ParseLabOptions({"--preset", "NXOR", "--starts=25", "--seed", "18446744073709551615",
                       "--max-runs", "7", "--range", "2.5", "--threads", "3", "--shard", "2/5",
                       "--csv", "a.csv", "--failures", "f", "--plot=p.svg"});
  ASSERT_TRUE(r.options) << r.error;
  const LabOptions& o = *r.options;
  EXPECT_EQ(o.presets, std::vector{Preset::Nxor});
  EXPECT_EQ(o.starts, 25u);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.maxRuns, 7);
  EXPECT_EQ(o.range, 2.5f);
  EXPECT_EQ(o.threads, 3u);
  EXPECT_EQ(o.shard.part, 2u);
  EXPECT_EQ(o.shard.parts, 5u);
  EXPECT_EQ(o.csv, "a.csv");
  EXPECT_EQ(o.failures, "f");
  EXPECT_EQ(o.plot, "p.svg");
  EXPECT_EQ(ParseLabOptions({"--preset", "all"}).options->presets.size(), 4u);
}

TEST(LabOptions, BadOptionsSayWhatIsWrong) {
  // Several numbers lie just outside their range: 0 and 100000001 for the starts, and 2^64 for the
  // seed, which must be refused and not wrap round to 0. Preset names are matched by case, so
  // "xor" is no preset.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      {{"extra"}, "unknown option: extra"},
      {{"--starts"}, "--starts needs a value"},
      {{"--starts", "0"}, "--starts 0: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "12x"}, "--starts 12x: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "-3"}, "--starts -3: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "100000001"},
       "--starts 100000001: a whole number from 1 to 100000000 is needed"},
      {{"--seed", "18446744073709551616"},
       "--seed 18446744073709551616: a whole number from 0 to 18446744073709551615 is needed"},
      {{"--max-runs", "0"}, "--max-runs 0: a whole number of at least 1 is needed"},
      {{"--range", "0"}, "--range 0: a number above 0 and at most 1000000 is needed"},
      {{"--range", "nan"}, "--range nan: a number above 0 and at most 1000000 is needed"},
      {{"--threads", "0"}, "--threads 0: a whole number from 1 to 1024 is needed"},
      {{"--shard", "3/2"}, "--shard 3/2: K/M with K from 1 to M is needed"},
      {{"--shard", "0/2"}, "--shard 0/2: K/M with K from 1 to M is needed"},
      {{"--shard", "2"}, "--shard 2: K/M with K from 1 to M is needed"},
      {{"--preset", "xor"}, "--preset xor: not AND, OR, XOR, NXOR or all"},
      {{"--plot", "p.jpg"}, "--plot p.jpg: a file ending in .png or .svg is needed"},
      {{"--preset", "OR", "--table", "r.txt"}, "--preset and --table: choose one training table"},
  };
  for (const auto& [arguments, message] : cases) {
    const LabOptionsReading r = ParseLabOptions(arguments);
    // A refused reading carries no options at all, and its error must match the whole message,
    // including the value as typed.
    EXPECT_FALSE(r.options) << message;
    EXPECT_EQ(r.error, message);
  }
}

// The preset's name goes in before the extension, or at the end when there is none, so that the
// outputs of several presets do not share one file.
TEST(LabOptions, ThePresetsOutputsGetTheirNames) {
  EXPECT_EQ(PresetFileName("out/runs.csv", Preset::Nxor), "out/runs-NXOR.csv");
  EXPECT_EQ(PresetFileName("fails", Preset::And), "fails-AND");
}

}  // namespace
}  // namespace quillmere
