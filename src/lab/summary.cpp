/*
 * Condenses the results of a lab run into counts and run figures, and prints them as text. Learnt
 * starts give their number of runs to a list, which is sorted for the percentiles; the others are
 * counted by failure class. Both functions go by the order of kFailureClasses, so a count and its
 * name share an index.
 */
#include "lab/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmere {

// Needs ascending order. Of 10 values, p = 0.25 gives ceil(2.5) = 3, the third smallest, so the
// result is a value that occurred and not one between two.
long long NearestRank(const std::vector<long long>& sorted, double p) {
  if (sorted.empty()) return 0;
  const double rank = std::ceil(p * static_cast<double>(sorted.size()));
  // The lower bound keeps p = 0 from rank 0, where at - 1 would wrap round.
  const auto at = static_cast<std::size_t>(std::clamp(rank, 1.0, double(sorted.size())));
  return sorted[at - 1];
}

LabSummary Summarize(const LabResults& results) {
  LabSummary summary;
  summary.starts = results.starts.size();
  summary.planned = results.planned;
  summary.complete = results.complete;
  std::vector<long long> runs;
  for (const StartResult& start : results.starts) {
    if (start.learnt) {
      runs.push_back(start.runs);
      continue;
    }
    for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
      if (kFailureClasses[c] == start.failure) ++summary.classes[c];
    }
  }
  std::sort(runs.begin(), runs.end());
  summary.learnt = runs.size();
  // Without a learnt start there is no front or back to read and the mean would divide by zero, so
  // the figures keep their initial values.
  if (!runs.empty()) {
    summary.minimum = runs.front();
    summary.quartile1 = NearestRank(runs, 0.25);
    summary.median = NearestRank(runs, 0.5);
    summary.quartile3 = NearestRank(runs, 0.75);
    summary.percentile90 = NearestRank(runs, 0.9);
    summary.percentile99 = NearestRank(runs, 0.99);
    summary.maximum = runs.back();
    // Summed as a double, which cannot overflow as a long long sum could.
    double sum = 0;
    for (long long r : runs) sum += double(r);
    summary.mean = sum / double(runs.size());
  }
  return summary;
}

std::string SummaryText(const std::string& title, const LabSummary& s) {
  std::string text = title + "\n";
  // Holds one formatted piece at a time; the title is added apart from it, so its length has no
  // limit here.
  char line[256];
  if (!s.complete) {
    std::snprintf(line, sizeof line, "  incomplete: stopped after %zu of %zu starts\n", s.starts,
                  s.planned);
    text += line;
  }
  std::snprintf(line, sizeof line, "  starts         %zu\n", s.starts);
  text += line;
  // Cut, not rounded, to two decimals: 9999 of 10000 is 99.99 %, never 100.00 %.
  const double percent = std::floor(s.learntPercent() * 100) / 100;
  std::snprintf(line, sizeof line, "  learnt         %zu (%.2f %%)\n", s.learnt, percent);
  text += line;
  if (s.learnt) {
    std::snprintf(line, sizeof line,
                  "  runs to learn  min %lld, 25%% %lld, median %lld, 75%% %lld, 90%% %lld, "
                  "99%% %lld, max %lld, mean %.1f\n",
                  s.minimum, s.quartile1, s.median, s.quartile3, s.percentile90, s.percentile99,
                  s.maximum, s.mean);
    text += line;
  }
  text += "  not learnt    ";
  for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
    // %s reads up to a null character, so each class name has to end in one. The last class gets
    // the line end in place of a comma.
    std::snprintf(line, sizeof line, " %s %zu%s", FailureClassName(kFailureClasses[c]).data(),
                  s.classes[c], c + 1 < kFailureClasses.size() ? "," : "\n");
    text += line;
  }
  return text;
}

}  // namespace quillmere
