#include "lab/study_job.h"

#include <new>
#include <utility>

#include "lab/thread_name.h"

namespace quillmere {

StudyJob::StudyJob(const StartPlan& plan, std::uint64_t index)
    : m_plan(plan), m_index(index), m_thread([this] {
        NameThisThread("lab study");
        work();
      }) {}

StudyJob::~StudyJob() {
  cancel();
  if (m_thread.joinable()) m_thread.join();
}

std::string StudyJob::problem() const {
  const std::lock_guard lock(m_mutex);
  return m_problem;
}

std::optional<StartStudy> StudyJob::take() {
  if (m_thread.joinable()) m_thread.join();
  const std::lock_guard lock(m_mutex);
  return std::move(m_study);
}

void StudyJob::work() {
  std::optional<StartStudy> study;
  std::string problem;
  try {
    study = StudyStart(m_plan, m_index, &m_stop);
  } catch (const std::bad_alloc&) {
    problem = "there was not enough memory to train this start";
  }
  {
    const std::lock_guard lock(m_mutex);
    m_study = std::move(study);
    m_problem = std::move(problem);
  }
  m_finished.store(true, std::memory_order_release);
}

}  // namespace quillmere
