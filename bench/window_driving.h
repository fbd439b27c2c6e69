#pragma once

// What the benchmarks of the windows share: letting a window settle, and continuous training's
// rate and cost over a span of time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QWidget>

#include "pace_probes.h"
#include "ui/program.h"

namespace quillmere::bench {

// Shows the widget and lets its first paints and layouts happen.
inline void settle(QWidget& widget) {
  widget.show();
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs per second of continuous training over `spanMs`.
inline double continuousRate(Program& program, int spanMs) {
  MainForm& form = program.form;
  QPushButton* continuous = form.findChild<QPushButton*>(QStringLiteral("continuous"));
  const long long before = program.counted.runs;
  continuous->click();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < spanMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  continuous->click();
  return double(program.counted.runs - before) * 1000.0 / double(clock.elapsed());
}

// Continuous training over one span: its runs per second and the window thread's processor time
// per run.
struct ContinuousSpan {
  double runsPerSecond = 0;
  double threadUsPerRun = 0;
};

inline ContinuousSpan continuousSpan(Program& program, int spanMs) {
  const long long before = program.counted.runs;
  const double cpuBefore = ThreadCpuSeconds();
  const double rate = continuousRate(program, spanMs);
  const auto runs = double(program.counted.runs - before);
  return {rate, runs > 0 ? (ThreadCpuSeconds() - cpuBefore) / runs * 1e6 : 0};
}

}  // namespace quillmere::bench
