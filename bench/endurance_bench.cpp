// Memory and endurance: the window's peak resident memory after start-up and after 100,000
// training runs, and the time per run at the start and at the end of those runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "process_memory.h"
#include "ui/program.h"

namespace {

using quillmere::bench::StatusMegabytes;

void BM_HundredThousandRuns(benchmark::State& state) {
  constexpr int kRuns = 100000;
  constexpr int kSample = 2000;
  for (auto _ : state) {
    quillmere::Program program;
    quillmere::MainForm& form = program.form;
    form.show();
    QCoreApplication::processEvents();
    auto* train = form.findChild<QPushButton*>(QStringLiteral("btnTrain"));
    for (int i = 0; i < 100; ++i) train->click();  // the first runs fill the chart and caches
    const double peakAtStart = StatusMegabytes("VmHWM");
    const double residentAtStart = StatusMegabytes("VmRSS");

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kSample; ++i) train->click();
    const double firstMicros = static_cast<double>(clock.nsecsElapsed()) / 1e3 / kSample;
    for (int i = 0; i < kRuns - 2 * kSample; ++i) train->click();
    clock.restart();
    for (int i = 0; i < kSample; ++i) train->click();
    const double lastMicros = static_cast<double>(clock.nsecsElapsed()) / 1e3 / kSample;

    state.counters["peak_MB_after_start"] = peakAtStart;
    state.counters["peak_MB_after_100k_runs"] = StatusMegabytes("VmHWM");
    state.counters["resident_growth_MB"] = StatusMegabytes("VmRSS") - residentAtStart;
    state.counters["us_per_run_first_2000"] = firstMicros;
    state.counters["us_per_run_last_2000"] = lastMicros;
    state.counters["last_over_first"] = lastMicros / firstMicros;
  }
}
BENCHMARK(BM_HundredThousandRuns)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
