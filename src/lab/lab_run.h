#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// The most starts a lab run takes: every result is kept until the end, for the figures.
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
// all, on the thread that called RunLab, about five times a second and once at the end; setting
// `stop` makes every worker stop before its next training run.
struct LabControl {
  std::function<void(std::size_t done, std::size_t total)> progress;
  const std::atomic<bool>* stop = nullptr;
};

// What a lab run found: every start it finished, in start order, and whether those are all the
// starts of its shard (false once it was stopped).
struct LabResults {
  std::vector<StartResult> starts;
  std::size_t planned = 0;  // the starts of the shard
  bool complete = true;
};

// Trains the starts of the plan's shard on the plan's threads, each start on its own, and keeps
// each result in its start's place: the results are the same for any number of threads.
LabResults RunLab(const LabPlan& plan, const LabControl& control = {});

}  // namespace quillmere
