// The decision-surface window: one full refresh of its three maps at their default size, and
// continuous training with the window open beside the same with it closed, in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "commands/commands.h"
#include "ui/desktop/image_saver.h"
#include "ui/main_window/main_form.h"
#include "ui/surface/surface_map_view.h"
#include "ui/surface/surface_window.h"

namespace {

using namespace quillmere;

void settle(QWidget& widget) {
  widget.show();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// What the window draws after the program's start: its weights and the XOR table.
SurfaceJob defaultJob() {
  MainForm form;
  SurfaceWindow window([&form] {
    SurfaceSnapshot snapshot;
    snapshot.parameters = CopyParameters(form.session().net);
    for (int i = 0; i < 12; ++i) snapshot.cells[std::size_t(i)] = form.TrainCell(i);
    return snapshot;
  });
  settle(window);
  SurfaceJob job;
  job.snapshot.parameters = CopyParameters(form.session().net);
  for (int i = 0; i < 12; ++i) job.snapshot.cells[std::size_t(i)] = form.TrainCell(i);
  job.ratio = window.devicePixelRatioF();
  for (NodeId node : {NodeId::Hidden1, NodeId::Hidden2, NodeId::Output}) {
    job.sides[std::size_t(node)] = window.map(node)->deviceSide();
  }
  return job;
}

// The three maps' values, colours, lines and points, as the window's thread draws them for
// one change; the weights move a little every time, as in training.
void BM_SurfaceRefresh(benchmark::State& state) {
  SurfaceJob job = defaultJob();
  for (auto _ : state) {
    job.snapshot.parameters[0] += 1e-9;
    SurfaceImages images = RenderSurface(job);
    benchmark::DoNotOptimize(images.maps[0].constBits());
  }
  state.counters["output_side"] = job.sides[std::size_t(NodeId::Output)];
  state.counters["hidden_side"] = job.sides[std::size_t(NodeId::Hidden1)];
}
BENCHMARK(BM_SurfaceRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The values of the three maps alone, without the images.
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

// Continuous training's runs per second with the window closed, then open, over the same span
// each, alternating, in one process.
void BM_ContinuousWithTheViewOpenAndClosed(benchmark::State& state) {
  constexpr int kSpanMs = 1000;
  MainForm form;
  settle(form);
  QPushButton* continuous = form.findChild<QPushButton*>(QStringLiteral("continuous"));
  const auto rate = [&] {
    const long long before = form.session().runsCompleted;
    continuous->click();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSpanMs)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    continuous->click();
    return double(form.session().runsCompleted - before) * 1000.0 / double(clock.elapsed());
  };
  const auto toggleView = [&] {
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  };
  for (auto _ : state) {
    const double closedRate = rate();
    toggleView();
    SurfaceWindow* view = form.surfaceWindow();
    const long long framesBefore = view->framesShown();
    const double openRate = rate();
    const long long frames = view->framesShown() - framesBefore;
    toggleView();
    state.counters["closed_runs_per_s"] = closedRate;
    state.counters["open_runs_per_s"] = openRate;
    state.counters["ratio"] = openRate / closedRate;
    state.counters["view_frames_per_s"] = double(frames) * 1000.0 / kSpanMs;
  }
}
BENCHMARK(BM_ContinuousWithTheViewOpenAndClosed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Saving the maps of a large window (2400 x 1800): what the window's thread spends (composing
// the image and handing it to the saver's thread), and the whole save (the encoding and the
// atomic write besides, which the saver's thread does), in one run; the ratio is how much of the
// save the window's thread is spared.
void BM_MapsSaveOfALargeWindow(benchmark::State& state) {
  MainForm form;
  SurfaceWindow window([&form] {
    SurfaceSnapshot snapshot;
    snapshot.parameters = CopyParameters(form.session().net);
    for (int i = 0; i < 12; ++i) snapshot.cells[std::size_t(i)] = form.TrainCell(i);
    return snapshot;
  });
  window.resize(2400, 1800);
  settle(window);
  window.refreshNow();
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
