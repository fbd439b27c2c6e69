#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "lab/start.h"

namespace quillmere {

// Which of the starts a run computes: shard `part` of `parts` (part from 1 to parts) takes the
// starts part - 1, part - 1 + parts, part - 1 + 2 parts, ...; 1 of 1 takes them all.
struct Shard {
  std::uint64_t part = 1;
  std::uint64_t parts = 1;
};

// A lab run: the plan of every start, how many starts, which of them, and on how many threads.
struct LabPlan {
  StartPlan start;
  std::uint64_t starts = 1000;
  Shard shard;
  // Workers: 0 for one per core the process may run on. One worker is the calling thread itself.
  unsigned threads = 0;
  // The workers run at a lower priority (nice + 10 on Linux). A thread cannot raise its priority
  // again, so with one worker the calling thread keeps the lower one: call RunLab from a thread
  // of the lab's own where that matters.
  bool lowerPriority = true;
};

// The most starts a lab run takes.
inline constexpr std::uint64_t kMaxStarts = 100'000'000;

// The cores the process may run on (taskset and cgroups' cpusets narrow them), at least 1.
unsigned AvailableCores();

// How many of the starts 0 to starts - 1 the shard takes (none for a shard that is not one).
std::uint64_t ShardSize(std::uint64_t starts, const Shard& shard);

// The start the shard takes as its `n`th, n from 0.
inline std::uint64_t ShardStart(const Shard& shard, std::uint64_t n) {
  return shard.part - 1 + n * shard.parts;
}

// How a lab run reports and stops: `progress` is called with the starts done and the starts in
// all, on the thread that called RunLab, about five times a second and once at the end; `each`
// with every start finished, in start order, on that thread too; setting `stop` makes every
// worker stop before its next training run.
struct LabControl {
  std::function<void(std::size_t done, std::size_t total)> progress;
  std::function<void(const StartOutcome&)> each;
  const std::atomic<bool>* stop = nullptr;
};

// How many starts of each kind there were: the learnt ones by the runs (or epochs) and the row
// updates they took, the others by class. Its size grows with the different counts, not with
// the starts.
struct LabTally {
  std::map<long long, std::uint64_t> learntUnits;               // units to learn -> starts
  std::map<long long, std::uint64_t> learntSteps;               // row updates to learn -> starts
  std::array<std::uint64_t, kFailureClasses.size()> classes{};  // by kFailureClasses
  std::uint64_t learnt = 0;
  std::uint64_t unlearnt = 0;

  void add(const StartOutcome& outcome);
};

// The starts of each class a run keeps to be looked at, and the slowest learnt ones.
inline constexpr std::size_t kKeptPerClass = 200;
inline constexpr std::size_t kSlowestKept = 20;

// What a lab run found: the tally of every start it finished, the first starts of each class and
// the slowest learnt, and whether those are all the starts of its shard (false once stopped).
struct LabResults {
  LabTally tally;
  std::array<std::vector<StartOutcome>, kFailureClasses.size()> failures;  // in start order
  std::vector<StartOutcome> slowest;  // the slowest first; of equal ones the lower start first
  std::size_t finished = 0;           // the starts finished
  std::size_t planned = 0;            // the starts of the shard
  bool complete = true;

  // Takes in one more start, the next in start order.
  void add(const StartOutcome& outcome);
};

// Trains the starts of the plan's shard on the plan's threads, each start on its own, and hands
// each outcome on in start order: the results are the same for any number of threads. What waits
// to be handed on is bounded, so the memory does not grow with the starts.
LabResults RunLab(const LabPlan& plan, const LabControl& control = {});

}  // namespace quillmere
