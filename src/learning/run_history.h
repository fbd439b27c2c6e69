#pragma once

// The error curve's numbers: every training run since the program started, the largest row
// error as lblTotError showed it and the mean row error, with a mark wherever the problem
// changed or the network came from elsewhere than the run before (Reset Weights, a restored
// report, a start of the lab, an undo or a redo). The most recent runs are kept one by one; the
// oldest are folded into buckets once the history is long, so that memory stays bounded however
// long the program trains.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quillmere {

// One run as the curve shows it.
struct RunPoint {
  double largest = 0;  // the number lblTotError showed after the run (its text read back)
  float mean = 0;      // MeanError after the run
};

// Runs folded together: what a column of the curve draws for them.
struct RunSpan {
  std::int64_t first = 0, last = 0;  // run numbers, from 1, both included
  double lowest = 0, highest = 0;    // the smallest and largest `largest` of the runs
  double mean = 0;                   // the mean of their mean errors
  bool finite = true;                // false when a run's error was not a finite number
};

// Why the record carries a mark: the problem changed, or the network was set anew or taken back.
enum class MarkKind {
  Problem,         // the table became another problem
  ResetWeights,    // Reset Weights drew new weights
  RestoredReport,  // a pasted or opened report set the network
  LabStart,        // a start of the lab was opened
  Undo,            // an undo took the network back
  Redo,            // a redo brought it forward again
};

// A mark on the record: from this run on the table held `problem`, and for a mark other than a
// problem's, the network before this run came from elsewhere than the run before it.
struct ProblemMark {
  std::int64_t run = 0;      // the first run after the mark
  std::string problem;       // "AND", "OR", "XOR", "NXOR" or "your own table"
  bool afterLearnt = false;  // the run before it had learnt its problem (largest error < 0.1)
  MarkKind kind = MarkKind::Problem;
  std::string label;  // what the mark says: the problem, "Reset Weights", "XOR start 201 of seed 1"
};

class RunHistory {
 public:
  // Runs always kept one by one, however long the history: the read-out never thins them.
  static constexpr std::int64_t kExactRuns = 1 << 20;
  // Buckets kept for the older runs; when full, neighbours merge and each covers twice as many.
  static constexpr std::size_t kMaxBuckets = 1 << 16;

  // Forgets every run and mark: the counter starts again at 0.
  void clear();

  // The run that just ended.
  void addRun(double largest, float mean);

  // The problem from the next run on; the same problem twice makes one mark.
  void markProblem(std::string problem);

  // The network was set anew or taken back before the next run: a mark of that kind, saying
  // `label`, keeps the record of the runs before it. Two such marks before a run make the later
  // one; the problem stays the one marked last.
  void markEvent(MarkKind kind, std::string label);

  // The last mark, and the runs since it; nothing before the first mark.
  const ProblemMark* lastMark() const { return m_marks.empty() ? nullptr : &m_marks.back(); }
  std::int64_t runsSinceLastMark() const {
    return m_marks.empty() ? m_runs : m_runs - m_marks.back().run + 1;
  }

  // Runs since the counter's start.
  std::int64_t runs() const { return m_runs; }

  // Run number `run` (from 1) as it was, while it is still kept one by one.
  std::optional<RunPoint> at(std::int64_t run) const;

  // The runs first to last (from 1), folded into at most `columns` spans of equal length for
  // drawing; each span says the lowest, highest and mean of what it holds.
  std::vector<RunSpan> spans(std::int64_t first, std::int64_t last, int columns) const;

  const std::vector<ProblemMark>& marks() const { return m_marks; }

  // The highest finite largest error of any run, and the lowest with the run that reached it
  // (its first); nothing before the first finite error.
  std::optional<double> highest() const;
  std::optional<std::pair<std::int64_t, double>> lowest() const;

  // Changes of the problem since the first (marks of other kinds do not count).
  int problemsChanged() const;

  // Problems left once learnt: changes that came right after a run below 0.1, as continuous
  // training makes them.
  int problemsLearnt() const;

  // The first run kept one by one; older runs live only in buckets.
  std::int64_t firstExactRun() const {
    return m_runs - static_cast<std::int64_t>(m_recent.size()) + 1;
  }

  // The record as CSV: `#` lines that say what each column means, a header, then a line per run
  // "run,runs,largest_error,mean_error,problem,mark": the run's number, 1 (the runs the line
  // stands for), the largest row error as the window showed it (the number its four-decimal
  // text stands for), the mean row error (the shortest text of its single-precision value), the
  // problem, and the label of a mark that comes before the run. Runs folded into buckets are
  // written a line per bucket: its first run, how many runs it holds, its highest error and mean.
  void writeCsv(std::ostream& out) const;

  // Bytes the history holds, for the memory figure.
  std::size_t bytes() const;

 private:
  struct Bucket {
    double lowest, highest;
    double meanSum;
    std::int64_t count;
    bool finite;
  };

  void foldOldest();
  void mergeBuckets();
  const std::string& problemOf(std::int64_t run) const;
  std::string markBefore(std::int64_t run) const;

  std::int64_t m_runs = 0;
  std::deque<RunPoint> m_recent;  // the newest runs, oldest first
  std::vector<Bucket> m_buckets;  // the runs before them, each bucket m_bucketRuns long
  std::int64_t m_bucketRuns = 1;  // runs per full bucket
  std::vector<ProblemMark> m_marks;
  double m_highest = -INFINITY;
  double m_lowest = INFINITY;
  std::int64_t m_lowestRun = 0;
};

}  // namespace quillmere
