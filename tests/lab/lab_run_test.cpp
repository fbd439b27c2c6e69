// A lab run on several threads and in shards: the same results, in start order, whatever the
// threads; the shards together are the whole; progress and stopping.
#include "lab/lab_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

LabPlan Plan(std::uint64_t starts, unsigned threads) {
  LabPlan plan;
  plan.start.cells = PresetCells(Preset::Xor);
  plan.start.maxRuns = 260;  // around XOR's median: about half are not learnt
  plan.starts = starts;
  plan.threads = threads;
  return plan;
}

// Everything a start's result holds, as text: its CSV line and the texts it ends with.
std::vector<std::string> Lines(const LabResults& results) {
  std::vector<std::string> lines;
  for (const StartResult& r : results.starts) {
    std::string line = CsvLine(r) + r.shown.learnRate;
    for (const std::string& error : r.shown.rowErrors) line.append(" ").append(error);
    for (double value : r.final) line.append(" ").append(RoundTripText(value));
    lines.push_back(line);
  }
  return lines;
}

TEST(LabRun, TheSameWhateverTheThreads) {
  const LabResults one = RunLab(Plan(40, 1));
  const LabResults eight = RunLab(Plan(40, 8));
  ASSERT_EQ(one.starts.size(), 40u);
  EXPECT_TRUE(one.complete);
  EXPECT_EQ(Lines(one), Lines(eight));
  for (std::size_t i = 0; i < one.starts.size(); ++i) EXPECT_EQ(one.starts[i].index, i);
  const auto learnt = std::count_if(one.starts.begin(), one.starts.end(),
                                    [](const StartResult& r) { return r.learnt; });
  EXPECT_GT(learnt, 0);
  EXPECT_LT(learnt, 40);
}

TEST(LabRun, ShardsMergedByStartAreTheWhole) {
  const LabResults whole = RunLab(Plan(23, 3));
  std::vector<StartResult> merged;
  for (std::uint64_t part = 1; part <= 3; ++part) {
    LabPlan plan = Plan(23, 2);
    plan.shard = {part, 3};
    const LabResults shard = RunLab(plan);
    EXPECT_EQ(shard.planned, part == 3 ? 7u : 8u);
    for (const StartResult& r : shard.starts) EXPECT_EQ(r.index % 3, part - 1);
    merged.insert(merged.end(), shard.starts.begin(), shard.starts.end());
  }
  std::sort(merged.begin(), merged.end(),
            [](const StartResult& a, const StartResult& b) { return a.index < b.index; });
  EXPECT_EQ(Lines({merged, 23, true}), Lines(whole));
}

TEST(LabRun, ShardSizesAndStarts) {
  struct Case {
    std::uint64_t starts;
    Shard shard;
    std::uint64_t size;
  };
  const Case cases[] = {
      {5, {1, 1}, 5},
      {10, {1, 4}, 3},                       // 0, 4, 8
      {10, {3, 4}, 2},                       // 2, 6
      {10, {4, 4}, 2},                       // 3, 7
      {3, {5, 5}, 0},                        // more shards than starts
      {3, {2, 1}, 0},                        // not a shard
      {UINT64_MAX, {2, UINT64_MAX / 2}, 2},  // no wrap round at the end of the numbers
  };
  for (const Case& c : cases) {
    const std::uint64_t size = ShardSize(c.starts, c.shard);
    EXPECT_EQ(size, c.size) << c.starts << " " << c.shard.part << "/" << c.shard.parts;
    if (size) {
      EXPECT_LT(ShardStart(c.shard, size - 1), c.starts);
    }
  }
  EXPECT_EQ(ShardStart({3, 4}, 1), 6u);
}

TEST(LabRun, ReportsProgressOnTheCallersThread) {
  for (unsigned threads : {1u, 4u}) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    LabControl control;
    control.progress = [&](std::size_t done, std::size_t total) {
      elsewhere = elsewhere || std::this_thread::get_id() != caller;
      calls.emplace_back(done, total);
    };
    RunLab(Plan(12, threads), control);
    ASSERT_FALSE(calls.empty()) << threads;
    EXPECT_FALSE(elsewhere) << threads;
    EXPECT_EQ(calls.back(), std::pair(std::size_t(12), std::size_t(12))) << threads;
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);
  }
}

TEST(LabRun, StopsWhenAskedAndKeepsWhatIsDone) {
  for (unsigned threads : {1u, 4u}) {
    std::atomic<bool> stop{false};
    LabControl control;
    control.stop = &stop;
    // Stops at the first progress report, long before 2000 starts of 100,000 runs: a target of
    // 0.5 for (0, 0) leaves every start far from an error below 0.1, so each runs to the cap.
    control.progress = [&](std::size_t, std::size_t) { stop = true; };
    LabPlan plan = Plan(2000, threads);
    plan.start.maxRuns = 100000;
    plan.start.cells[2] = "0.5";
    const LabResults results = RunLab(plan, control);
    EXPECT_FALSE(results.complete) << threads;
    EXPECT_EQ(results.planned, 2000u);
    EXPECT_LT(results.starts.size(), 2000u);
    for (std::size_t i = 1; i < results.starts.size(); ++i) {
      EXPECT_LT(results.starts[i - 1].index, results.starts[i].index);
    }
  }
}

TEST(LabRun, AStopAlreadySetRunsNothing) {
  const std::atomic<bool> stop{true};
  LabControl control;
  control.stop = &stop;
  const LabResults results = RunLab(Plan(10, 2), control);
  EXPECT_FALSE(results.complete);
  EXPECT_TRUE(results.starts.empty());
}

}  // namespace
}  // namespace quillmere

#if defined(__linux__)
namespace quillmere {
namespace {

TEST(LabRun, EveryCoreMeansTheCoresItMayRunOn) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);  // as taskset -c does
  const unsigned cores = AvailableCores();
  sched_setaffinity(0, sizeof before, &before);
  EXPECT_EQ(cores, 1u);
  EXPECT_EQ(AvailableCores(), static_cast<unsigned>(CPU_COUNT(&before)));
}

}  // namespace
}  // namespace quillmere
#endif
