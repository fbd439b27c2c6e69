// The decision-surface window: one full refresh of its three maps at their default size, and
// continuous training with the window open beside the same with it closed, in one run, and with
// it and the learning window both open beside both closed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <optional>
#include <vector>

#include "commands/commands.h"
#include "drawing/surface_colors.h"
#include "pace_probes.h"
#include "ui/desktop/image_saver.h"
#include "ui/learning/learning_window.h"
#include "ui/program.h"
#include "ui/surface/surface_map_view.h"
#include "ui/surface/surface_renderer.h"
#include "ui/surface/surface_window.h"
#include "window_driving.h"

namespace {

using namespace quillmere;

using bench::continuousSpan;
using bench::ContinuousSpan;
using bench::settle;

// What the window draws after the program's start: its weights and the XOR table.
SurfaceJob defaultJob() {
  Program program;
  MainForm& form = program.form;
  SurfaceWindow window(form.document());
  settle(window);
  SurfaceJob job;
  job.snapshot.parameters = CopyParameters(form.document().session().net);
  for (int i = 0; i < 12; ++i) job.snapshot.cells[std::size_t(i)] = form.document().sheet().Cell(i);
  job.ratio = window.devicePixelRatioF();
  for (NodeId node : {NodeId::Hidden1, NodeId::Hidden2, NodeId::Output}) {
    job.sides[std::size_t(node)] = window.map(node)->deviceSide();
  }
  return job;
}

// The three maps at `scale` times their default size in device pixels.
SurfaceJob scaled(SurfaceJob job, int scale) {
  for (int& side : job.sides) side *= scale;
  job.ratio *= scale;
  return job;
}

// The scalar floor: the values and colours of the same pixels by a plain loop, the forward
// pass with the C library's exponential at every pixel (three per pixel of the output map).
void scalarFloor(const SurfaceJob& job, std::vector<double>& values, std::vector<QRgb>& colors) {
  const SurfaceParameters& p = job.snapshot.parameters;
  const NodeWeights h1 = WeightsOf(p, NodeId::Hidden1);
  const NodeWeights h2 = WeightsOf(p, NodeId::Hidden2);
  const NodeWeights on = WeightsOf(p, NodeId::Output);
  const auto sigmoid = [](double v) { return 1.0 / (1.0 + std::exp(-v)); };
  for (NodeId node : {NodeId::Hidden1, NodeId::Hidden2, NodeId::Output}) {
    const int side = job.sides[std::size_t(node)];
    values.resize(std::size_t(side));
    colors.resize(std::size_t(side));
    for (int r = 0; r < side; ++r) {
      const double x2 = RowInput2(r, side);
      for (int c = 0; c < side; ++c) {
        const double x1 = ColumnInput1(c, side);
        double v = 0;
        if (node == NodeId::Output) {
          const double a1 = sigmoid(h1.bias + h1.weight1 * x1 + h1.weight2 * x2);
          const double a2 = sigmoid(h2.bias + h2.weight1 * x1 + h2.weight2 * x2);
          v = sigmoid(on.bias + on.weight1 * a1 + on.weight2 * a2);
        } else {
          const NodeWeights& n = node == NodeId::Hidden1 ? h1 : h2;
          v = sigmoid(n.bias + n.weight1 * x1 + n.weight2 * x2);
        }
        values[std::size_t(c)] = v;
      }
      SurfaceColors(values.data(), values.size(), colors.data());
      benchmark::DoNotOptimize(colors.data());
    }
  }
}

// The weights after learning XOR (three batches of 400 runs), where the output's 0.5 line is
// longest.
SurfaceJob xorJob(SurfaceJob job) {
  Program program;
  MainForm& form = program.form;
  for (int batch = 0; batch < 3; ++batch) {
    form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  }
  job.snapshot.parameters = CopyParameters(form.document().session().net);
  return job;
}

// One refresh as the renderer's thread draws it for one change (the weights move a little every
// time, as in training): the three maps' values, colours, lines and points, into the images it
// is handed back; beside the scalar floor over the same pixels, alternating, in one run.
void refreshAgainstFloor(benchmark::State& state, SurfaceJob job) {
  SurfaceScratch scratch;
  std::vector<double> values;
  std::vector<QRgb> colors;
  constexpr int kRounds = 20;
  double refreshSeconds = 0;
  double floorSeconds = 0;
  long long rounds = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kRounds; ++i) {
      job.snapshot.parameters[0] += 1e-9;
      std::optional<SurfaceImages> images = RenderSurface(job, scratch);
      benchmark::DoNotOptimize(images->maps[0].constBits());
      scratch.images = std::move(images->maps);  // shown, then handed back
    }
    refreshSeconds += double(clock.nsecsElapsed()) * 1e-9;
    clock.restart();
    for (int i = 0; i < kRounds; ++i) {
      job.snapshot.parameters[0] += 1e-9;
      scalarFloor(job, values, colors);
    }
    floorSeconds += double(clock.nsecsElapsed()) * 1e-9;
    rounds += kRounds;
  }
  const double pixels = double(job.sides[0]) * job.sides[0] + double(job.sides[1]) * job.sides[1] +
                        double(job.sides[2]) * job.sides[2];
  state.counters["refresh_ms"] = refreshSeconds * 1e3 / double(rounds);
  state.counters["floor_ms"] = floorSeconds * 1e3 / double(rounds);
  state.counters["ratio"] = refreshSeconds / floorSeconds;
  state.counters["refresh_ns_per_pixel"] = refreshSeconds * 1e9 / double(rounds) / pixels;
  state.counters["floor_ns_per_pixel"] = floorSeconds * 1e9 / double(rounds) / pixels;
  state.counters["output_side"] = job.sides[std::size_t(NodeId::Output)];
  state.counters["hidden_side"] = job.sides[std::size_t(NodeId::Hidden1)];
}

void BM_SurfaceRefresh(benchmark::State& state) {
  refreshAgainstFloor(state, defaultJob());
}
BENCHMARK(BM_SurfaceRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SurfaceRefreshAfterXor(benchmark::State& state) {
  refreshAgainstFloor(state, xorJob(defaultJob()));
}
BENCHMARK(BM_SurfaceRefreshAfterXor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SurfaceRefreshAtScale2(benchmark::State& state) {
  refreshAgainstFloor(state, xorJob(scaled(defaultJob(), 2)));
}
BENCHMARK(BM_SurfaceRefreshAtScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer's thread asked for new maps at scale 2 sixty times a second, as the window asks
// during continuous training: the process's processor time beyond this thread's, over wall time.
void BM_SurfaceWorkerAt60FramesAtScale2(benchmark::State& state) {
  const SurfaceJob base = xorJob(scaled(defaultJob(), 2));
  const auto cpuSeconds = [](int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  };
  double share = 0;
  long long frames = 0;
  for (auto _ : state) {
    SurfaceRenderer renderer;
    long long shown = 0;
    QObject::connect(&renderer, &SurfaceRenderer::rendered, &renderer,
                     [&](const SurfaceImages& images) {
                       ++shown;
                       renderer.recycle(images.maps);
                     });
    SurfaceJob job = base;
    const double before = cpuSeconds(RUSAGE_SELF) - cpuSeconds(RUSAGE_THREAD);
    QElapsedTimer clock;
    clock.start();
    for (int frame = 1; frame <= 120; ++frame) {
      job.snapshot.parameters[0] += 1e-3;
      renderer.request(job);
      while (clock.elapsed() < frame * 1000 / 60) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
      }
    }
    const double worker = cpuSeconds(RUSAGE_SELF) - cpuSeconds(RUSAGE_THREAD) - before;
    share = worker / (double(clock.nsecsElapsed()) * 1e-9);
    frames = shown;
  }
  state.counters["worker_core_share"] = share;
  state.counters["maps_shown"] = double(frames);
}
BENCHMARK(BM_SurfaceWorkerAt60FramesAtScale2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The values of the three maps alone as the pictures take them, row by row, after XOR.
void BM_SurfaceRows(benchmark::State& state) {
  const SurfaceJob job = xorJob(defaultJob());
  MapRows rows;
  std::vector<double> values;
  for (auto _ : state) {
    for (NodeId node : {NodeId::Hidden1, NodeId::Hidden2, NodeId::Output}) {
      const int side = job.sides[std::size_t(node)];
      PrepareMapRows(job.snapshot.parameters, node, side, side, rows);
      values.resize(std::size_t(side));
      for (int r = 0; r < side; ++r) {
        FillMapRow(rows, r, values.data());
        benchmark::DoNotOptimize(values.data());
      }
    }
  }
}
BENCHMARK(BM_SurfaceRows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The values of the three maps alone by the forward pass at every pixel, without the images.
void BM_SurfaceValues(benchmark::State& state) {
  const SurfaceJob job = defaultJob();
  SurfaceMap map;
  for (auto _ : state) {
    for (NodeId node : {NodeId::Hidden1, NodeId::Hidden2, NodeId::Output}) {
      const int side = job.sides[std::size_t(node)];
      ComputeSurfaceMap(job.snapshot.parameters, node, side, side, map);
      benchmark::DoNotOptimize(map.values.data());
    }
  }
}
BENCHMARK(BM_SurfaceValues)->Unit(benchmark::kMillisecond)->UseRealTime();

// Continuous training over one span with other windows closed and then open: the counters both
// benchmarks of open windows report.
void reportOpenAndClosed(benchmark::State& state, const ContinuousSpan& closed,
                         const ContinuousSpan& open, double viewFramesPerSecond,
                         const quillmere::bench::BusyCores& loops) {
  state.counters["closed_runs_per_s"] = closed.runsPerSecond;
  state.counters["open_runs_per_s"] = open.runsPerSecond;
  state.counters["ratio"] = open.runsPerSecond / closed.runsPerSecond;
  state.counters["closed_thread_us_per_run"] = closed.threadUsPerRun;
  state.counters["open_thread_us_per_run"] = open.threadUsPerRun;
  state.counters["view_frames_per_s"] = viewFramesPerSecond;
  state.counters["busy_threads"] = loops.threads();
}

// Continuous training's runs per second with the window closed, then open, over the same span
// each, alternating, in one process, and what each run costs the window's thread (its processor
// time over the runs). Argument 1 runs a busy loop on every other core meanwhile.
void BM_ContinuousWithTheViewOpenAndClosed(benchmark::State& state) {
  constexpr int kSpanMs = 1000;
  const quillmere::bench::BusyCores loops(state.range(0) != 0);
  Program program;
  MainForm& form = program.form;
  settle(form);
  const auto toggleView = [&] {
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  };
  for (auto _ : state) {
    const ContinuousSpan closed = continuousSpan(program, kSpanMs);
    toggleView();
    SurfaceWindow* view = program.app.surfaceWindow();
    const long long framesBefore = view->framesShown();
    const ContinuousSpan open = continuousSpan(program, kSpanMs);
    const long long frames = view->framesShown() - framesBefore;
    toggleView();
    reportOpenAndClosed(state, closed, open, double(frames) * 1000.0 / kSpanMs, loops);
    state.counters["thread_ratio"] = open.threadUsPerRun / closed.threadUsPerRun;
  }
}
BENCHMARK(BM_ContinuousWithTheViewOpenAndClosed)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Continuous training with both views of the network open, the window of what it computes
// (Ctrl+D) and the window of how it learns (Ctrl+L), beside the same with both closed, over the
// same span each, alternating, in one process: the runs per second and the window thread's CPU
// time per run. Argument 1 runs a busy loop on every other core meanwhile.
void BM_ContinuousWithBothViewsOpenAndClosed(benchmark::State& state) {
  constexpr int kSpanMs = 1000;
  const quillmere::bench::BusyCores loops(state.range(0) != 0);
  Program program;
  MainForm& form = program.form;
  settle(form);
  const auto toggleViews = [&] {
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    program.app.toggleLearning();  // as Ctrl+L does
  };
  for (auto _ : state) {
    const ContinuousSpan closed = continuousSpan(program, kSpanMs);
    toggleViews();
    settle(*program.app.surfaceWindow());
    settle(*program.app.learningWindow());
    const long long framesBefore = program.app.surfaceWindow()->framesShown();
    const ContinuousSpan open = continuousSpan(program, kSpanMs);
    const long long frames = program.app.surfaceWindow()->framesShown() - framesBefore;
    toggleViews();
    reportOpenAndClosed(state, closed, open, double(frames) * 1000.0 / kSpanMs, loops);
  }
}
BENCHMARK(BM_ContinuousWithBothViewsOpenAndClosed)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A quiet second, nothing training and nothing typed, with the window open, then closed: the
// window thread's processor time in each, in microseconds per second.
void BM_QuietSecondWithTheViewOpenAndClosed(benchmark::State& state) {
  constexpr int kSpanMs = 1000;
  Program program;
  MainForm& form = program.form;
  settle(form);
  const auto quiet = [] {
    const double cpuBefore = quillmere::bench::ThreadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;  // woken by its own timer only, so that a quiet window may sleep
    QTimer::singleShot(kSpanMs, &loop, &QEventLoop::quit);
    loop.exec();
    return (quillmere::bench::ThreadCpuSeconds() - cpuBefore) * 1e6 * 1000.0 /
           double(clock.elapsed());
  };
  const auto toggleView = [&] {
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  };
  toggleView();
  settle(*program.app.surfaceWindow());  // its first maps are drawn and shown
  toggleView();
  for (auto _ : state) {
    toggleView();
    settle(*program.app.surfaceWindow());
    const double open = quiet();
    toggleView();
    settle(form);
    const double closed = quiet();
    state.counters["open_thread_us_per_s"] = open;
    state.counters["closed_thread_us_per_s"] = closed;
  }
}
BENCHMARK(BM_QuietSecondWithTheViewOpenAndClosed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Saving the maps of a large window (2400 x 1800): what the window's thread spends (composing
// the image and handing it to the saver's thread), and the whole save (the encoding and the
// atomic write besides, which the saver's thread does), in one run; the ratio is how much of the
// save the window's thread is spared.
void BM_MapsSaveOfALargeWindow(benchmark::State& state) {
  Program program;
  MainForm& form = program.form;
  SurfaceWindow window(form.document());
  window.resize(2400, 1800);
  settle(window);
  QElapsedTimer drawn;  // the maps at that size on show before the first save
  drawn.start();
  while (!window.upToDate() && drawn.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("maps.png"));
  ImageSaver saver;
  bool done = false;
  QObject::connect(&saver, &ImageSaver::saved, &saver, [&done] { done = true; });
  double windowThread = 0;
  double whole = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    done = false;
    saver.save(window.composedImage(), path);
    windowThread += double(clock.nsecsElapsed());
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    whole += double(clock.nsecsElapsed());
  }
  state.counters["window_thread_ms"] = windowThread / 1e6 / double(state.iterations());
  state.counters["whole_save_ms"] = whole / 1e6 / double(state.iterations());
  state.counters["ratio"] = whole / windowThread;
  // The file's size beside Qt's own PNG writer's for the same image.
  QByteArray qtPng;
  QBuffer buffer(&qtPng);
  buffer.open(QIODevice::WriteOnly);
  window.composedImage().save(&buffer, "PNG");
  state.counters["png_kb"] = double(QFileInfo(path).size()) / 1024;
  state.counters["qt_png_kb"] = double(qtPng.size()) / 1024;
}
BENCHMARK(BM_MapsSaveOfALargeWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
