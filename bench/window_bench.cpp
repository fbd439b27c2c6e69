// The program with its real window: one training run, a run during a batch beside the same run
// without a window, continuous training beside a bare 1 ms timer (idle and on a busy machine)
// with the ticks lost and the CPU shares of the program and of the X server, the event loop's own
// cost of a tick, what a frame of continuous training repaints, and "Train 400 times". Runs under
// any Qt platform (offscreen, or xcb in Xvfb).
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

#include "fixtures/painted_region.h"
#include "pace_probes.h"
#include "string_panel.h"
#include "ui/desktop/periodic_timer.h"
#include "ui/program.h"

namespace {

using quillmere::MainForm;
using quillmere::Program;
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
  Program program;
  MainForm& form = program.form;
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
  Program program;
  MainForm& form = program.form;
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
  Program program;
  MainForm& form = program.form;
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
    session.net = form.document().session().net;
    quillmere::bench::StringPanel panel;
    state.ResumeTiming();
    const Clock::time_point windowStart = Clock::now();
    batch->click();
    windowSeconds += secondsSince(windowStart);

    const Clock::time_point headlessStart = Clock::now();
    for (int run = 0; run < kRuns; ++run) quillmere::TrainCommand(session, panel.sheet(), panel);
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

// Continuous training over 5 s beside a bare 1 ms timer on a thread of its own, at the same
// time: the runs per second over the bare timer's ticks per second, the ticks each lost (the
// intervals that passed without a run, or without a tick of the bare timer), the window thread's
// CPU time per run, and the CPU time of the program and of the X server over the wall time.
// Argument 1 runs a busy loop on every other core meanwhile (the program's CPU share is then not
// measured, -1).
void BM_ContinuousVersusBareTimer(benchmark::State& state) {
  constexpr int kContinuousMs = 5000;
  const bool busy = state.range(0) != 0;
  Program program;
  MainForm& form = program.form;
  settle(form);
  const std::string self = std::to_string(getpid());
  const std::string server = xServerPid();
  QPushButton* continuous = button(form, "continuous");
  for (auto _ : state) {
    const quillmere::bench::BusyCores loops(busy);
    quillmere::bench::BareTimerThread bare;
    const long long runsBefore = program.counted.runs;
    const std::optional<double> programBefore = cpuSeconds(self);
    const std::optional<double> serverBefore = cpuSeconds(server);
    const double threadBefore = quillmere::bench::ThreadCpuSeconds();
    bare.start();
    continuous->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kContinuousMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    continuous->click();
    bare.stop();
    const double wall = double(clock.elapsed()) / 1000.0;
    const double threadSeconds = quillmere::bench::ThreadCpuSeconds() - threadBefore;
    const auto runs = double(program.counted.runs - runsBefore);
    const std::optional<double> programAfter = cpuSeconds(self);
    const std::optional<double> serverAfter = cpuSeconds(server);

    const double tickRate = double(bare.ticks()) / wall;
    state.counters["timer_ticks_per_s"] = tickRate;
    state.counters["continuous_runs_per_s"] = runs / wall;
    state.counters["ratio"] = runs / wall / tickRate;
    // One run is due per millisecond of the span.
    state.counters["lost_ticks_per_s"] = (wall * 1000.0 - runs) / wall;
    state.counters["bare_lost_ticks_per_s"] = double(bare.intervals() - bare.ticks()) / wall;
    state.counters["window_thread_us_per_run"] = threadSeconds / runs * 1e6;
    // The bare timer's thread does nothing but wake: what a tick costs before any work.
    state.counters["bare_thread_us_per_tick"] = bare.cpuSeconds() / double(bare.ticks()) * 1e6;
    state.counters["program_cpu"] =
        !busy && programBefore && programAfter ? (*programAfter - *programBefore) / wall : -1;
    // -1 where no X server was found
    state.counters["x_server_cpu"] =
        serverBefore && serverAfter ? (*serverAfter - *serverBefore) / wall : -1;
    state.counters["busy_threads"] = loops.threads();
  }
}
BENCHMARK(BM_ContinuousVersusBareTimer)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The floor under continuous training's cost per run: the same window open and shown, and the
// same 1 ms timer in the same event loop, whose ticks do nothing (argument 0) or only what a run's
// yield does, handle the events waiting (argument 1). The window thread's CPU time per tick is
// what waking for a tick costs before any training, showing or painting.
void BM_EventLoopFloor(benchmark::State& state) {
  constexpr int kSpanMs = 5000;
  const bool yields = state.range(0) != 0;
  Program program;
  MainForm& form = program.form;
  settle(form);
  quillmere::PeriodicTimer timer;
  timer.setInterval(1);
  long long ticks = 0;
  QObject::connect(&timer, &quillmere::PeriodicTimer::timeout, &form, [&] {
    ++ticks;
    if (yields) QCoreApplication::processEvents(QEventLoop::AllEvents);
  });
  for (auto _ : state) {
    ticks = 0;
    const double threadBefore = quillmere::bench::ThreadCpuSeconds();
    timer.start();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSpanMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer.stop();
    const double threadSeconds = quillmere::bench::ThreadCpuSeconds() - threadBefore;
    state.counters["ticks_per_s"] = double(ticks) * 1000.0 / double(clock.elapsed());
    state.counters["window_thread_us_per_tick"] = threadSeconds / double(ticks) * 1e6;
  }
}
BENCHMARK(BM_EventLoopFloor)
    ->ArgName("yield")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// What a frame of continuous training repaints: the frames per second and the area of each
// frame's region (the paint events' regions of the window and its controls, united), against the
// whole window's.
void BM_ContinuousFrameRegion(benchmark::State& state) {
  constexpr int kSpanMs = 2000;
  Program program;
  MainForm& form = program.form;
  settle(form);
  QPushButton* continuous = button(form, "continuous");
  for (auto _ : state) {
    continuous->click();
    settle(form);  // past the first frames, of the button's new caption
    quillmere::fixtures::PaintedRegion painted(form);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSpanMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    continuous->click();
    painted.endFrame();
    long long area = 0;
    for (const QRegion& frame : painted.frames()) area += quillmere::fixtures::RegionArea(frame);
    const auto frames = double(painted.frames().size());
    const double windowArea = double(form.width()) * form.height();
    state.counters["frames_per_s"] = frames * 1000.0 / kSpanMs;
    state.counters["frame_px"] = frames > 0 ? double(area) / frames : 0;
    state.counters["window_px"] = windowArea;
    state.counters["frame_share"] = frames > 0 ? double(area) / frames / windowArea : 0;
  }
}
BENCHMARK(BM_ContinuousFrameRegion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
