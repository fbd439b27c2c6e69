#include "learning/run_history.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "commands/learnt.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// The shortest text that reads back as the same single-precision number.
std::string singleText(float value) {
  if (!std::isfinite(value)) return RoundTripText(static_cast<double>(value));
  char buffer[32];
  // The float overload matters: widened to double first, 0.1f would be written with many more
  // digits.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// A field as CSV has it: quoted, with its quotes doubled, when it holds a comma or a quote.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

void RunHistory::clear() {
  m_runs = 0;
  m_recent.clear();
  m_buckets.clear();
  m_bucketRuns = 1;
  m_marks.clear();
  m_highest = -INFINITY;
  m_lowest = INFINITY;
  // Run 0 doesn't exist, so 0 here means that no finite error has been seen; highest and lowest
  // both test it.
  m_lowestRun = 0;
}

void RunHistory::addRun(double largest, float mean) {
  ++m_runs;
  m_recent.push_back({largest, mean});
  if (std::isfinite(largest)) {
    m_highest = std::max(m_highest, largest);
    // Strictly less, so a later run that equals the lowest doesn't replace the first to reach it.
    // Both extremes are kept apart from the runs and so outlast folding.
    if (largest < m_lowest) {
      m_lowest = largest;
      m_lowestRun = m_runs;
    }
  }
  if (static_cast<std::int64_t>(m_recent.size()) > kExactRuns) foldOldest();
}

void RunHistory::markProblem(std::string problem) {
  if (!m_marks.empty() && m_marks.back().problem == problem) return;
  const std::int64_t next = m_runs + 1;
  // A second change before any run replaces the first: no run trained on that problem.
  if (!m_marks.empty() && m_marks.back().run == next && m_marks.back().kind == MarkKind::Problem) {
    m_marks.back().problem = problem;
    m_marks.back().label = std::move(problem);
    if (m_marks.size() >= 2 && m_marks[m_marks.size() - 2].problem == m_marks.back().problem) {
      m_marks.pop_back();
    }
    return;
  }
  const bool learnt = m_runs > 0 && IsLearnt(m_recent.back().largest);
  std::string label = problem;
  m_marks.push_back({next, std::move(problem), learnt, MarkKind::Problem, std::move(label)});
}

void RunHistory::markEvent(MarkKind kind, std::string label) {
  const std::int64_t next = m_runs + 1;
  const std::string problem = m_marks.empty() ? std::string() : m_marks.back().problem;
  // Nothing trained between two events: the later one stands for both.
  if (!m_marks.empty() && m_marks.back().run == next && m_marks.back().kind != MarkKind::Problem) {
    m_marks.back().kind = kind;
    m_marks.back().label = std::move(label);
    return;
  }
  const bool learnt = m_runs > 0 && IsLearnt(m_recent.back().largest);
  m_marks.push_back({next, problem, learnt, kind, std::move(label)});
}

int RunHistory::problemsLearnt() const {
  int learnt = 0;
  for (std::size_t i = 1; i < m_marks.size(); ++i) {
    learnt += m_marks[i].kind == MarkKind::Problem && m_marks[i].afterLearnt ? 1 : 0;
  }
  return learnt;
}

std::optional<double> RunHistory::highest() const {
  if (m_lowestRun == 0) return std::nullopt;
  return m_highest;
}

std::optional<std::pair<std::int64_t, double>> RunHistory::lowest() const {
  if (m_lowestRun == 0) return std::nullopt;
  return std::pair{m_lowestRun, m_lowest};
}

int RunHistory::problemsChanged() const {
  const auto problems = std::count_if(m_marks.begin(), m_marks.end(), [](const ProblemMark& m) {
    return m.kind == MarkKind::Problem;
  });
  return problems == 0 ? 0 : static_cast<int>(problems) - 1;
}

std::optional<RunPoint> RunHistory::at(std::int64_t run) const {
  if (run < firstExactRun() || run > m_runs) return std::nullopt;
  return m_recent[static_cast<std::size_t>(run - firstExactRun())];
}

void RunHistory::foldOldest() {
  const RunPoint oldest = m_recent.front();
  m_recent.pop_front();
  const bool finite = std::isfinite(oldest.largest);
  // A new bucket is due. Merging waits until the last bucket is full, so with an even kMaxBuckets
  // the merged ones are full too.
  if (m_buckets.empty() || m_buckets.back().count == m_bucketRuns) {
    if (m_buckets.size() == kMaxBuckets) mergeBuckets();
  }
  // Tested afresh because merging doubles m_bucketRuns and changes the last bucket's count.
  if (m_buckets.empty() || m_buckets.back().count == m_bucketRuns) {
    // A non-finite run starts the limits inverted, so that the first finite error sets both.
    m_buckets.push_back(
        {finite ? oldest.largest : INFINITY, finite ? oldest.largest : -INFINITY, 0.0, 0, true});
  }
  Bucket& b = m_buckets.back();
  if (finite) {
    b.lowest = std::min(b.lowest, oldest.largest);
    b.highest = std::max(b.highest, oldest.largest);
  } else {
    b.finite = false;
  }
  b.meanSum += oldest.mean;
  ++b.count;
}

// Neighbours merge pairwise: every full bucket then covers twice as many runs.
void RunHistory::mergeBuckets() {
  std::size_t out = 0;
  for (std::size_t in = 0; in < m_buckets.size(); in += 2) {
    // A copy, since the result is written into the same vector; out never passes in, so no unread
    // bucket is overwritten.
    Bucket merged = m_buckets[in];
    if (in + 1 < m_buckets.size()) {
      const Bucket& next = m_buckets[in + 1];
      merged.lowest = std::min(merged.lowest, next.lowest);
      merged.highest = std::max(merged.highest, next.highest);
      merged.meanSum += next.meanSum;
      merged.count += next.count;
      merged.finite = merged.finite && next.finite;
    }
    m_buckets[out++] = merged;
  }
  m_buckets.resize(out);
  m_bucketRuns *= 2;
}

std::vector<RunSpan> RunHistory::spans(std::int64_t first, std::int64_t last, int columns) const {
  std::vector<RunSpan> result;
  first = std::max<std::int64_t>(first, 1);
  last = std::min(last, m_runs);
  if (columns <= 0 || first > last) return result;
  const std::int64_t count = last - first + 1;
  // Rounded up so that the spans never outnumber the columns: 10 runs in 4 columns give length 3
  // and spans of 3, 3, 3 and 1.
  const std::int64_t length = (count + columns - 1) / columns;
  const std::int64_t exactFrom = firstExactRun();
  result.reserve(static_cast<std::size_t>((count + length - 1) / length));

  for (std::int64_t a = first; a <= last; a += length) {
    const std::int64_t b = std::min(last, a + length - 1);
    RunSpan span{a, b, INFINITY, -INFINITY, 0, true};
    double meanSum = 0;
    std::int64_t meanCount = 0;
    auto take = [&](double lowest, double highest, bool finite) {
      if (!finite) span.finite = false;
      // False for NaN and for the inverted limits of a bucket without a finite error, so neither
      // disturbs the span's limits.
      if (lowest <= highest) {
        span.lowest = std::min(span.lowest, lowest);
        span.highest = std::max(span.highest, highest);
      }
    };
    // The folded part: every bucket that overlaps the span counts whole.
    if (a < exactFrom) {
      const std::int64_t upTo = std::min(b, exactFrom - 1);
      // Runs count from 1, buckets from 0. With 4 runs per bucket, runs 6 to 9 touch buckets 1 and
      // 2, which hold runs 5 to 12; a bucket across a span border counts in both spans.
      const auto firstBucket = static_cast<std::size_t>((a - 1) / m_bucketRuns);
      const auto lastBucket = static_cast<std::size_t>((upTo - 1) / m_bucketRuns);
      for (std::size_t i = firstBucket; i <= lastBucket && i < m_buckets.size(); ++i) {
        const Bucket& k = m_buckets[i];
        take(k.lowest, k.highest, k.finite);
        meanSum += k.meanSum;
        meanCount += k.count;
      }
    }
    // A span that crosses from folded to exact runs takes its remaining runs here, one by one.
    for (std::int64_t run = std::max(a, exactFrom); run <= b; ++run) {
      const RunPoint& p = m_recent[static_cast<std::size_t>(run - exactFrom)];
      const bool finite = std::isfinite(p.largest);
      take(p.largest, p.largest, finite);
      meanSum += p.mean;
      ++meanCount;
    }
    if (!(span.lowest <= span.highest)) span.lowest = span.highest = NAN;
    // Divides by the runs actually taken, which can exceed the span's length where whole buckets
    // were counted.
    span.mean = meanCount > 0 ? meanSum / static_cast<double>(meanCount) : NAN;
    result.push_back(span);
  }
  return result;
}

const std::string& RunHistory::problemOf(std::int64_t run) const {
  static const std::string none;
  // Finds the first mark after the run; the one before it applies. With marks at 1 and 501, run
  // 500 gets the first and run 501 the second. A run before the first mark gets the empty text.
  const auto after =
      std::upper_bound(m_marks.begin(), m_marks.end(), run,
                       [](std::int64_t r, const ProblemMark& m) { return r < m.run; });
  return after == m_marks.begin() ? none : std::prev(after)->problem;
}

// The label of the marks that come right before the run, joined; empty when none does.
std::string RunHistory::markBefore(std::int64_t run) const {
  std::string labels;
  for (const ProblemMark& m : m_marks) {
    if (m.run != run || (m.kind == MarkKind::Problem && &m == &m_marks.front())) continue;
    if (!labels.empty()) labels += "; ";
    labels += m.label;
  }
  return labels;
}

void RunHistory::writeCsv(std::ostream& out) const {
  out << "# Quillmere's record of training runs: a line per run, or per bucket of old runs.\n"
         "# run: the run's number, from 1 (a bucket's first run)\n"
         "# runs: how many runs the line stands for: 1, or the runs of a bucket\n"
         "# largest_error: the largest row error after the run, the number the window showed\n"
         "#   (a bucket's highest)\n"
         "# mean_error: the mean row error after the run (a bucket's mean of the means)\n"
         "# problem: the training table's problem\n"
         "# mark: what came before the run: a new problem, Reset Weights, a report or a lab\n"
         "#   start opened, an undo or a redo; empty when nothing did\n"
         "run,runs,largest_error,mean_error,problem,mark\n";
  auto largestText = [](double largest) {
    return RoundTripText(ReadShownNumber(FormatError(largest)));
  };
  for (std::size_t i = 0; i < m_buckets.size(); ++i) {
    const Bucket& k = m_buckets[i];
    const std::int64_t firstRun = 1 + static_cast<std::int64_t>(i) * m_bucketRuns;
    const double highest = k.finite ? k.highest : NAN;
    out << firstRun << ',' << k.count << ',' << largestText(highest) << ','
        << singleText(static_cast<float>(k.meanSum / static_cast<double>(k.count))) << ','
        << problemOf(firstRun) << ',' << csvField(markBefore(firstRun)) << '\n';
  }
  std::int64_t run = firstExactRun();
  for (const RunPoint& p : m_recent) {
    out << run << ",1," << largestText(p.largest) << ',' << singleText(p.mean) << ','
        << problemOf(run) << ',' << csvField(markBefore(run)) << '\n';
    ++run;
  }
}

std::size_t RunHistory::bytes() const {
  // An estimate: the deque has no capacity to ask, so its elements are counted, and text the
  // marks' strings hold on the heap is left out.
  return m_recent.size() * sizeof(RunPoint) + m_buckets.capacity() * sizeof(Bucket) +
         m_marks.capacity() * sizeof(ProblemMark);
}

}  // namespace quillmere
