#pragma once

// What the continuous-training benchmarks measure beside the program: a busy loop on every other
// core the process may use, a bare 1 ms timer on a thread of its own, and the CPU time of the
// calling thread.
#include <pthread.h>
#include <sched.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace quillmere::bench {

// The CPU time the calling thread has used, in seconds.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The cores this process may run on.
inline int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

// While it lives, one thread spins on every usable core but one (the one left is for the window
// thread, and it shares it with the X server and the other threads): a busy machine.
class BusyCores {
 public:
  explicit BusyCores(bool on) {
    if (!on) return;
    for (int i = 1; i < UsableCores(); ++i) {
      m_threads.emplace_back([this] {
        std::uint64_t spins = 0;
        while (!m_stop.load(std::memory_order_relaxed)) ++spins;
        m_spins.fetch_add(spins, std::memory_order_relaxed);
      });
    }
  }
  ~BusyCores() {
    m_stop.store(true);
    for (std::thread& thread : m_threads) thread.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

  int threads() const { return int(m_threads.size()); }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<std::uint64_t> m_spins{0};
  std::vector<std::thread> m_threads;
};

// A bare 1 ms timer on a thread of its own, as a program that does nothing but wait for a
// timerfd would run: each read is one tick, however many intervals it reports. It counts, from
// start() to stop(), its ticks and the intervals the kernel counted.
class BareTimerThread {
 public:
  BareTimerThread() = default;
  ~BareTimerThread() { stop(); }
  BareTimerThread(const BareTimerThread&) = delete;
  BareTimerThread& operator=(const BareTimerThread&) = delete;

  void start() {
    m_ticks = 0;
    m_intervals = 0;
    m_stop = false;
    m_cpuSeconds = 0;
    m_thread = std::thread([this] {
      const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
      if (fd < 0) return;
      itimerspec every{};
      every.it_interval.tv_nsec = 1000000;
      every.it_value = every.it_interval;
      timerfd_settime(fd, 0, &every, nullptr);
      const double cpuBefore = ThreadCpuSeconds();
      while (!m_stop.load(std::memory_order_relaxed)) {
        std::uint64_t expirations = 0;
        if (::read(fd, &expirations, sizeof expirations) != sizeof expirations) break;
        m_ticks.fetch_add(1, std::memory_order_relaxed);
        m_intervals.fetch_add(static_cast<long long>(expirations), std::memory_order_relaxed);
      }
      m_cpuSeconds = ThreadCpuSeconds() - cpuBefore;
      ::close(fd);
    });
  }
  void stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_thread.join();  // the next tick, at most a millisecond away, ends the read
  }
  long long ticks() const { return m_ticks.load(); }
  long long intervals() const { return m_intervals.load(); }
  // The CPU time the timer's thread used; read it after stop().
  double cpuSeconds() const { return m_cpuSeconds; }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<long long> m_ticks{0};
  std::atomic<long long> m_intervals{0};
  double m_cpuSeconds = 0;  // written by the thread, read after joining it
  std::thread m_thread;
};

}  // namespace quillmere::bench
