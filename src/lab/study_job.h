#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lab/start_study.h"

namespace quillmere {

// The study of one start (StudyStart) on a thread of its own, so that a window goes on while
// every rule trains it: the window asks whether it has finished whenever it likes, and cancels
// it at any time; every rule stops before its next run or epoch once cancelled, so the thread
// ends within one run's time.
class StudyJob {
 public:
  // Starts the study at once.
  StudyJob(const StartPlan& plan, std::uint64_t index);
  // Cancels it if it is still under way and waits for the thread.
  ~StudyJob();

  StudyJob(const StudyJob&) = delete;
  StudyJob& operator=(const StudyJob&) = delete;

  // The start it studies.
  std::uint64_t index() const { return m_index; }

  // Stops every rule before its next run or epoch; whether that was asked.
  void cancel() { m_stop.store(true); }
  bool cancelled() const { return m_stop.load(); }
  // True once the study has ended, finished or cancelled.
  bool finished() const { return m_finished.load(std::memory_order_acquire); }

  // Why it ended early, when it ran out of memory; empty otherwise. Once finished.
  std::string problem() const;

  // Waits for the thread, then hands over the study: nothing once cancelled or after a problem.
  std::optional<StartStudy> take();

 private:
  void work();

  const StartPlan m_plan;
  const std::uint64_t m_index;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_finished{false};
  mutable std::mutex m_mutex;  // guards the two below
  std::optional<StartStudy> m_study;
  std::string m_problem;
  std::thread m_thread;  // last: it starts once everything above is ready
};

}  // namespace quillmere
