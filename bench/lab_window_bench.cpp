// The lab window beside the main window: continuous training's runs per second while the lab
// runs a long plan on every core at its lower priority, beside the same with the lab idle, in
// one run; and how long the program takes to close after a Compare of a million starts a table.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <optional>

#include "process_memory.h"
#include "ui/lab/lab_window.h"
#include "ui/program.h"
#include "window_driving.h"

namespace {

using namespace quillmere;

using bench::continuousRate;
using bench::settle;

// Shows the main window, opens the lab window from it and lets both settle.
LabWindow* openLab(MainForm& form) {
  settle(form);
  for (QAction* action : form.actions()) {
    if (action->text() == QStringLiteral("The lab")) action->trigger();
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* lab = qobject_cast<LabWindow*>(widget)) {
      settle(*lab);
      return lab;
    }
  }
  return nullptr;
}

void BM_ContinuousWithTheLabRunningAndIdle(benchmark::State& state) {
  Program program;
  LabWindow* lab = openLab(program.form);
  if (lab == nullptr) {
    state.SkipWithError("no lab window");
    return;
  }
  // XOR, a million starts of at most 10,000 runs: far more than the measurement lasts.
  lab->findChild<QComboBox*>(QStringLiteral("tableChoice"))->setCurrentIndex(3);
  lab->findChild<QSpinBox*>(QStringLiteral("starts"))->setValue(1'000'000);
  for (auto _ : state) {
    const double idleRate = continuousRate(program, 2000);
    lab->run();
    const double runningRate = continuousRate(program, 2000);
    lab->cancel();
    state.counters["idle_runs_per_s"] = idleRate;
    state.counters["lab_running_runs_per_s"] = runningRate;
    state.counters["ratio"] = runningRate / idleRate;
  }
}
BENCHMARK(BM_ContinuousWithTheLabRunningAndIdle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A Compare of the four tables, a million starts each at a cap of 10 runs (most of them not
// learnt, so the kept failures are as many as they can be), then the main window closed: the
// time from the close to the program's end (`close_s`), and the memory the whole took.
void BM_CloseAfterACompareOfAMillionStarts(benchmark::State& state) {
  for (auto _ : state) {
    std::optional<Program> program(std::in_place);
    LabWindow* lab = openLab(program->form);
    if (lab == nullptr) {
      state.SkipWithError("no lab window");
      return;
    }
    lab->findChild<QSpinBox*>(QStringLiteral("starts"))->setValue(1'000'000);
    lab->findChild<QSpinBox*>(QStringLiteral("cap"))->setValue(10);
    QElapsedTimer comparing;
    comparing.start();
    lab->compare();
    while (lab->running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double compareSeconds = double(comparing.elapsed()) / 1000.0;
    QElapsedTimer closing;
    closing.start();
    program->form.close();
    QCoreApplication::processEvents();
    program.reset();
    state.counters["close_s"] = double(closing.nsecsElapsed()) / 1e9;
    state.counters["compare_s"] = compareSeconds;
    state.counters["peak_rss_mb"] = bench::StatusMegabytes("VmHWM");
  }
}
BENCHMARK(BM_CloseAfterACompareOfAMillionStarts)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
