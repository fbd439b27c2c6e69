#include "ui/desktop/periodic_timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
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

TEST(PeriodicTimer, ExpirationsMissedWhileBusyCountAsOneTick) {
  PeriodicTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &PeriodicTimer::timeout, &timer, [&ticks] { ++ticks; });
  timer.setInterval(1);
  timer.start();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // thirty intervals, no events
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
  timer.stop();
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
