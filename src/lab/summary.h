#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "lab/failure_class.h"
#include "lab/lab_run.h"

namespace quillmere {

// The figures of a lab run: how many starts were learnt within the cap, how many runs the learnt
// ones took, and how many of the others fell in each class.
struct LabSummary {
  std::size_t starts = 0;  // starts finished
  std::size_t planned = 0;
  bool complete = true;
  std::size_t learnt = 0;
  // Runs to learn over the learnt starts; percentiles by nearest rank (the smallest value with
  // at least p of the learnt starts at or below it). All 0 when none was learnt.
  long long minimum = 0, quartile1 = 0, median = 0, quartile3 = 0, percentile90 = 0,
            percentile99 = 0, maximum = 0;
  double mean = 0;
  std::array<std::size_t, kFailureClasses.size()> classes{};  // by kFailureClasses

  double learntPercent() const { return starts ? 100.0 * double(learnt) / double(starts) : 0; }
};

LabSummary Summarize(const LabResults& results);

// The nearest-rank percentile p (0 < p <= 1) of sorted values; 0 for none.
long long NearestRank(const std::vector<long long>& sorted, double p);

// The summary as the program prints it, under a title line such as
// "XOR: 1000 starts from seed 1, at most 10000 runs, range 1".
std::string SummaryText(const std::string& title, const LabSummary& summary);

}  // namespace quillmere
