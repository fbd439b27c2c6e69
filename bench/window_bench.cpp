// The program with its real window: one training run, continuous training beside the bare
// 1 ms timer, and "Train 400 times". Runs under any Qt platform (offscreen, or xcb in Xvfb).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "ui/main_form.h"
#include "ui/periodic_timer.h"

namespace {

using quillmere::MainForm;

QPushButton* button(MainForm& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Lets the window settle: shown, exposed and painted once.
void settle(MainForm& form) {
  form.show();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One training run as the user meets it: the weights are reset every 200 runs (outside the
// timing), so most runs change every number on show, as while a table is being learnt.
void BM_TrainRun(benchmark::State& state) {
  MainForm form;
  settle(form);
  QPushButton* train = button(form, "btnTrain");
  QPushButton* reset = button(form, "btnReset");
  long long runs = 0;
  for (auto _ : state) {
    if (++runs % 200 == 0) {
      state.PauseTiming();
      reset->click();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    train->click();
  }
}
BENCHMARK(BM_TrainRun)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Train400Times(benchmark::State& state) {
  MainForm form;
  settle(form);
  QPushButton* batch = button(form, "Command1");
  for (auto _ : state) batch->click();
}
BENCHMARK(BM_Train400Times)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Ticks of a bare 1 ms timer per second, then continuous training's runs per second, over the
// same span each, in the same process.
void BM_ContinuousVersusBareTimer(benchmark::State& state) {
  constexpr int kSpanMs = 1000;
  MainForm form;
  settle(form);
  for (auto _ : state) {
    long long ticks = 0;
    quillmere::PeriodicTimer bare;  // the same kind of timer as tmrContinuous, doing nothing
    bare.setInterval(1);
    QObject::connect(&bare, &quillmere::PeriodicTimer::timeout, &form, [&ticks] { ++ticks; });
    QElapsedTimer clock;
    bare.start();
    clock.start();
    while (clock.elapsed() < kSpanMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bare.stop();
    const double tickRate = ticks * 1000.0 / static_cast<double>(clock.elapsed());

    const long long runsBefore = form.session().runsCompleted;
    QPushButton* continuous = button(form, "continuous");
    continuous->click();
    clock.restart();
    while (clock.elapsed() < kSpanMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    continuous->click();
    const double runRate = static_cast<double>(form.session().runsCompleted - runsBefore) * 1000.0 /
                           static_cast<double>(clock.elapsed());

    state.counters["timer_ticks_per_s"] = tickRate;
    state.counters["continuous_runs_per_s"] = runRate;
    state.counters["ratio"] = runRate / tickRate;
  }
}
BENCHMARK(BM_ContinuousVersusBareTimer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
