// Speed of the lab: one worker's starts against a plain loop over the same Train command on a
// panel of strings, and T workers against one, up to the machine's cores. Every iteration trains
// the same starts (XOR, seed 1, cap 10,000 runs), so the times compare directly. Prints the
// ratios after the table.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands.h"
#include "commands/session.h"
#include "lab/lab_csv.h"
#include "lab/lab_options.h"
#include "lab/lab_run.h"
#include "process_memory.h"
#include "rate_reporter.h"
#include "string_panel.h"
#include "text/number_text.h"

namespace {

using namespace quillmere;

constexpr std::uint64_t kStartsPerWorker = 48;

LabPlan XorPlan(std::uint64_t starts, unsigned threads) {
  LabPlan plan;
  plan.start.cells = PresetCells(Preset::Xor);
  plan.starts = starts;
  plan.threads = threads;
  // Measured at the normal priority: the benchmark measures the work, not the scheduler's share
  // for other programs.
  plan.lowerPriority = false;
  return plan;
}

// The baseline: the same starts, each trained by the Train command in a plain loop on the
// benchmarks' panel of strings until its shown error reads below 0.1 or the cap.
void BM_PlainTrainLoop(benchmark::State& state) {
  const LabPlan plan = XorPlan(kStartsPerWorker, 1);
  long long runs = 0;
  for (auto _ : state) {
    for (std::uint64_t index = 0; index < plan.starts; ++index) {
      const auto start = DrawStart(plan.start, index);
      Session session;
      for (const ParameterInfo& p : kParameters) ValueOf(session.net, p.id) = start[Index(p.id)];
      bench::StringPanel panel;
      for (long long run = 1; run <= plan.start.maxRuns; ++run) {
        TrainCommand(session, panel.sheet(), panel);
        ++runs;
        if (ReadShownNumber(panel.sheet().TotalError()) < kLearntLimit) break;
      }
      benchmark::DoNotOptimize(session.net);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(plan.starts));
  state.counters["runs"] = benchmark::Counter(double(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTrainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The lab on T workers, each with as many starts as the baseline trains. cpu_ms_per_start is the
// CPU time of all workers per start: when it stays as it is for one worker, the workers do not
// slow each other down, and a shortfall of the rate is cores the machine did not give.
void BM_Lab(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  const LabPlan plan = XorPlan(kStartsPerWorker * threads, threads);
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    LabResults results = RunLab(plan);
    benchmark::DoNotOptimize(results);
  }
  const double starts = double(state.iterations()) * double(plan.starts);
  state.SetItemsProcessed(state.iterations() * std::int64_t(plan.starts));
  state.counters["cpu_ms_per_start"] = 1e3 * (ProcessCpuSeconds() - cpuBefore) / starts;
}

// The process's resident memory now, in bytes.
double ResidentBytes() { return bench::StatusMegabytes("VmRSS") * 1024 * 1024; }

// What a run of many starts keeps: every start trained one run (so that the starts are many and
// quick) and handed on as a CSV line, as quillmere-lab writes them. The memory the run adds at its
// peak, sampled at each progress report and at the end, must not grow with the starts: a bound
// of 64 MB for any number of them, which the benchmark checks.
void BM_LabMemory(benchmark::State& state) {
  constexpr double kBoundBytes = 64.0 * 1024 * 1024;
  LabPlan plan = XorPlan(static_cast<std::uint64_t>(state.range(0)), 0);
  plan.start.maxRuns = 1;
  double added = 0;
  for (auto _ : state) {
    const double before = ResidentBytes();
    double peak = before;
    std::size_t bytes = 0;
    LabControl control;
    control.each = [&](const StartOutcome& outcome) {
      bytes += CsvLine(plan.start, outcome).size();
    };
    control.progress = [&](std::size_t, std::size_t) { peak = std::max(peak, ResidentBytes()); };
    LabResults results = RunLab(plan, control);
    peak = std::max(peak, ResidentBytes());
    benchmark::DoNotOptimize(results);
    benchmark::DoNotOptimize(bytes);
    added = std::max(added, peak - before);
  }
  state.counters["added_MB"] = added / (1024 * 1024);
  state.counters["bytes_per_start"] = added / double(plan.starts);
  if (added > kBoundBytes) state.SkipWithError("the run's memory grew beyond 64 MB");
}
BENCHMARK(BM_LabMemory)
    ->Arg(20'000)
    ->Arg(2'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// 1, 2, 4, ... up to the cores the process may run on, and that count itself.
void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(AvailableCores());
  for (int t = 1; t < cores; t *= 2) b->Arg(t);
  b->Arg(cores);
}
BENCHMARK(BM_Lab)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double plain = reporter.rate("BM_PlainTrainLoop/real_time");
  const double one = reporter.rate("BM_Lab/1/real_time");
  if (plain > 0 && one > 0) {
    std::printf("one worker / plain loop: %.3f (%.1f / %.1f starts/s, target >= 0.90)\n",
                one / plain, one, plain);
  }
  for (const auto& [name, rate] : reporter.rates()) {
    unsigned threads = 0;
    if (one <= 0 || std::sscanf(name.c_str(), "BM_Lab/%u/", &threads) != 1 || threads < 2) {
      continue;
    }
    std::printf("%2u workers / one: %.2f (%.1f starts/s, target >= %.2f)\n", threads, rate / one,
                rate, 0.8 * threads);
  }
  return 0;
}
