/*
 * Repeats a run's steps on a copy of its starting network, each step continuing from the weights
 * the one before left.
 */
#include "commands/run_steps.h"

namespace quillmere {

std::vector<StepRecord> ReplaySteps(const RunSteps& run) {
  std::vector<StepRecord> records;
  Network net = run.start;
  for (const StepBurst& burst : run.bursts) {
    for (int step = 0; step < burst.steps; ++step) {
      records.emplace_back();
      // The record is appended first so that TrainStep fills it in place.
      TrainStep(net, run.learnRate, burst.input1, burst.input2, burst.target, records.back());
    }
  }
  return records;
}

}  // namespace quillmere
