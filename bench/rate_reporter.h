#pragma once

// The console table of a benchmark program, plus the items per second of every benchmark kept
// by name (the median when there are repetitions), for the ratios the program prints after it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace quillmere {

class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0 || run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      const std::string name = run.run_name.str();
      if (median || !m_median[name]) {
        m_rate[name] = items->second.value;
        if (median) m_median[name] = true;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The rate of the benchmark named so, or -1 when it did not run.
  double rate(const std::string& name) const {
    const auto it = m_rate.find(name);
    return it == m_rate.end() ? -1.0 : it->second;
  }
  const std::map<std::string, double>& rates() const { return m_rate; }

 private:
  std::map<std::string, double> m_rate;
  std::map<std::string, bool> m_median;
};

}  // namespace quillmere
