#include "ui/desktop/frame_clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <vector>

namespace quillmere {
namespace {

// A clock and the times of its frames, in milliseconds since the fixture began.
struct FrameClockFixture : ::testing::Test {
  FrameClock clock;
  QElapsedTimer since;
  std::vector<double> frames;

  void SetUp() override {
    since.start();
    QObject::connect(&clock, &FrameClock::frame, &clock,
                     [this] { frames.push_back(double(since.nsecsElapsed()) / 1e6); });
  }
  // Lets the clock's timer run for `ms` milliseconds.
  static void run(int ms) { QTest::qWait(ms); }
};

TEST_F(FrameClockFixture, NoFrameComesUnlessOneIsAskedForAndManyAsksMakeOne) {
  run(100);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(clock.pending());
  for (int i = 0; i < 20; ++i) clock.request();
  EXPECT_TRUE(clock.pending());
  EXPECT_TRUE(QTest::qWaitFor([this] { return !frames.empty(); }, 5000));
  run(100);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_FALSE(clock.pending());
  EXPECT_EQ(clock.frames(), 1);
}

TEST_F(FrameClockFixture, HeldItGivesAFrameAFrameApartUntilReleased) {
  EXPECT_GE(clock.intervalMs(), 1000.0 / FrameClock::kMostFramesPerSecond);
  clock.hold();
  EXPECT_TRUE(QTest::qWaitFor([this] { return frames.size() >= 5; }, 10000));
  clock.release();
  const std::size_t held = frames.size();
  run(100);
  EXPECT_LE(frames.size(), held + 1);  // at most the one under way
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_GE(frames[i] - frames[i - 1], clock.intervalMs() - 0.01) << i;
  }
  EXPECT_FALSE(clock.pending());
}

TEST_F(FrameClockFixture, AFrameDueWhileSuspendedComesAsTheLastSuspensionEnds) {
  clock.suspend();
  clock.suspend();  // a change inside a change
  clock.request();
  run(100);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(clock.untilFrameMs(), 0);  // due, and waiting
  clock.resume();
  EXPECT_TRUE(frames.empty());
  clock.resume();
  EXPECT_EQ(frames.size(), 1u);  // at once, from the resume itself
  // A resume with nothing due gives nothing.
  clock.suspend();
  clock.resume();
  EXPECT_EQ(frames.size(), 1u);
}

TEST_F(FrameClockFixture, WhatAViewAsksForInAFrameComesAtTheNextOne) {
  int asks = 3;
  QObject::connect(&clock, &FrameClock::frame, &clock, [this, &asks] {
    if (--asks > 0) clock.request();
  });
  clock.request();
  EXPECT_TRUE(QTest::qWaitFor([this] { return frames.size() == 3; }, 10000));
  run(100);
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_GE(frames[2] - frames[1], clock.intervalMs() - 0.01);
}

}  // namespace
}  // namespace quillmere
