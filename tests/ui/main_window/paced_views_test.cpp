#include "ui/main_window/paced_views.h"

#include <gtest/gtest.h>

#include <QObject>
#include <utility>
#include <vector>

#include "ui/desktop/frame_clock.h"

namespace quillmere {
namespace {

// Views that record each show, on a frame clock whose frames the test gives.
struct PacedViewsFixture : ::testing::Test {
  QObject owner;
  FrameClock clock;
  std::vector<unsigned> shows;  // the parts of each show
  int signals = 0;
  PacedViews views{owner, clock, [this](unsigned parts) { shows.push_back(parts); }};

  void SetUp() override {
    QObject::connect(&views, &PacedViews::shown, &owner, [this] { ++signals; });
  }
  void frame() { Q_EMIT clock.frame(); }
};

TEST_F(PacedViewsFixture, NotHeldEveryChangeShowsAtOnceAndAsksForNoFrame) {
  views.changed(PacedViews::Weights);
  views.changed(PacedViews::Chart | PacedViews::Diagram);
  EXPECT_EQ(shows,
            (std::vector<unsigned>{PacedViews::Weights, PacedViews::Chart | PacedViews::Diagram}));
  EXPECT_FALSE(clock.pending());
  frame();  // nothing is due
  EXPECT_EQ(shows.size(), 2u);
  EXPECT_EQ(views.due(), 0u);
}

TEST_F(PacedViewsFixture, HeldChangesAskForAFrameAndShowTogetherAtIt) {
  views.hold(true);
  views.changed(PacedViews::Weights);
  views.changed(PacedViews::SheetTexts);
  views.changed(PacedViews::Weights);
  EXPECT_TRUE(shows.empty());
  EXPECT_TRUE(clock.pending());
  EXPECT_EQ(views.due(), unsigned(PacedViews::Weights | PacedViews::SheetTexts));

  frame();  // everything due shows, once
  EXPECT_EQ(shows, (std::vector<unsigned>{PacedViews::Weights | PacedViews::SheetTexts}));
  EXPECT_EQ(signals, 1);
  frame();  // and nothing more while nothing changed
  EXPECT_EQ(shows.size(), 1u);
  EXPECT_EQ(signals, 1);
}

TEST_F(PacedViewsFixture, ReleasingShowsWhatIsDueAtOnceAndThenEveryChange) {
  views.hold(true);
  EXPECT_TRUE(views.holding());
  views.changed(PacedViews::Diagram);
  views.hold(false);
  EXPECT_FALSE(views.holding());
  EXPECT_EQ(shows, (std::vector<unsigned>{PacedViews::Diagram}));
  EXPECT_EQ(signals, 1);
  views.changed(PacedViews::Chart);
  EXPECT_EQ(shows.back(), unsigned(PacedViews::Chart));
  EXPECT_EQ(views.due(), 0u);
}

TEST_F(PacedViewsFixture, AChangeMadeWhileShowingWaitsForTheNextFrame) {
  // A bar set while showing writes its weight, which makes the weights due again.
  bool again = true;
  PacedViews reentrant{owner, clock, [&](unsigned parts) {
                         shows.push_back(parts);
                         if (std::exchange(again, false)) reentrant.changed(PacedViews::Weights);
                       }};
  reentrant.hold(true);
  reentrant.changed(PacedViews::Weights);
  frame();
  EXPECT_EQ(shows.size(), 1u);
  EXPECT_EQ(reentrant.due(), unsigned(PacedViews::Weights));
  EXPECT_TRUE(clock.pending());  // and it has asked for that frame
  frame();
  EXPECT_EQ(shows.size(), 2u);
  EXPECT_EQ(reentrant.due(), 0u);
}

}  // namespace
}  // namespace quillmere
