#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "lab/failure_class.h"
#include "lab/lab_run.h"

namespace quillmere {

// How a count spreads over the learnt starts; percentiles by nearest rank (the smallest value
// with at least p of the learnt starts at or below it). All 0 when none was learnt.
struct Spread {
  long long minimum = 0, quartile1 = 0, median = 0, quartile3 = 0, percentile90 = 0,
            percentile99 = 0, maximum = 0;
  double mean = 0;
};

// The figures of a lab run: how many starts were learnt within the cap, how many runs (or
// epochs) and row updates the learnt ones took, and how many of the others fell in each class.
struct LabSummary {
  std::size_t starts = 0;  // starts finished
  std::size_t planned = 0;
  bool complete = true;
  std::size_t learnt = 0;
  std::string_view unit = "runs";  // what `units` counts: the rule's unit
  Spread units;                    // runs or epochs to learn
  Spread steps;                    // row updates to learn
  std::array<std::size_t, kFailureClasses.size()> classes{};  // by kFailureClasses

  double learntPercent() const { return starts ? 100.0 * double(learnt) / double(starts) : 0; }
};

LabSummary Summarize(const LabResults& results, std::string_view unit = "runs");

// The nearest-rank percentile p (0 < p <= 1) of values given as value -> how often; 0 for none.
long long NearestRank(const std::map<long long, std::uint64_t>& counts, double p);

// The spread of values given as value -> how often.
Spread SpreadOf(const std::map<long long, std::uint64_t>& counts);

// The summary as the program prints it, under a title line such as
// "XOR, window rule: 1000 starts from seed 1, at most 10000 runs, range 1".
std::string SummaryText(const std::string& title, const LabSummary& summary);

// That title line: the table's name, the rule with the settings it uses, the starts, the seed,
// the cap in the rule's units, the range and the shard.
std::string SummaryTitle(const std::string& table, const LabPlan& plan);

}  // namespace quillmere
