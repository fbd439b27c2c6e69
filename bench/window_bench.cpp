// The program with its real window: one training run, a run during a batch beside the same run
// without a window, continuous training beside the bare 1 ms timer with the CPU shares of the
// program and of the X server, and "Train 400 times". Runs under any Qt platform (offscreen, or
// xcb in Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "string_panel.h"
#include "ui/desktop/periodic_timer.h"
#include "ui/main_window/main_form.h"

namespace {

using quillmere::MainForm;
using Clock = std::chrono::steady_clock;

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

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A run during a batch: "Train 400 times" from fresh weights, timed per run, beside 400 runs of
// the Train command through a panel of strings from the same weights, batch by batch.
void BM_RunDuringBatch(benchmark::State& state) {
  constexpr int kRuns = 400;
  MainForm form;
  settle(form);
  QPushButton* batch = button(form, "Command1");
  QPushButton* reset = button(form, "btnReset");
  double windowSeconds = 0;
  double headlessSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    reset->click();
    settle(form);
    quillmere::Session session;
    session.net = form.session().net;
    quillmere::bench::StringPanel panel;
    state.ResumeTiming();
    const Clock::time_point windowStart = Clock::now();
    batch->click();
    windowSeconds += secondsSince(windowStart);

    const Clock::time_point headlessStart = Clock::now();
    for (int run = 0; run < kRuns; ++run) quillmere::TrainCommand(session, panel.sheet, panel);
    headlessSeconds += secondsSince(headlessStart);
    benchmark::DoNotOptimize(session.LearnRate);
  }
  const double batches = static_cast<double>(state.iterations());
  state.counters["window_us"] = windowSeconds / batches / kRuns * 1e6;
  state.counters["headless_us"] = headlessSeconds / batches / kRuns * 1e6;
  state.counters["ratio"] = windowSeconds / headlessSeconds;
}
BENCHMARK(BM_RunDuringBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// CPU time (user and system) of a process so far, in seconds, from /proc.
std::optional<double> cpuSeconds(const std::string& pid) {
  if (pid.empty()) return std::nullopt;
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The X server the program talks to: QUILLMERE_X_SERVER_PID, or an X server process whose
// arguments name this display (as xvfb-run starts it).
std::string xServerPid() {
  if (const char* pid = std::getenv("QUILLMERE_X_SERVER_PID")) return pid;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  const std::string wanted = std::string(display).substr(0, std::string(display).find('.'));
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string program;
    if (!std::getline(cmdline, program, '\0')) continue;
    const std::string name = std::filesystem::path(program).filename();
    if (name != "Xvfb" && name != "Xorg" && name != "X") continue;
    for (std::string arg; std::getline(cmdline, arg, '\0');) {
      if (arg == wanted) return entry.path().filename();
    }
  }
  return {};
}

// Ticks of a bare 1 ms timer per second over 2 s, then continuous training's runs per second over
// 5 s, in the same process; meanwhile the CPU time of the program and of the X server over the
// wall time.
void BM_ContinuousVersusBareTimer(benchmark::State& state) {
  constexpr int kSpanMs = 2000;
  constexpr int kContinuousMs = 5000;
  MainForm form;
  settle(form);
  const std::string self = std::to_string(getpid());
  const std::string server = xServerPid();
  double programShare = 0;
  double serverShare = 0;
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
    const std::optional<double> programBefore = cpuSeconds(self);
    const std::optional<double> serverBefore = cpuSeconds(server);
    continuous->click();
    clock.restart();
    while (clock.elapsed() < kContinuousMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    continuous->click();
    const double wall = static_cast<double>(clock.elapsed()) / 1000.0;
    const double runRate = static_cast<double>(form.session().runsCompleted - runsBefore) / wall;
    const std::optional<double> programAfter = cpuSeconds(self);
    const std::optional<double> serverAfter = cpuSeconds(server);
    if (programBefore && programAfter) programShare = (*programAfter - *programBefore) / wall;
    serverShare = serverBefore && serverAfter ? (*serverAfter - *serverBefore) / wall : -1;

    state.counters["timer_ticks_per_s"] = tickRate;
    state.counters["continuous_runs_per_s"] = runRate;
    state.counters["ratio"] = runRate / tickRate;
    state.counters["program_cpu"] = programShare;
    state.counters["x_server_cpu"] = serverShare;  // -1 where no X server was found
  }
}
BENCHMARK(BM_ContinuousVersusBareTimer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
