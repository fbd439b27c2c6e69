#include "ui/desktop/frame_pacer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include "ui/desktop/frame_clock.h"

namespace quillmere {
namespace {

// A window that counts its paints and remembers the state each one showed.
class CountingWindow : public QWidget {
 public:
  int paints = 0;
  int state = 0;        // what the window's state is now
  int shownState = -1;  // what the last paint showed

  void change() {
    ++state;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    ++paints;
    shownState = state;
  }
};

struct FramePacerFixture : ::testing::Test {
  FrameClock frames;
  CountingWindow window;
  FramePacer* pacer = new FramePacer(window, frames);

  void SetUp() override {
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
  }

  // Handles events until the pacer holds nothing back and a whole interval has gone by.
  void settle() {
    QElapsedTimer clock;
    clock.start();
    while (pacer->isHolding() || clock.elapsed() < 3 * pacer->intervalMs()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
};

TEST_F(FramePacerFixture, AChangeAfterAnIdleIntervalIsPaintedAtOnce) {
  const int before = window.paints;
  window.change();
  QCoreApplication::sendPostedEvents();  // the repaint request, handled without waiting
  EXPECT_EQ(window.paints, before + 1);
  EXPECT_EQ(window.shownState, window.state);
  EXPECT_FALSE(pacer->isHolding());
}

TEST_F(FramePacerFixture, ChangesFasterThanTheScreenArePaintedOncePerIntervalAndTheLastOneAlways) {
  // A change every millisecond for a quarter of a second, as a batch makes them.
  const int before = window.paints;
  QElapsedTimer clock;
  clock.start();
  bool held = false;
  while (clock.elapsed() < 250) {
    window.change();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    held = held || pacer->isHolding();
    QTest::qSleep(1);
  }
  const qint64 spent = clock.elapsed();
  const int stateAtEnd = window.state;
  EXPECT_TRUE(held);
  // At most one paint per interval, and one more at either end.
  EXPECT_LE(window.paints - before, int(double(spent) / pacer->intervalMs()) + 2);
  EXPECT_GE(window.paints - before, 2);
  settle();
  EXPECT_EQ(window.shownState, stateAtEnd);  // the final state is on the screen
  EXPECT_FALSE(pacer->isHolding());
}

TEST_F(FramePacerFixture, AChangeRightAfterAPaintWaitsForTheIntervalsEnd) {
  const int before = window.paints;
  window.change();
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(window.paints, before + 1);
  QElapsedTimer sincePaint;
  sincePaint.start();
  window.change();
  QCoreApplication::sendPostedEvents();
  if (double(sincePaint.elapsed()) < pacer->intervalMs() / 2) {  // else the machine slept
    EXPECT_TRUE(pacer->isHolding());
    EXPECT_EQ(window.paints, before + 1);
  }
  settle();
  EXPECT_EQ(window.paints, before + 2);
  EXPECT_EQ(window.shownState, window.state);
}

}  // namespace
}  // namespace quillmere
