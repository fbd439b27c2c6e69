// quillmere-lab: trains the network from many random starts on every core and measures how
// often, and how fast, the Train command learns the table.
#include <unistd.h>

#include <QGuiApplication>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "lab/histogram.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/lab_run.h"
#include "lab/summary.h"
#include "lab/app/plot_picture.h"

namespace {

using namespace quillmere;

std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  g_stop.store(true);
}

// The first Ctrl+C stops the workers and lets the program write what is done; a second one,
// should writing hang, ends the program as Ctrl+C always does.
void CatchInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Writes the text to a temporary file beside the file `path` names (through a symbolic link, the
// file it points to) and renames it over that file, so a failed write leaves what was there.
// Something that is not a regular file (/dev/stdout, a pipe) is written as it is.
bool WriteFile(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!error && fs::exists(status) && !fs::is_regular_file(status)) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.flush();
    return static_cast<bool>(file);
  }
  fs::path target = path;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::weakly_canonical(target, error);
    if (error) return false;
  }
  const fs::path temporary = target.string() + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return !error;
}

// One table to measure: a preset's or a report's.
struct Job {
  std::string name;  // "XOR", or the report's file name
  std::array<std::string, 12> cells;
  std::string csv, failures, plot;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "quillmere-lab: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const LabOptionsReading reading = ParseLabOptions(arguments);
  if (!reading.options) {
    std::fprintf(stderr, "quillmere-lab: %s\nTry 'quillmere-lab --help' for the options.\n",
                 reading.error.c_str());
    return 2;
  }
  const LabOptions& o = *reading.options;
  if (o.help) {
    std::fputs(LabUsage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::puts("quillmere-lab " QUILLMERE_VERSION);
    return 0;
  }

  std::vector<Job> jobs;
  if (!o.table.empty()) {
    const TableReading table = ReadTableFromReport(o.table);
    if (!table.cells) return Fail(table.problem);
    jobs.push_back({std::filesystem::path(o.table).filename().string(), *table.cells, o.csv,
                    o.failures, o.plot});
  } else {
    for (Preset preset : o.presets) {
      const bool several = o.presets.size() > 1;
      auto named = [&](const std::string& path) {
        return several && !path.empty() ? PresetFileName(path, preset) : path;
      };
      jobs.push_back({std::string(PresetName(preset)), PresetCells(preset), named(o.csv),
                      named(o.failures), several ? std::string() : o.plot});
    }
  }

  CatchInterrupt();
  const bool terminal = isatty(STDERR_FILENO) == 1;
  std::vector<HistogramPanel> panels;
  std::string summaries;
  bool complete = true;
  for (const Job& job : jobs) {
    LabPlan plan;
    plan.start.cells = job.cells;
    plan.start.seed = o.seed;
    plan.start.maxRuns = o.maxRuns;
    plan.start.range = o.range;
    plan.starts = o.starts;
    plan.shard = o.shard;
    plan.threads = o.threads;
    LabControl control;
    control.stop = &g_stop;
    if (terminal) {
      control.progress = [&job](std::size_t done, std::size_t total) {
        std::fprintf(stderr, "\r%s: %zu of %zu starts", job.name.c_str(), done, total);
        std::fflush(stderr);
      };
    }
    const LabResults results = RunLab(plan, control);
    if (terminal) std::fputs("\r\x1b[K", stderr);

    char rangeText[32];
    std::snprintf(rangeText, sizeof rangeText, "%g", static_cast<double>(o.range));
    std::string title = job.name + ": " + std::to_string(o.starts) + " starts from seed " +
                        std::to_string(o.seed) + ", at most " + std::to_string(o.maxRuns) +
                        " runs, range " + rangeText;
    if (o.shard.parts > 1) {
      title += ", shard " + std::to_string(o.shard.part) + "/" + std::to_string(o.shard.parts);
    }
    summaries += SummaryText(title, Summarize(results));
    complete = complete && results.complete;

    if (!job.csv.empty()) {
      std::string csv = CsvHeader();
      for (const StartResult& start : results.starts) csv += CsvLine(start);
      if (!WriteFile(job.csv, csv)) return Fail(job.csv + ": cannot be written");
    }
    if (!job.failures.empty()) {
      std::error_code error;
      std::filesystem::create_directories(job.failures, error);
      if (error) return Fail(job.failures + ": cannot be made: " + error.message());
      for (const StartResult& start : results.starts) {
        if (start.learnt) continue;
        const std::string file = (std::filesystem::path(job.failures) /
                                  ("start-" + std::to_string(start.index) + ".txt"))
                                     .string();
        if (!WriteFile(file, StartReport(plan.start, start))) {
          return Fail(file + ": cannot be written");
        }
      }
    }
    panels.push_back({job.name + ": " + std::to_string(o.starts) + " starts, seed " +
                          std::to_string(o.seed) + ", cap " + std::to_string(o.maxRuns),
                      MakeHistogram(results, o.maxRuns)});
    if (!results.complete) break;
  }

  if (!o.plot.empty()) {
    const PlotScene scene = HistogramScene(panels);
    bool written = false;
    if (o.plot.ends_with(".svg")) {
      written = WriteFile(o.plot, SceneSvg(scene));
    } else {
      // Painting text needs the fonts of a GUI application; the offscreen platform needs no
      // display.
      int guiArgc = 3;
      char program[] = "quillmere-lab", option[] = "-platform", platform[] = "offscreen";
      char* guiArgv[] = {program, option, platform, nullptr};
      QGuiApplication app(guiArgc, guiArgv);
      written = WritePlotPng(scene, o.plot);
    }
    if (!written) return Fail(o.plot + ": cannot be written");
  }

  std::fputs(summaries.c_str(), stdout);
  std::fflush(stdout);
  return complete ? 0 : 130;
}
