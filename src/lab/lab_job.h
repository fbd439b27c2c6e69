#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lab/lab_run.h"

namespace quillmere {

// Lab runs on a thread of their own, one plan after the other, so that a window can go on
// while they train: it asks how far they are whenever it likes, and cancels them at any time.
// Every start stops before its next training run once cancelled, so the thread ends within a
// run's time.
class LabJob {
 public:
  // How far the plans are: the starts done of all of them.
  struct Progress {
    std::size_t done = 0;
    std::size_t total = 0;
  };

  // Starts the plans at once.
  explicit LabJob(std::vector<LabPlan> plans);
  // Cancels what is still under way and waits for the thread.
  ~LabJob();

  LabJob(const LabJob&) = delete;
  LabJob& operator=(const LabJob&) = delete;

  void cancel() { m_stop.store(true); }
  bool cancelled() const { return m_stop.load(); }

  Progress progress() const;
  // True once every plan has ended, finished or cancelled.
  bool finished() const { return m_finished.load(std::memory_order_acquire); }

  // Why the plans ended early, when a run ran out of memory; empty otherwise. Once finished.
  std::string problem() const {
    const std::lock_guard lock(m_mutex);
    return m_problem;
  }

  // Waits for the thread, then hands over the results, one per plan that was started, in the
  // order of the plans: a cancelled plan's are incomplete, and the plans after it are missing.
  std::vector<LabResults> takeResults();

 private:
  void work();

  const std::vector<LabPlan> m_plans;
  std::size_t m_total = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{false};
  mutable std::mutex m_mutex;  // guards the two below
  std::size_t m_done = 0;      // the starts done
  std::vector<LabResults> m_results;
  std::string m_problem;
  std::thread m_thread;  // last: it starts once everything above is ready
};

}  // namespace quillmere
