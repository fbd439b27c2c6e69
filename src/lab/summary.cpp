#include "lab/summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmere {
namespace {

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string SpreadLine(std::string_view what, const Spread& s) {
  char line[320];
  std::snprintf(line, sizeof line,
                "  %-15s min %lld, 25%% %lld, median %lld, 75%% %lld, 90%% %lld, 99%% %lld, "
                "max %lld, mean %.1f\n",
                std::string(what).c_str(), s.minimum, s.quartile1, s.median, s.quartile3,
                s.percentile90, s.percentile99, s.maximum, s.mean);
  return line;
}

}  // namespace

long long NearestRank(const std::map<long long, std::uint64_t>& counts, double p) {
  std::uint64_t total = 0;
  for (const auto& [value, count] : counts) total += count;
  if (total == 0) return 0;
  const double rank =
      std::clamp(std::ceil(p * static_cast<double>(total)), 1.0, static_cast<double>(total));
  std::uint64_t seen = 0;
  for (const auto& [value, count] : counts) {
    seen += count;
    if (static_cast<double>(seen) >= rank) return value;
  }
  return counts.rbegin()->first;
}

Spread SpreadOf(const std::map<long long, std::uint64_t>& counts) {
  Spread s;
  if (counts.empty()) return s;
  s.minimum = counts.begin()->first;
  s.quartile1 = NearestRank(counts, 0.25);
  s.median = NearestRank(counts, 0.5);
  s.quartile3 = NearestRank(counts, 0.75);
  s.percentile90 = NearestRank(counts, 0.9);
  s.percentile99 = NearestRank(counts, 0.99);
  s.maximum = counts.rbegin()->first;
  double sum = 0, total = 0;
  for (const auto& [value, count] : counts) {
    sum += static_cast<double>(value) * static_cast<double>(count);
    total += static_cast<double>(count);
  }
  s.mean = sum / total;
  return s;
}

LabSummary Summarize(const LabResults& results, std::string_view unit) {
  LabSummary summary;
  summary.starts = results.finished;
  summary.planned = results.planned;
  summary.complete = results.complete;
  summary.learnt = static_cast<std::size_t>(results.tally.learnt);
  summary.unit = unit;
  summary.units = SpreadOf(results.tally.learntUnits);
  summary.steps = SpreadOf(results.tally.learntSteps);
  for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
    summary.classes[c] = static_cast<std::size_t>(results.tally.classes[c]);
  }
  return summary;
}

std::string SummaryText(const std::string& title, const LabSummary& s) {
  std::string text = title + "\n";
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
    text += SpreadLine(std::string(s.unit) + " to learn", s.units);
    text += SpreadLine("steps to learn", s.steps);
  }
  text += "  not learnt    ";
  for (std::size_t c = 0; c < kFailureClasses.size(); ++c) {
    std::snprintf(line, sizeof line, " %s %zu%s", FailureClassName(kFailureClasses[c]).data(),
                  s.classes[c], c + 1 < kFailureClasses.size() ? "," : "\n");
    text += line;
  }
  return text;
}

std::string SummaryTitle(const std::string& table, const LabPlan& plan) {
  const RuleInfo& rule = Info(plan.start.rule.rule);
  std::string title = table + ", " + std::string(rule.name) + " rule";
  std::string settings;
  if (rule.usesEta) settings = "eta " + NumberText(plan.start.rule.eta);
  if (rule.usesMomentum) {
    settings += (settings.empty() ? "" : ", ") + std::string("momentum ") +
                NumberText(plan.start.rule.momentum);
  }
  if (!settings.empty()) title += " (" + settings + ")";
  title += ": " + std::to_string(plan.starts) + " starts from seed " +
           std::to_string(plan.start.seed) + ", at most " + std::to_string(UnitCap(plan.start)) +
           " " + std::string(rule.unit) + ", range " +
           NumberText(static_cast<double>(plan.start.range));
  if (plan.shard.parts > 1) {
    title += ", shard " + std::to_string(plan.shard.part) + "/" + std::to_string(plan.shard.parts);
  }
  return title;
}

}  // namespace quillmere
