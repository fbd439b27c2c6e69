/*
 * Trains a shard's starts on one or more threads and collects the results in start order. Workers
 * draw slot numbers from a shared counter, turn each into a start index with ShardStart, and store
 * the result in that slot. Meanwhile the calling thread waits and reports progress; with one
 * worker it trains the starts itself. After the workers are joined, the filled slots are moved
 * into the results, and an empty one marks the run incomplete.
 */
#include "lab/lab_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace quillmere {
namespace {

// Lowers the calling thread's priority by ten steps of nice, so that a window on the same
// machine keeps its speed. On Linux every thread has its own nice value, set by its thread id.
void LowerThisThreadsPriority() {
#if defined(__linux__)
  const auto thread = static_cast<id_t>(gettid());
  // getpriority may return -1 as a real nice value, so only errno tells a failure, and it has to
  // be cleared first.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, thread);
  // 19 is the weakest priority Linux has: nice 0 becomes 10, nice 12 becomes 19.
  if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(nice + 10, 19));
#endif
}

constexpr std::chrono::milliseconds kProgressInterval{200};

}  // namespace

unsigned AvailableCores() {
#if defined(__linux__)
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&cores));
  }
#endif
  // hardware_concurrency may return 0 when it cannot tell.
  return std::max(1u, std::thread::hardware_concurrency());
}

std::uint64_t ShardSize(std::uint64_t starts, const Shard& shard) {
  // Keeps the division below from a zero divisor and part - 1 from wrapping round.
  if (shard.parts == 0 || shard.part == 0 || shard.part > shard.parts) return 0;
  const std::uint64_t first = shard.part - 1;
  // For 10 starts and shard 2 of 4, first is 1 and (10 - 1 - 1) / 4 + 1 = 3: the starts 1, 5 and
  // 9.
  return first < starts ? (starts - first - 1) / shard.parts + 1 : 0;
}

LabResults RunLab(const LabPlan& plan, const LabControl& control) {
  const std::size_t count =
      static_cast<std::size_t>(ShardSize(std::min(plan.starts, kMaxStarts), plan.shard));
  // A slot per start, filled when it is done; one pointer each until then.
  std::vector<std::unique_ptr<StartResult>> slots(count);

  unsigned threads = plan.threads ? plan.threads : AvailableCores();
  // No more workers than starts, yet at least one when the shard is empty.
  threads =
      std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(1, count)));

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t workersLeft = threads;

  auto work = [&] {
    if (plan.lowerPriority) LowerThisThreadsPriority();
    for (;;) {
      // Each worker gets a different number, so the slots need no lock. Relaxed order is enough,
      // as the results are read only after the join.
      const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
      if (slot >= count) break;
      std::optional<StartResult> result =
          RunStart(plan.start, ShardStart(plan.shard, slot), control.stop);
      if (!result) break;  // stopped
      slots[slot] = std::make_unique<StartResult>(std::move(*result));
      done.fetch_add(1, std::memory_order_relaxed);
    }
    // The count changes under the mutex, so the waiting thread cannot miss the last worker between
    // its check and its sleep.
    std::lock_guard lock(mutex);
    if (--workersLeft == 0) finished.notify_all();
  };

  if (threads == 1) {
    // One worker: the calling thread itself, reporting between starts.
    if (plan.lowerPriority) LowerThisThreadsPriority();
    auto reported = std::chrono::steady_clock::now();
    for (std::size_t slot = 0; slot < count; ++slot) {
      std::optional<StartResult> result =
          RunStart(plan.start, ShardStart(plan.shard, slot), control.stop);
      if (!result) break;  // stopped
      slots[slot] = std::make_unique<StartResult>(std::move(*result));
      const auto now = std::chrono::steady_clock::now();
      if (control.progress && now - reported >= kProgressInterval) {
        reported = now;
        control.progress(slot + 1, count);
      }
    }
  } else {
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kProgressInterval, [&] { return workersLeft == 0; })) {
      if (control.progress) {
        // Released during the callback, so that a slow one does not hold up workers that are
        // finishing.
        lock.unlock();
        control.progress(done.load(std::memory_order_relaxed), count);
        lock.lock();
      }
    }
    lock.unlock();
  }  // the workers are joined here

  LabResults results;
  results.planned = count;
  results.starts.reserve(count);
  for (auto& slot : slots) {
    if (slot) {
      results.starts.push_back(std::move(*slot));
    } else {
      results.complete = false;
    }
  }
  if (control.progress) control.progress(results.starts.size(), count);
  return results;
}

}  // namespace quillmere
