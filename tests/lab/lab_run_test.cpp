// A lab run on several threads and in shards: the same results, in start order, whatever the
// threads; the shards together are the whole; progress and stopping.
#include "lab/lab_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// A run with every start handed on: its results and each start's CSV line, in the order they came.
struct Collected {
  LabResults results;
  std::vector<StartOutcome> outcomes;
  std::vector<std::string> lines;
};

Collected Collect(const LabPlan& plan, LabControl control = {}) {
  Collected c;
  const auto caller = std::this_thread::get_id();
  control.each = [&](const StartOutcome& outcome) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    c.outcomes.push_back(outcome);
    c.lines.push_back(CsvLine(plan.start, outcome));
  };
  c.results = RunLab(plan, control);
  return c;
}

TEST(LabRun, TheSameWhateverTheThreads) {
  const Collected one = Collect(Plan(40, 1));
  const Collected eight = Collect(Plan(40, 8));
  ASSERT_EQ(one.outcomes.size(), 40u);
  EXPECT_TRUE(one.results.complete);
  EXPECT_EQ(one.lines, eight.lines);
  for (std::size_t i = 0; i < one.outcomes.size(); ++i) EXPECT_EQ(one.outcomes[i].index, i);
  EXPECT_GT(one.results.tally.learnt, 0u);
  EXPECT_LT(one.results.tally.learnt, 40u);
  // What a start's own run gives, the lab run hands on.
  for (std::uint64_t i : {0u, 17u, 39u}) {
    const auto alone = RunStart(Plan(40, 1).start, i);
    ASSERT_TRUE(alone);
    EXPECT_EQ(CsvLine(Plan(40, 1).start, alone->outcome), one.lines[i]);
  }
}

TEST(LabRun, StartsComeInOrderWhenSomeTakeFarLongerThanOthers) {
  // OR within 120 runs: some starts learn after 60 runs, others run to the cap, so the quick
  // ones wait for a slow one before them; a receiver that is slow itself holds the workers back,
  // not the order.
  LabPlan plan = Plan(1500, 8);
  plan.start.cells = PresetCells(Preset::Or);
  plan.start.maxRuns = 120;
  int delivered = 0;
  LabControl control;
  control.each = [&](const StartOutcome&) {
    if (++delivered % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  const Collected c = Collect(plan, control);
  ASSERT_EQ(c.outcomes.size(), 1500u);
  for (std::size_t i = 0; i < c.outcomes.size(); ++i) ASSERT_EQ(c.outcomes[i].index, i);
  EXPECT_GT(c.results.tally.learnt, 0u);
  EXPECT_GT(c.results.tally.unlearnt, 0u);
  LabPlan single = plan;
  single.threads = 1;
  EXPECT_EQ(c.lines, Collect(single).lines);
}

TEST(LabRun, ShardsMergedByStartAreTheWhole) {
  const Collected whole = Collect(Plan(23, 3));
  std::vector<std::pair<std::uint64_t, std::string>> merged;
  for (std::uint64_t part = 1; part <= 3; ++part) {
    LabPlan plan = Plan(23, 2);
    plan.shard = {part, 3};
    const Collected shard = Collect(plan);
    EXPECT_EQ(shard.results.planned, part == 3 ? 7u : 8u);
    for (std::size_t i = 0; i < shard.outcomes.size(); ++i) {
      EXPECT_EQ(shard.outcomes[i].index % 3, part - 1);
      merged.emplace_back(shard.outcomes[i].index, shard.lines[i]);
    }
  }
  std::sort(merged.begin(), merged.end());
  std::vector<std::string> lines;
  for (const auto& [index, line] : merged) lines.push_back(line);
  EXPECT_EQ(lines, whole.lines);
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
    const Collected c = Collect(plan, control);
    EXPECT_FALSE(c.results.complete) << threads;
    EXPECT_EQ(c.results.planned, 2000u);
    EXPECT_LT(c.outcomes.size(), 2000u);
    EXPECT_EQ(c.results.finished, c.outcomes.size());
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) EXPECT_EQ(c.outcomes[i].index, i);
  }
}

TEST(LabRun, AStopAlreadySetRunsNothing) {
  const std::atomic<bool> stop{true};
  LabControl control;
  control.stop = &stop;
  const Collected c = Collect(Plan(10, 2), control);
  EXPECT_FALSE(c.results.complete);
  EXPECT_TRUE(c.outcomes.empty());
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
