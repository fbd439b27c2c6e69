// What the lab writes: the summary's figures, the CSV lines, the histogram, and the options.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "fixtures/lab_fixtures.h"
#include "lab/histogram.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/summary.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using fixtures::LearntOutcome;
using fixtures::NotLearntOutcome;
using fixtures::ResultsOf;

std::map<long long, std::uint64_t> CountsOf(const std::vector<long long>& values) {
  std::map<long long, std::uint64_t> counts;
  for (long long v : values) ++counts[v];
  return counts;
}

TEST(LabSummary, NearestRankPercentiles) {
  const auto ten = CountsOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(NearestRank(ten, 0.25), 3);
  EXPECT_EQ(NearestRank(ten, 0.5), 5);
  EXPECT_EQ(NearestRank(ten, 0.9), 9);
  EXPECT_EQ(NearestRank(ten, 0.99), 10);
  EXPECT_EQ(NearestRank(ten, 1.0), 10);
  EXPECT_EQ(NearestRank(CountsOf({42}), 0.25), 42);
  EXPECT_EQ(NearestRank({}, 0.5), 0);
  // Values that repeat count as often as they come: 1 1 1 5 5 9.
  const auto repeats = CountsOf({5, 1, 9, 1, 5, 1});
  EXPECT_EQ(NearestRank(repeats, 0.5), 1);
  EXPECT_EQ(NearestRank(repeats, 0.51), 5);
  EXPECT_EQ(NearestRank(repeats, 0.83), 5);
  EXPECT_EQ(NearestRank(repeats, 0.9), 9);
}

TEST(LabSummary, FiguresOfLearntAndClassesOfTheOthers) {
  std::vector<StartOutcome> outcomes;
  for (long long runs : {300, 100, 200, 400}) outcomes.push_back(LearntOutcome(outcomes.size(), runs));
  outcomes.push_back(NotLearntOutcome(4, FailureClass::Plateau));
  outcomes.push_back(NotLearntOutcome(5, FailureClass::Plateau));
  outcomes.push_back(NotLearntOutcome(6, FailureClass::BlownUp));
  const LabSummary s = Summarize(ResultsOf(outcomes, 10));
  EXPECT_EQ(s.starts, 7u);
  EXPECT_EQ(s.learnt, 4u);
  EXPECT_NEAR(s.learntPercent(), 400.0 / 7, 1e-12);
  EXPECT_EQ(s.units.minimum, 100);
  EXPECT_EQ(s.units.quartile1, 100);
  EXPECT_EQ(s.units.median, 200);
  EXPECT_EQ(s.units.quartile3, 300);
  EXPECT_EQ(s.units.percentile90, 400);
  EXPECT_EQ(s.units.maximum, 400);
  EXPECT_EQ(s.units.mean, 250);
  EXPECT_EQ(s.steps.median, 200 * kStepsPerRun);
  EXPECT_EQ(s.classes, (std::array<std::size_t, 5>{1, 0, 2, 0, 0}));

  const std::string text = SummaryText("XOR", s);
  EXPECT_NE(text.find("incomplete: stopped after 7 of 10 starts"), std::string::npos) << text;
  EXPECT_NE(text.find("learnt         4 (57.14 %)"), std::string::npos) << text;
  EXPECT_NE(text.find("runs to learn   min 100, 25% 100, median 200"), std::string::npos) << text;
  EXPECT_NE(text.find("steps to learn  min 5600,"), std::string::npos) << text;
  EXPECT_NE(text.find("blown-up 1, saturated 0, plateau 2,"), std::string::npos) << text;
  EXPECT_NE(SummaryText("XOR", Summarize(ResultsOf(outcomes, 7), "epochs"))
                .find("epochs to learn min 100"),
            std::string::npos);
}

TEST(LabSummary, AllButOneIsNotAHundredPerCent) {
  std::vector<StartOutcome> outcomes;
  for (std::uint64_t i = 0; i < 9999; ++i) outcomes.push_back(LearntOutcome(i, 10));
  outcomes.push_back(NotLearntOutcome(9999, FailureClass::Slow));
  const std::string text = SummaryText("AND", Summarize(ResultsOf(outcomes, 10000)));
  EXPECT_NE(text.find("learnt         9999 (99.99 %)"), std::string::npos) << text;
}

TEST(LabSummary, NothingLearntHasNoRunFigures) {
  const LabSummary s = Summarize(ResultsOf({NotLearntOutcome(0, FailureClass::Slow)}, 1));
  EXPECT_EQ(s.learnt, 0u);
  EXPECT_EQ(s.units.median, 0);
  const std::string text = SummaryText("AND", s);
  EXPECT_EQ(text.find("runs to learn"), std::string::npos) << text;
  EXPECT_EQ(text.find("incomplete"), std::string::npos) << text;
}

TEST(LabSummary, TheTitleNamesTheRuleAndTheSettingsItUses) {
  LabPlan plan;
  plan.starts = 1000;
  plan.start.maxRuns = 10000;
  EXPECT_EQ(SummaryTitle("XOR", plan),
            "XOR, window rule: 1000 starts from seed 1, at most 10000 runs, range 1");
  plan.start.rule = {Rule::Online, 0.25, 0.9};
  plan.shard = {2, 4};
  EXPECT_EQ(SummaryTitle("AND", plan),
            "AND, online rule (eta 0.25, momentum 0.9): 1000 starts from seed 1, at most 140000 "
            "epochs, range 1, shard 2/4");
  plan.start.rule = {Rule::FannRprop, 0.25, 0.9};
  plan.shard = {};
  EXPECT_EQ(SummaryTitle("AND", plan),
            "AND, fann-rprop rule: 1000 starts from seed 1, at most 140000 epochs, range 1");
}

TEST(LabResults, KeepTheFirstOfEachClassAndTheSlowestLearnt) {
  LabResults results;
  for (std::uint64_t i = 0; i < 3 * kKeptPerClass; ++i) {
    results.add(i % 3 == 0 ? NotLearntOutcome(i, FailureClass::Slow) : LearntOutcome(i, long(i % 50)));
  }
  results.add(NotLearntOutcome(3 * kKeptPerClass, FailureClass::Saturated));  // the one rare start
  const auto& slow = results.failures[3];
  ASSERT_EQ(slow.size(), kKeptPerClass);
  EXPECT_EQ(slow.front().index, 0u);
  EXPECT_EQ(slow.back().index, 3 * (kKeptPerClass - 1));
  ASSERT_EQ(results.failures[1].size(), 1u);
  EXPECT_EQ(results.failures[1][0].index, 3 * kKeptPerClass);
  EXPECT_EQ(results.tally.classes[3], kKeptPerClass);
  ASSERT_EQ(results.slowest.size(), kSlowestKept);
  // The slowest first: 49 runs (i % 50 == 49) in start order, then 48, ...
  EXPECT_EQ(results.slowest[0].units, 49);
  EXPECT_EQ(results.slowest[0].index, 49u);
  EXPECT_EQ(results.slowest[1].index, 149u);
  for (std::size_t i = 1; i < results.slowest.size(); ++i) {
    EXPECT_GE(results.slowest[i - 1].units, results.slowest[i].units);
  }
}

TEST(LabCsv, HeaderAndLines) {
  StartPlan plan;
  EXPECT_EQ(CsvHeader(plan),
            "start,learnt,runs,steps,largest_error,class,HN(1).Weight(1),HN(1).Weight(2),"
            "HN(2).Weight(1),HN(2).Weight(2),ON.Weight(1),ON.Weight(2),HN(1).Bias,HN(2).Bias,"
            "ON.Bias\n");
  std::string values;
  for (double v : DrawStart(plan, 12)) {
    values += ',';
    values += RoundTripText(v);
  }
  EXPECT_EQ(CsvLine(plan, LearntOutcome(12, 250)), "12,1,250,14000,.0999," + values + "\n");
  StartOutcome failed = NotLearntOutcome(12, FailureClass::Saturated);
  failed.steps = 27000;
  EXPECT_EQ(CsvLine(plan, failed), "12,0,500,27000,1.0500,saturated" + values + "\n");
  plan.rule.rule = Rule::Batch;
  EXPECT_EQ(CsvHeader(plan).substr(0, 27), "start,learnt,epochs,steps,l");
}

TEST(LabHistogram, TenBinsPerDecadeUpToTheCap) {
  std::vector<StartOutcome> outcomes;
  for (long long runs : {1, 1, 4, 7, 8, 12, 13, 99, 100, 1000}) {
    outcomes.push_back(LearntOutcome(outcomes.size(), runs));
  }
  outcomes.push_back(NotLearntOutcome(10, FailureClass::Slow));
  const LabResults results = ResultsOf(outcomes, outcomes.size());
  const Histogram h =
      MakeHistogram(results.tally.learntUnits, results.tally.unlearnt, 1000, "runs to learn");
  ASSERT_EQ(h.bars.size(), 28u);  // [1, 2) ... [8, 10), then ten bins per decade up to [1000, 1259)
  const std::vector<long long> firstEdges{1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, 32, 40, 50, 63};
  for (std::size_t i = 0; i + 1 < firstEdges.size(); ++i) {
    EXPECT_EQ(h.bars[i].low, firstEdges[i]);
    EXPECT_EQ(h.bars[i].high, firstEdges[i + 1]);
  }
  for (std::size_t i = 1; i < h.bars.size(); ++i) EXPECT_EQ(h.bars[i].low, h.bars[i - 1].high);
  auto count = [&](long long runs) {
    for (const HistogramBar& b : h.bars) {
      if (runs >= b.low && runs < b.high) return b.count;
    }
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

TEST(LabHistogram, TheLargestCapsEndTheAxisAndItsTicks) {
  // Caps far beyond any run end in the bin of 10^18, and the ticks end there too, without a
  // loop that never ends or a tick that overflows.
  for (long long cap : {kMostRuns * kStepsPerRun, std::numeric_limits<long long>::max()}) {
    const std::map<long long, std::uint64_t> learnt{{1, 1}, {cap, 2}};
    const Histogram h = MakeHistogram(learnt, 0, cap, "steps to learn");
    ASSERT_FALSE(h.bars.empty());
    EXPECT_LE(h.bars.back().high, 1'000'000'000'000'000'000);
    const PlotScene scene = HistogramScene({{"wide", h}});
    EXPECT_FALSE(scene.texts.empty());
  }
}

// The numbers under the axis of a scene's first panel, left to right.
std::vector<const PlotText*> TickNumbers(const PlotScene& scene, double axisY, double panelWidth) {
  std::vector<const PlotText*> ticks;
  for (const PlotText& t : scene.texts) {
    if (t.y == axisY && t.x < panelWidth && t.text != "not") ticks.push_back(&t);
  }
  return ticks;
}

TEST(LabHistogram, ASmallPanelNumbersFewerTicksAndSetsALongTitleSmaller) {
  // Row updates up to 10,000 runs' worth: six powers of ten on the axis.
  const Histogram h =
      MakeHistogram({{56, 1}, {560'000, 1}}, 3, 10000 * kStepsPerRun, "steps to learn");
  const std::string title = "your own table: 1000000 starts, seed 2000000000, cap 1000000";
  const PlotScene wide = HistogramScene({{title, h}, {"XOR", h}}, 2);
  EXPECT_EQ(wide.width, 1040);
  EXPECT_EQ(wide.height, 320);
  const PlotScene small = HistogramScene({{title, h}, {"XOR", h}}, 1, kLeastPanel);
  EXPECT_EQ(small.width, kLeastPanel.width);
  EXPECT_EQ(small.height, 2 * kLeastPanel.height);
  // A size below the least is the least.
  const PlotScene tiny = HistogramScene({{title, h}}, 1, {50, 20});
  EXPECT_EQ(tiny.width, kLeastPanel.width);
  EXPECT_EQ(tiny.height, kLeastPanel.height);

  const std::vector<const PlotText*> all = TickNumbers(wide, 320 - 44 + 16, 520);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all.back()->text, "100000");
  const std::vector<const PlotText*> fewer =
      TickNumbers(small, kLeastPanel.height - 44 + 16, kLeastPanel.width);
  ASSERT_GE(fewer.size(), 2u);
  EXPECT_LT(fewer.size(), all.size());
  EXPECT_EQ(fewer.front()->text, "1");
  for (std::size_t i = 1; i < fewer.size(); ++i) {
    const double room = fewer[i]->x - fewer[i - 1]->x;
    EXPECT_GE(room, (PlotTextWidth(fewer[i]->text, fewer[i]->size) +
                     PlotTextWidth(fewer[i - 1]->text, fewer[i - 1]->size)) /
                        2)
        << fewer[i - 1]->text << " and " << fewer[i]->text;
  }

  // The titles: a long one smaller in the small panel, to its width, one too long even at the
  // smallest size cut short; a short one as it was.
  const std::string longer = "NXOR: 1000 starts, seed 1";
  const PlotScene titled = HistogramScene({{title, h}, {longer, h}, {"XOR", h}}, 1, kLeastPanel);
  auto titleOf = [](const PlotScene& scene, double y) {
    for (const PlotText& t : scene.texts) {
      if (t.y == y) return t;
    }
    return PlotText{};
  };
  EXPECT_EQ(titleOf(wide, 22).text, title);
  EXPECT_EQ(titleOf(wide, 22).size, 13);
  const PlotText cut = titleOf(titled, 22);
  const PlotText shrunk = titleOf(titled, kLeastPanel.height + 22);
  const PlotText kept = titleOf(titled, 2 * kLeastPanel.height + 22);
  EXPECT_EQ(kept.text, "XOR");
  EXPECT_EQ(kept.size, 13);
  EXPECT_EQ(shrunk.text, longer);
  EXPECT_LT(shrunk.size, 13);
  EXPECT_GE(shrunk.size, 8);
  EXPECT_LE(PlotTextWidth(shrunk.text, shrunk.size), kLeastPanel.width - 8 + 1e-9);
  EXPECT_EQ(cut.size, 8);
  ASSERT_TRUE(cut.text.ends_with("\u2026")) << cut.text;
  EXPECT_TRUE(title.starts_with(cut.text.substr(0, cut.text.size() - 3))) << cut.text;
  EXPECT_GT(cut.text.size(), 10u);
  EXPECT_LE(PlotTextWidth(cut.text, cut.size), kLeastPanel.width - 8);
}

TEST(LabHistogram, SvgHoldsTheTitleAndTheBars) {
  const LabResults results =
      ResultsOf({LearntOutcome(0, 3), LearntOutcome(1, 30), NotLearntOutcome(2, FailureClass::Slow)}, 3);
  const std::string svg = SceneSvg(HistogramScene(
      {{"XOR: 3 starts, seed 1, cap 100 <&>",
        MakeHistogram(results.tally.learntUnits, results.tally.unlearnt, 100, "runs to learn")}}));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("XOR: 3 starts, seed 1, cap 100 &lt;&amp;&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#B2182B\""), std::string::npos);  // the unlearnt bar
  std::size_t bars = 0;
  for (std::size_t at = 0; (at = svg.find("fill=\"#2166AC\"", at)) != std::string::npos; ++at) {
    ++bars;
  }
  EXPECT_EQ(bars, 2u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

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
  EXPECT_EQ(r.options->rules, std::vector{Rule::Window});
  EXPECT_EQ(r.options->eta, 0.7);
  EXPECT_EQ(r.options->momentum, 0.0);
  EXPECT_FALSE(r.options->clearFailures);
}

TEST(LabOptions, EveryOptionWithItsValue) {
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
  const LabOptionsReading rules =
      ParseLabOptions({"--rule", "all", "--eta=0.25", "--momentum", "0.9", "--clear-failures",
                       "--max-runs", "1000000000"});
  ASSERT_TRUE(rules.options) << rules.error;
  EXPECT_EQ(rules.options->rules.size(), kRules.size());
  EXPECT_EQ(rules.options->rules.front(), Rule::Window);
  EXPECT_EQ(rules.options->eta, 0.25);
  EXPECT_EQ(rules.options->momentum, 0.9);
  EXPECT_TRUE(rules.options->clearFailures);
  EXPECT_EQ(rules.options->maxRuns, kMostRuns);
  EXPECT_EQ(ParseLabOptions({"--rule", "fann-quickprop"}).options->rules,
            std::vector{Rule::FannQuickprop});
}

TEST(LabOptions, BadOptionsSayWhatIsWrong) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      {{"--a\nb"}, "unknown option: --a\\x0Ab"},
      {{"--starts", "1\n2\x1b"},
       "--starts 1\\x0A2\\x1B: a whole number from 1 to 100000000 is needed"},
      {{"extra"}, "unknown option: extra"},
      {{"--starts"}, "--starts needs a value"},
      {{"--starts", "0"}, "--starts 0: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "12x"}, "--starts 12x: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "-3"}, "--starts -3: a whole number from 1 to 100000000 is needed"},
      {{"--starts", "100000001"},
       "--starts 100000001: a whole number from 1 to 100000000 is needed"},
      {{"--seed", "18446744073709551616"},
       "--seed 18446744073709551616: a whole number from 0 to 18446744073709551615 is needed"},
      {{"--max-runs", "0"}, "--max-runs 0: a whole number from 1 to 1000000000 is needed"},
      {{"--max-runs", "1000000001"},
       "--max-runs 1000000001: a whole number from 1 to 1000000000 is needed"},
      {{"--max-runs", "9223372036854775807"},
       "--max-runs 9223372036854775807: a whole number from 1 to 1000000000 is needed"},
      {{"--max-runs", "9223372036854775808"},
       "--max-runs 9223372036854775808: a whole number from 1 to 1000000000 is needed"},
      {{"--rule", "textbook"},
       "--rule textbook: not window, online, batch, fann-incremental, fann-batch, fann-rprop, "
       "fann-quickprop, or all"},
      {{"--rule", ""},
       "--rule : not window, online, batch, fann-incremental, fann-batch, fann-rprop, "
       "fann-quickprop, or all"},
      {{"--eta", "0"}, "--eta 0: a number above 0 and at most 100 is needed"},
      {{"--eta", "-0.5"}, "--eta -0.5: a number above 0 and at most 100 is needed"},
      {{"--eta", "100.5"}, "--eta 100.5: a number above 0 and at most 100 is needed"},
      {{"--eta", "nan"}, "--eta nan: a number above 0 and at most 100 is needed"},
      {{"--eta", "1e400"}, "--eta 1e400: a number above 0 and at most 100 is needed"},
      {{"--eta"}, "--eta needs a value"},
      {{"--momentum", "1"}, "--momentum 1: a number from 0 to below 1 is needed"},
      {{"--momentum", "-0.1"}, "--momentum -0.1: a number from 0 to below 1 is needed"},
      {{"--momentum", "inf"}, "--momentum inf: a number from 0 to below 1 is needed"},
      {{"--range", "0"}, "--range 0: a number above 0 and at most 1000000 is needed"},
      {{"--range", "nan"}, "--range nan: a number above 0 and at most 1000000 is needed"},
      {{"--range", "1e-50"}, "--range 1e-50: a number above 0 and at most 1000000 is needed"},
      {{"--threads", "0"}, "--threads 0: a whole number from 1 to 1024 is needed"},
      {{"--shard", "3/2"}, "--shard 3/2: K/M with K from 1 to M and M at most 100000000 is needed"},
      {{"--shard", "0/2"}, "--shard 0/2: K/M with K from 1 to M and M at most 100000000 is needed"},
      {{"--shard", "2"}, "--shard 2: K/M with K from 1 to M and M at most 100000000 is needed"},
      {{"--shard", "1/100000001"},
       "--shard 1/100000001: K/M with K from 1 to M and M at most 100000000 is needed"},
      {{"--preset", "xor"}, "--preset xor: not AND, OR, XOR, NXOR or all"},
      {{"--plot", "p.jpg"}, "--plot p.jpg: a file ending in .png or .svg is needed"},
      {{"--preset", "OR", "--table", "r.txt"}, "--preset and --table: choose one training table"},
  };
  for (const auto& [arguments, message] : cases) {
    const LabOptionsReading r = ParseLabOptions(arguments);
    EXPECT_FALSE(r.options) << message;
    EXPECT_EQ(r.error, message);
  }
}

TEST(LabOptions, ThePresetsOutputsGetTheirNames) {
  EXPECT_EQ(JobFileName("out/runs.csv", {"NXOR"}), "out/runs-NXOR.csv");
  EXPECT_EQ(JobFileName("fails", {"AND"}), "fails-AND");
  EXPECT_EQ(JobFileName("runs.csv", {"XOR", "fann-rprop"}), "runs-XOR-fann-rprop.csv");
  EXPECT_EQ(JobFileName("runs.csv", {}), "runs.csv");
  EXPECT_EQ(JobFileName("-", {"XOR", "online"}), "-");
  EXPECT_EQ(JobFileName("/dev/stdout", {"XOR"}), "/dev/stdout");
}

}  // namespace
}  // namespace quillmere
