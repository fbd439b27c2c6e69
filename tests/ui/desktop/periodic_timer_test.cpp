#include "ui/desktop/periodic_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <string>
#include <thread>

namespace quillmere {
namespace {

// Handles events until `done` or two seconds have passed.
template <typename Done>
void handleEventsUntil(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(PeriodicTimer, TicksWhileActiveAndNeverAfterStop) {
  PeriodicTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &PeriodicTimer::timeout, &timer, [&ticks] { ++ticks; });
  timer.setInterval(1);
  EXPECT_FALSE(timer.isActive());
  timer.start();
  EXPECT_TRUE(timer.isActive());
  handleEventsUntil([&] { return ticks >= 20; });
  EXPECT_GE(ticks, 20);
  timer.stop();
  EXPECT_FALSE(timer.isActive());
  const int atStop = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // expirations would pile up
  QTest::qWait(20);
  EXPECT_EQ(ticks, atStop);
}

// Intervals that expire while the thread does something else are owed a tick each, up to the
// bound, and the owed ticks follow back to back at the next chance; the rest are counted lost.
TEST(PeriodicTimer, IntervalsMissedWhileBusyAreMadeUpToTheBound) {
  struct Case {
    int intervalMs;
    int busyMs;
    int maxOwed;  // a 60 Hz frame's worth of intervals, at least one
    bool dropsSome;
  };
  for (const Case c : {Case{1, 4, 16, false}, Case{1, 40, 16, true}, Case{4, 40, 4, true},
                       Case{20, 45, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.intervalMs) + " ms, busy " + std::to_string(c.busyMs) + " ms");
    PeriodicTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &PeriodicTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.setInterval(c.intervalMs);
    EXPECT_EQ(timer.maxOwedTicks(), c.maxOwed);
    timer.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(c.busyMs));  // no events meanwhile
    const int intervals = c.busyMs / c.intervalMs;
    const int owed = std::min(intervals, timer.maxOwedTicks());
    handleEventsUntil([&] { return ticks >= owed; });
    EXPECT_GE(ticks, owed);
    EXPECT_EQ(ticks, timer.ticksEmitted());
    // Every interval counted is a tick emitted, one dropped, or one still owed.
    EXPECT_LE(timer.ticksEmitted() + timer.ticksDropped(), timer.expirations());
    EXPECT_GE(timer.ticksEmitted() + timer.ticksDropped(),
              timer.expirations() - timer.maxOwedTicks());
    if (c.dropsSome) {
      EXPECT_GE(timer.ticksDropped(), intervals - timer.maxOwedTicks());
    } else if (timer.expirations() - ticks <= timer.maxOwedTicks()) {
      EXPECT_EQ(timer.ticksDropped(), 0);  // unless the sleep overslept past the bound
    }
    timer.stop();
  }
}

// A handler that turns the event loop (as a training run does in its yield) and takes longer
// than the interval: the ticks that fall due meanwhile run after it, never inside it.
TEST(PeriodicTimer, TicksDueInsideAHandlerFollowItAndNeverNest) {
  PeriodicTimer timer;
  int ticks = 0;
  int depth = 0;
  int deepest = 0;
  QObject::connect(&timer, &PeriodicTimer::timeout, &timer, [&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    std::this_thread::sleep_for(std::chrono::microseconds(2500));
    QCoreApplication::processEvents();
    --depth;
  });
  timer.setInterval(1);
  timer.start();
  handleEventsUntil([&] { return ticks >= 20; });
  timer.stop();
  EXPECT_GE(ticks, 20);
  EXPECT_EQ(deepest, 1);
  // Each handler outlasts two intervals, so ticks stay owed, and some are lost past the bound.
  EXPECT_GT(timer.ticksDropped(), 0);
  EXPECT_LE(timer.ticksEmitted() + timer.ticksDropped(), timer.expirations());
  EXPECT_GE(timer.ticksEmitted() + timer.ticksDropped(),
            timer.expirations() - timer.maxOwedTicks());
}

TEST(PeriodicTimer, AStopInsideTheHandlerEndsTheTicks) {
  PeriodicTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &PeriodicTimer::timeout, &timer, [&] {
    ++ticks;
    timer.stop();
  });
  timer.setInterval(2);
  timer.start();
  handleEventsUntil([&] { return ticks > 0; });
  QTest::qWait(20);
  EXPECT_EQ(ticks, 1);
  timer.start();  // and it can start again
  handleEventsUntil([&] { return ticks > 1; });
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace quillmere
