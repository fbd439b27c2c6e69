// The learning window: continuous training with it open (curve and steps showing) beside the
// same with it closed, in one run; continuous training at a pace of 10 runs a second; and the
// memory the error curve's history holds after a million runs and more.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "commands/commands.h"
#include "learning/run_history.h"
#include "string_panel.h"
#include "ui/learning/error_curve.h"
#include "ui/learning/learning_window.h"
#include "ui/program.h"
#include "window_driving.h"

namespace {

using namespace quillmere;

using bench::continuousRate;
using bench::settle;

void BM_ContinuousWithTheLearningWindowOpenAndClosed(benchmark::State& state) {
  Program program;
  MainForm& form = program.form;
  settle(form);
  for (auto _ : state) {
    const double closedRate = continuousRate(program, 1000);
    program.app.toggleLearning();
    settle(*program.app.learningWindow());
    const double openRate = continuousRate(program, 1000);
    program.app.toggleLearning();
    state.counters["closed_runs_per_s"] = closedRate;
    state.counters["open_runs_per_s"] = openRate;
    state.counters["ratio"] = openRate / closedRate;
  }
}
BENCHMARK(BM_ContinuousWithTheLearningWindowOpenAndClosed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ContinuousAtTenRunsASecond(benchmark::State& state) {
  Program program;
  MainForm& form = program.form;
  settle(form);
  program.app.toggleLearning();
  LearningWindow* window = program.app.learningWindow();
  settle(*window);
  window->findChild<QComboBox*>(QStringLiteral("learningPace"))->setCurrentIndex(2);
  for (auto _ : state) state.counters["runs_per_s"] = continuousRate(program, 5000);
}
BENCHMARK(BM_ContinuousAtTenRunsASecond)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_CurveHistoryOfAMillionRuns(benchmark::State& state) {
  for (auto _ : state) {
    RunHistory history;
    history.markProblem("XOR");
    for (int run = 1; run <= 1'500'000; ++run) history.addRun(0.5 / run, 0.25f / float(run));
    state.counters["MB"] = double(history.bytes()) / (1 << 20);
    benchmark::DoNotOptimize(history.runs());
  }
}
BENCHMARK(BM_CurveHistoryOfAMillionRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

// One drawing of the curve over `runs` runs, at the window's size.
void BM_CurvePaint(benchmark::State& state) {
  RunHistory history;
  history.markProblem("XOR");
  for (int run = 1; run <= state.range(0); ++run) {
    history.addRun(0.05 + 1.4 / (1 + run / 100.0) + 0.01 * (run % 7), 0.3f / float(1 + run / 50));
  }
  quillmere::ErrorCurve curve(history);
  curve.resize(740, 330);
  QImage image(curve.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    curve.paintCurve(painter, QRectF(image.rect()));
  }
}
BENCHMARK(BM_CurvePaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The learning window showing a run of 56 steps again, laid out and painted, as it follows the
// runs.
void BM_StepViewShowRun(benchmark::State& state) {
  Program program;
  MainForm& form = program.form;
  settle(form);
  program.app.toggleLearning();
  LearningWindow* window = program.app.learningWindow();
  settle(*window);
  Session session = form.document().session();
  quillmere::bench::StringPanel panel;
  for (int i = 0; i < 12; ++i)
    panel.sheet().SetCell(std::size_t(i), form.document().sheet().Cell(i));
  quillmere::RunSteps steps;
  panel.stepLog = &steps;
  TrainCommand(session, panel.sheet(), panel);
  for (auto _ : state) {
    window->showRun(steps);
    window->repaint();
  }
}
BENCHMARK(BM_StepViewShowRun)->Unit(benchmark::kMillisecond);

}  // namespace
