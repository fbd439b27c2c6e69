// Lab runs on a thread of their own: the same results as RunLab, progress that reaches the whole,
// and a cancel that ends the thread early with what is done.
#include "lab/lab_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fixtures/lab_fixtures.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/summary.h"

namespace quillmere {
namespace {

LabPlan Plan(Preset preset, std::uint64_t starts, long long maxRuns) {
  LabPlan plan;
  plan.start.cells = PresetCells(preset);
  plan.start.maxRuns = maxRuns;
  plan.start.seed = 7;
  plan.starts = starts;
  plan.threads = 2;
  return plan;
}

void WaitUntilFinished(const LabJob& job) {
  while (!job.finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(LabJob, RunsEachPlanAsRunLabDoes) {
  const std::vector<LabPlan> plans{Plan(Preset::Xor, 30, 300), Plan(Preset::And, 20, 300)};
  LabJob job(plans);
  WaitUntilFinished(job);
  const LabJob::Progress progress = job.progress();
  EXPECT_EQ(progress.total, 50u);
  EXPECT_EQ(progress.done, 50u);
  const std::vector<LabResults> results = job.takeResults();
  ASSERT_EQ(results.size(), 2u);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    EXPECT_TRUE(results[i].complete);
    EXPECT_EQ(fixtures::KeptText(plans[i], results[i]),
              fixtures::KeptText(plans[i], RunLab(plans[i])));
  }
}

TEST(LabJob, ACancelEndsTheRunWithWhatIsDone) {
  // Far more than the test could wait for: only the cancel ends it.
  const std::vector<LabPlan> plans{Plan(Preset::Xor, 100'000, 10000),
                                   Plan(Preset::Or, 1000, 10000)};
  LabJob job(plans);
  while (job.progress().done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  job.cancel();
  WaitUntilFinished(job);
  const LabJob::Progress progress = job.progress();
  EXPECT_GT(progress.done, 0u);
  EXPECT_LT(progress.done, progress.total);
  const std::vector<LabResults> results = job.takeResults();
  ASSERT_EQ(results.size(), 1u);  // the second plan never started
  EXPECT_FALSE(results[0].complete);
  EXPECT_GT(results[0].finished, 0u);
  EXPECT_EQ(results[0].tally.learnt + results[0].tally.unlearnt, results[0].finished);
}

}  // namespace
}  // namespace quillmere
