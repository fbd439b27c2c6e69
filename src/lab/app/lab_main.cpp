// quillmere-lab: trains the network from many random starts on every core and measures how
// often, and how fast, a rule learns the table.
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "files/atomic_writer.h"
#include "lab/app/plot_picture.h"
#include "lab/failure_folder.h"
#include "lab/histogram.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/lab_run.h"
#include "lab/summary.h"

namespace {

using namespace quillmere;

std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) {
  g_signal.store(signal);
  g_stop.store(true);
}

// The first Ctrl+C or SIGTERM stops the workers and lets the program write what is done; a
// second one, should writing hang, ends the program as the signal always does. A write the
// signal interrupts is not taken up again, so a stalled reader holds nothing up.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// A standard stream closed when the program starts would let the next file opened take its
// number, and the summary would go into that file: such a stream is held on /dev/null instead,
// and the standard output's being closed is remembered.
bool g_standardOutputClosed = false;

void HoldClosedStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) g_standardOutputClosed = true;
    const int held = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillmere-lab: %s\n", message.c_str());
  return 1;
}

// One table trained by one rule.
struct Job {
  std::string table;  // "XOR", or the report's file name
  LabPlan plan;
  std::string csv, failures;
};

std::vector<Job> MakeJobs(const LabOptions& o, const std::vector<std::string>& tables,
                          const std::vector<std::array<std::string, 12>>& cells) {
  std::vector<Job> jobs;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    for (Rule rule : o.rules) {
      Job job;
      job.table = tables[t];
      job.plan.start.cells = cells[t];
      job.plan.start.seed = o.seed;
      job.plan.start.maxRuns = o.maxRuns;
      job.plan.start.range = o.range;
      job.plan.start.rule = {rule, o.eta, o.momentum};
      job.plan.starts = o.starts;
      job.plan.shard = o.shard;
      job.plan.threads = o.threads;
      std::vector<std::string> names;
      if (tables.size() > 1) names.push_back(tables[t]);
      if (o.rules.size() > 1) names.emplace_back(Info(rule).name);
      job.csv = o.csv.empty() ? "" : JobFileName(o.csv, names);
      job.failures = o.failures.empty() ? "" : JobFileName(o.failures, names);
      jobs.push_back(job);
    }
  }
  return jobs;
}

// The tables to measure: a report's, or the presets'.
std::optional<std::vector<Job>> TablesAndJobs(const LabOptions& o, std::string& problem) {
  std::vector<std::string> tables;
  std::vector<std::array<std::string, 12>> cells;
  if (!o.table.empty()) {
    const TableReading table = ReadTableFromReport(o.table);
    if (!table.cells) {
      problem = table.problem;
      return std::nullopt;
    }
    tables.push_back(std::filesystem::path(o.table).filename().string());
    cells.push_back(*table.cells);
  } else {
    for (Preset preset : o.presets) {
      tables.emplace_back(PresetName(preset));
      cells.push_back(PresetCells(preset));
    }
  }
  return MakeJobs(o, tables, cells);
}

// Everything the jobs will write, looked at before any training: a FIFO, a device or a folder in
// a file's place, or a failure folder holding an earlier run's reports, is refused now.
std::string CheckOutputs(const LabOptions& o, const std::vector<Job>& jobs) {
  for (const Job& job : jobs) {
    if (!job.csv.empty()) {
      const WriteTarget target = FindWriteTarget(job.csv, true);
      if (target.kind == WriteTarget::Kind::Refused) {
        return job.csv + ": cannot be written: " + target.problem;
      }
    }
    if (!job.failures.empty()) {
      if (std::string problem = PrepareFailureFolder(job.failures, o.clearFailures);
          !problem.empty()) {
        return problem;
      }
    }
  }
  if (!o.plot.empty()) {
    const WriteTarget target = FindWriteTarget(o.plot);
    if (target.kind == WriteTarget::Kind::Refused) {
      return o.plot + ": cannot be written: " + target.problem;
    }
  }
  return {};
}

// One job run: its CSV and failure reports written as the starts finish, in start order.
struct JobRun {
  LabResults results;
  std::string problem;  // the first output that could not be written
};

JobRun RunJob(const Job& job, bool terminal) {
  JobRun run;
  std::optional<AtomicWriter> csv;
  if (!job.csv.empty()) {
    csv.emplace(job.csv, true);
    csv->setStop(&g_stop);
    csv->write(CsvHeader(job.plan.start));
  }
  LabControl control;
  control.stop = &g_stop;
  control.each = [&](const StartOutcome& outcome) {
    if (!run.problem.empty()) return;
    if (csv) {
      csv->write(CsvLine(job.plan.start, outcome));
      // A write that a stop signal broke off is the stop's, not a failure of the file.
      if (!csv->ok() && g_signal.load() == 0) {
        run.problem = job.csv + ": cannot be written: " + csv->problem();
      }
    }
    if (!job.failures.empty() && !outcome.learnt) {
      const std::string file = FailureFileName(job.failures, outcome.index);
      const WriteOutcome written =
          WriteFileAtomically(file, StartReport(job.table, job.plan.start, outcome));
      if (!written.written()) run.problem = file + ": cannot be written: " + written.problem;
    }
    if (!run.problem.empty()) g_stop.store(true);
  };
  if (terminal) {
    control.progress = [&job](std::size_t done, std::size_t total) {
      std::fprintf(stderr, "\r%s, %s rule: %zu of %zu starts", job.table.c_str(),
                   std::string(Info(job.plan.start.rule.rule).name).c_str(), done, total);
      std::fflush(stderr);
    };
  }
  run.results = RunLab(job.plan, control);
  if (terminal) std::fputs("\r\x1b[K", stderr);
  if (csv && run.problem.empty()) {
    const WriteOutcome written = csv->finish();
    if (!written.written() && g_signal.load() == 0) {
      run.problem = job.csv + ": cannot be written: " + written.problem;
    }
  }
  return run;
}

bool OneTable(const LabOptions& o) {
  return !o.table.empty() || o.presets.size() == 1;
}

// The histogram of every job: in the rule's own units for one rule, in row updates when rules
// are compared, the rules of a table side by side.
void WritePlot(const LabOptions& o, const std::vector<HistogramPanel>& panels,
               std::string& problem) {
  // One row per table with every rule in it; a single table's rules four to a row.
  const std::size_t columns = o.rules.size() == 1 ? panels.size()
                              : OneTable(o)       ? std::min<std::size_t>(4, o.rules.size())
                                                  : o.rules.size();
  const PlotScene scene = HistogramScene(panels, columns);
  std::string bytes;
  if (o.plot.ends_with(".svg")) {
    bytes = SceneSvg(scene);
  } else {
    // Painting text needs the fonts of a GUI application; the offscreen platform needs no
    // display.
    int guiArgc = 3;
    char program[] = "quillmere-lab", option[] = "-platform", platform[] = "offscreen";
    char* guiArgv[] = {program, option, platform, nullptr};
    QGuiApplication app(guiArgc, guiArgv);
    bytes = PlotPng(scene);
  }
  const WriteOutcome written = WriteFileAtomically(o.plot, bytes);
  if (!written.written()) problem = o.plot + ": cannot be written: " + written.problem;
}

HistogramPanel PanelOf(const LabOptions& o, const Job& job, const LabResults& results) {
  const RuleInfo& rule = Info(job.plan.start.rule.rule);
  std::string title =
      job.table + ": " + std::to_string(o.starts) + " starts, seed " + std::to_string(o.seed);
  if (o.rules.size() > 1) {
    title = job.table + ", " + std::string(rule.name);
    return {title, MakeHistogram(results.tally.learntSteps, results.tally.unlearnt,
                                 o.maxRuns * kStepsPerRun, "steps to learn")};
  }
  title += ", cap " + std::to_string(UnitCap(job.plan.start));
  return {title, MakeHistogram(results.tally.learntUnits, results.tally.unlearnt,
                               UnitCap(job.plan.start), std::string(rule.unit) + " to learn")};
}

// Prints the summaries; a standard output that takes them not, or not whole, is a failure.
int PrintSummaries(const std::string& summaries) {
  if (g_standardOutputClosed)
    return Fail("the summary cannot be written: standard output is closed");
  std::fputs(summaries.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return Fail(std::string("the summary cannot be written: ") + std::strerror(errno));
  }
  return 0;
}

int RunLabProgram(const LabOptions& o) {
  std::string problem;
  const std::optional<std::vector<Job>> jobs = TablesAndJobs(o, problem);
  if (!jobs) return Fail(problem);
  if (problem = CheckOutputs(o, *jobs); !problem.empty()) return Fail(problem);
  if (g_standardOutputClosed && (o.csv == "-" || o.csv == "/dev/stdout" || o.csv == "/dev/fd/1"))
    return Fail("-: cannot be written: standard output is closed");

  CatchStopSignals();
  const bool terminal = isatty(STDERR_FILENO) == 1;
  std::vector<HistogramPanel> panels;
  std::string summaries;
  bool complete = true;
  for (const Job& job : *jobs) {
    JobRun run = RunJob(job, terminal);
    if (!run.problem.empty()) return Fail(run.problem);
    summaries += SummaryText(SummaryTitle(job.table, job.plan),
                             Summarize(run.results, Info(job.plan.start.rule.rule).unit));
    complete = complete && run.results.complete;
    panels.push_back(PanelOf(o, job, run.results));
    if (!run.results.complete) break;
  }
  if (!o.plot.empty()) {
    WritePlot(o, panels, problem);
    if (!problem.empty()) return Fail(problem);
  }
  if (const int status = PrintSummaries(summaries); status != 0) return status;
  if (complete) return 0;
  return g_signal.load() == SIGTERM ? 143 : 130;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStreams();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const LabOptionsReading reading = ParseLabOptions(arguments);
  if (!reading.options) {
    std::fprintf(stderr, "quillmere-lab: %s\nTry 'quillmere-lab --help' for the options.\n",
                 reading.error.c_str());
    return 2;
  }
  const LabOptions& o = *reading.options;
  int status = 0;
  if (o.help || o.version) {
    if (g_standardOutputClosed) return Fail("standard output is closed");
    std::fputs(o.help ? LabUsage().c_str() : "quillmere-lab " QUILLMERE_VERSION "\n", stdout);
  } else {
    try {
      status = RunLabProgram(o);
    } catch (const std::bad_alloc&) {
      return Fail("there is not enough memory for this run (try fewer starts or threads)");
    }
  }
  // As well-kept tools do at exit: a standard output that did not take everything is a failure.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || std::fclose(stdout) != 0) {
    if (status == 0) return Fail(std::string("standard output: ") + std::strerror(errno));
  }
  return status;
}
