#include "lab/lab_job.h"

#include <new>
#include <utility>

#include "lab/thread_name.h"

namespace quillmere {

LabJob::LabJob(std::vector<LabPlan> plans) : m_plans(std::move(plans)) {
  for (const LabPlan& plan : m_plans) m_total += ShardSize(plan.starts, plan.shard);
  m_thread = std::thread([this] {
    NameThisThread("lab run");
    work();
  });
}

LabJob::~LabJob() {
  cancel();
  if (m_thread.joinable()) m_thread.join();
}

LabJob::Progress LabJob::progress() const {
  const std::lock_guard lock(m_mutex);
  return {m_done, m_total};
}

std::vector<LabResults> LabJob::takeResults() {
  // Joined before locking: the worker needs m_mutex to finish, so the other order could deadlock.
  if (m_thread.joinable()) m_thread.join();
  const std::lock_guard lock(m_mutex);
  return std::move(m_results);
}

void LabJob::work() {
  std::size_t before = 0;  // the starts of the plans already done
  for (const LabPlan& plan : m_plans) {
    if (m_stop.load()) break;
    LabControl control;
    control.stop = &m_stop;
    control.progress = [this, before](std::size_t done, std::size_t) {
      const std::lock_guard lock(m_mutex);
      m_done = before + done;
    };
    LabResults results;
    try {
      results = RunLab(plan, control);
    } catch (const std::bad_alloc&) {
      const std::lock_guard lock(m_mutex);
      m_problem = "there was not enough memory for this run";
      break;
    }
    const bool complete = results.complete;
    before += results.planned;
    {
      const std::lock_guard lock(m_mutex);
      m_done = before - results.planned + results.finished;
      m_results.push_back(std::move(results));
    }
    if (!complete) break;
  }
  m_finished.store(true, std::memory_order_release);
}

}  // namespace quillmere
