#include "lab/lab_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__linux__)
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
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(nice + 10, 19));
#endif
}

}  // namespace

std::vector<std::uint64_t> ShardStarts(std::uint64_t starts, const Shard& shard) {
  std::vector<std::uint64_t> indices;
  if (shard.parts == 0 || shard.part == 0 || shard.part > shard.parts) return indices;
  for (std::uint64_t i = shard.part - 1; i < starts; i += shard.parts) {
    indices.push_back(i);
    if (starts - i <= shard.parts) break;  // the next index would pass the end (or wrap)
  }
  return indices;
}

LabResults RunLab(const LabPlan& plan, const LabControl& control) {
  const std::vector<std::uint64_t> indices = ShardStarts(plan.starts, plan.shard);
  std::vector<std::optional<StartResult>> slots(indices.size());

  unsigned threads = plan.threads ? plan.threads : std::thread::hardware_concurrency();
  threads = std::clamp<unsigned>(threads, 1,
                                 static_cast<unsigned>(std::max<std::size_t>(1, indices.size())));

  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t workersLeft = threads;

  auto work = [&] {
    if (plan.lowerPriority) LowerThisThreadsPriority();
    for (;;) {
      const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
      if (slot >= indices.size()) break;
      slots[slot] = RunStart(plan.start, indices[slot], control.stop);
      if (!slots[slot]) break;  // stopped
      done.fetch_add(1, std::memory_order_relaxed);
    }
    std::lock_guard lock(mutex);
    if (--workersLeft == 0) finished.notify_all();
  };

  {
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(200),
                              [&] { return workersLeft == 0; })) {
      if (control.progress) {
        lock.unlock();
        control.progress(done.load(std::memory_order_relaxed), indices.size());
        lock.lock();
      }
    }
  }  // the workers are joined here

  LabResults results;
  results.planned = indices.size();
  results.starts.reserve(indices.size());
  for (auto& slot : slots) {
    if (slot) {
      results.starts.push_back(std::move(*slot));
    } else {
      results.complete = false;
    }
  }
  if (control.progress) control.progress(results.starts.size(), indices.size());
  return results;
}

}  // namespace quillmere
