#include "ui/main_window/paced_views.h"

#include <gtest/gtest.h>

#include <QObject>
#include <utility>
#include <vector>

namespace quillmere {
namespace {

// Views that record each show, with a frame whose length the test sets.
struct PacedViewsFixture : ::testing::Test {
  QObject owner;
  double frameMs = 0;
  std::vector<unsigned> shows;  // the parts of each show
  int signals = 0;
  PacedViews views{owner, [this](unsigned parts) { shows.push_back(parts); },
                   [this] { return frameMs; }};

  void SetUp() override {
    QObject::connect(&views, &PacedViews::shown, &owner, [this] { ++signals; });
  }
};

TEST_F(PacedViewsFixture, NotHeldEveryChangeShowsAtOnce) {
  views.changed(PacedViews::Weights);
  views.changed(PacedViews::Chart | PacedViews::Diagram);
  EXPECT_EQ(shows,
            (std::vector<unsigned>{PacedViews::Weights, PacedViews::Chart | PacedViews::Diagram}));
  views.tickEnded();  // nothing is due
  EXPECT_EQ(shows.size(), 2u);
  EXPECT_EQ(views.due(), 0u);
}

TEST_F(PacedViewsFixture, HeldChangesWaitForATickEndAFrameAfterTheLastShow) {
  frameMs = 1e9;  // a frame that never passes
  views.hold(true);
  views.changed(PacedViews::Weights);
  views.changed(PacedViews::SheetTexts);
  views.changed(PacedViews::Weights);
  views.tickEnded();
  EXPECT_TRUE(shows.empty());
  EXPECT_EQ(views.due(), unsigned(PacedViews::Weights | PacedViews::SheetTexts));

  frameMs = 0;  // the frame has passed: the next tick's end shows everything due, once
  views.tickEnded();
  EXPECT_EQ(shows, (std::vector<unsigned>{PacedViews::Weights | PacedViews::SheetTexts}));
  EXPECT_EQ(signals, 1);
  views.tickEnded();  // and nothing more while nothing changed
  EXPECT_EQ(shows.size(), 1u);
  EXPECT_EQ(signals, 1);
}

TEST_F(PacedViewsFixture, ReleasingShowsWhatIsDueAtOnceAndThenEveryChange) {
  frameMs = 1e9;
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

TEST_F(PacedViewsFixture, AChangeMadeWhileShowingWaitsForTheNextShow) {
  // A bar set while showing writes its weight, which makes the weights due again.
  bool again = true;
  PacedViews reentrant{owner,
                       [&](unsigned parts) {
                         shows.push_back(parts);
                         if (std::exchange(again, false)) reentrant.changed(PacedViews::Weights);
                       },
                       [] { return 0.0; }};
  reentrant.hold(true);
  reentrant.changed(PacedViews::Weights);
  reentrant.tickEnded();
  EXPECT_EQ(shows.size(), 1u);
  EXPECT_EQ(reentrant.due(), unsigned(PacedViews::Weights));
  reentrant.tickEnded();
  EXPECT_EQ(shows.size(), 2u);
  EXPECT_EQ(reentrant.due(), 0u);
}

}  // namespace
}  // namespace quillmere
