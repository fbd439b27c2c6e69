#include "lab/lab_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "lab/thread_name.h"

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

// How many finished starts may wait for an earlier one that is still training: a start at the
// cap takes a hundred times as long as a quick one, so the others get that far ahead.
std::size_t WindowOf(unsigned threads) {
  return std::max<std::size_t>(4096, std::size_t{512} * threads);
}

// The starts of one run on several workers, handed on in start order through a bounded ring.
class OrderedRun {
 public:
  // A stop asked for already holds from the first start on; one asked for later reaches the
  // workers through handOn.
  OrderedRun(const LabPlan& plan, std::size_t count, unsigned workers, const LabControl& control)
      : m_plan(plan),
        m_count(count),
        m_stop(control.stop != nullptr && control.stop->load()),
        m_ring(WindowOf(workers)),
        m_workersLeft(workers) {}

  // A worker: claims the next start, waits while the ring has no room for it, trains it.
  void work() {
    try {
      for (;;) {
        const std::size_t slot = m_next.fetch_add(1, std::memory_order_relaxed);
        if (slot >= m_count) break;
        {
          std::unique_lock lock(m_mutex);
          m_room.wait(lock, [&] { return slot < m_handed + m_ring.size() || m_abort; });
          if (m_abort) break;
        }
        std::optional<StartResult> result =
            RunStart(m_plan.start, ShardStart(m_plan.shard, slot), &m_stop);
        if (!result) break;  // stopped
        std::lock_guard lock(m_mutex);
        m_ring[slot % m_ring.size()] = std::move(result->outcome);
        if (slot == m_handed) m_ready.notify_one();
      }
    } catch (...) {
      std::lock_guard lock(m_mutex);
      if (!m_error) m_error = std::current_exception();
      m_abort = true;
      m_stop.store(true);
      m_room.notify_all();
    }
    std::lock_guard lock(m_mutex);
    if (--m_workersLeft == 0) m_ready.notify_all();
  }

  // The calling thread: hands on every start in order as it is ready, reports progress and
  // passes a stop on to the workers, until they are done.
  void handOn(const LabControl& control, LabResults& results) {
    auto reported = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    for (;;) {
      if (control.stop && control.stop->load()) m_stop.store(true);
      if (const auto now = std::chrono::steady_clock::now();
          control.progress && now - reported >= kProgressInterval) {
        reported = now;
        lock.unlock();
        control.progress(results.finished, m_count);
        lock.lock();
      }
      while (auto& waiting = m_ring[m_handed % m_ring.size()]) {
        StartOutcome outcome = std::move(*waiting);
        waiting.reset();
        ++m_handed;
        m_room.notify_all();
        lock.unlock();
        deliver(outcome, control, results);
        lock.lock();
      }
      if (m_workersLeft == 0) break;
      m_ready.wait_for(lock, kProgressInterval, [&] {
        return m_workersLeft == 0 || m_ring[m_handed % m_ring.size()].has_value();
      });
    }
  }

  // Stops every worker before its next training run: after a failure on this thread.
  void abort() {
    std::lock_guard lock(m_mutex);
    m_abort = true;
    m_stop.store(true);
    m_room.notify_all();
  }

  std::exception_ptr error() const { return m_error; }

  static void deliver(const StartOutcome& outcome, const LabControl& control, LabResults& results) {
    results.add(outcome);
    if (control.each) control.each(outcome);
  }

 private:
  const LabPlan& m_plan;
  const std::size_t m_count;
  std::atomic<std::size_t> m_next{0};
  std::atomic<bool> m_stop;  // the workers' own stop: the caller's, or a failure's
  std::mutex m_mutex;        // guards everything below
  std::condition_variable m_room, m_ready;
  std::vector<std::optional<StartOutcome>> m_ring;
  std::size_t m_handed = 0;  // the next slot to hand on
  unsigned m_workersLeft;
  bool m_abort = false;
  std::exception_ptr m_error;
};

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

void LabTally::add(const StartOutcome& outcome) {
  if (outcome.learnt) {
    ++learnt;
    ++learntUnits[outcome.units];
    ++learntSteps[outcome.steps];
    return;
  }
  ++unlearnt;
  for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
    if (kFailureClasses[c] == outcome.failure) ++classes[c];
  }
}

void LabResults::add(const StartOutcome& outcome) {
  tally.add(outcome);
  ++finished;
  if (!outcome.learnt) {
    for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
      if (kFailureClasses[c] == outcome.failure && failures[c].size() < kKeptPerClass) {
        failures[c].push_back(outcome);
      }
    }
    return;
  }
  // Starts come in start order, so one that takes as long as a kept one goes after it.
  const auto at = std::find_if(slowest.begin(), slowest.end(), [&](const StartOutcome& kept) {
    return kept.units < outcome.units;
  });
  if (at == slowest.end() && slowest.size() >= kSlowestKept) return;
  slowest.insert(at, outcome);
  if (slowest.size() > kSlowestKept) slowest.pop_back();
}

LabResults RunLab(const LabPlan& plan, const LabControl& control) {
  const std::size_t count =
      static_cast<std::size_t>(ShardSize(std::min(plan.starts, kMaxStarts), plan.shard));
  LabResults results;
  results.planned = count;

  unsigned threads = plan.threads ? plan.threads : AvailableCores();
  threads =
      std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(1, count)));

  if (threads == 1) {
    // One worker: the calling thread itself, reporting between starts.
    if (plan.lowerPriority) LowerThisThreadsPriority();
    auto reported = std::chrono::steady_clock::now();
    for (std::size_t slot = 0; slot < count; ++slot) {
      std::optional<StartResult> result =
          RunStart(plan.start, ShardStart(plan.shard, slot), control.stop);
      if (!result) break;  // stopped
      OrderedRun::deliver(result->outcome, control, results);
      const auto now = std::chrono::steady_clock::now();
      if (control.progress && now - reported >= kProgressInterval) {
        reported = now;
        control.progress(slot + 1, count);
      }
    }
  } else {
    OrderedRun run(plan, count, threads, control);
    std::vector<std::jthread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        NameThisThread("lab worker");
        if (plan.lowerPriority) LowerThisThreadsPriority();
        run.work();
      });
    }
    try {
      run.handOn(control, results);
    } catch (...) {
      run.abort();
      throw;  // the workers are joined as they go
    }
    workers.clear();
    if (run.error()) std::rethrow_exception(run.error());
  }

  results.complete = results.finished == count;
  if (control.progress) control.progress(results.finished, count);
  return results;
}

}  // namespace quillmere
