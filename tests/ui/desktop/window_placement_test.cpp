// A companion window opens wholly on the main window's screen, never larger than it, beside the
// main window where there is room: the main window at either edge of the screen, filling it,
// partly off it, on a second screen, and a companion larger than the screen.
#include "ui/desktop/window_placement.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QScreen>
#include <ostream>

namespace quillmere {
namespace {

struct PlacementCase {
  const char* name;
  QRect available;  // the screen's available area
  QRect mainFrame;
  QSize wanted;
  QRect expectedFrame;  // where the companion's frame goes
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr QMargins kFrame(4, 28, 4, 4);

class CompanionPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CompanionPlacement, OpensWhollyOnTheScreenBesideTheMainWindowWhereThereIsRoom) {
  const PlacementCase& c = GetParam();
  const QRect placed = CompanionGeometry(c.mainFrame, c.wanted, kFrame, c.available);
  const QRect frame = placed.marginsAdded(kFrame);
  EXPECT_TRUE(c.available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_EQ(frame, c.expectedFrame)
      << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_EQ(placed.size(), c.wanted.boundedTo(c.available.size().shrunkBy(kFrame)));
}

// The frames: a 600 x 500 main window, a 700 x 700 companion (708 x 732 with its frame).
INSTANTIATE_TEST_SUITE_P(
    Screens, CompanionPlacement,
    ::testing::Values(PlacementCase{"to the right of a main window at the left edge",
                                    {0, 0, 1600, 1000},
                                    {0, 0, 600, 500},
                                    {700, 700},
                                    {608, 0, 708, 732}},
                      PlacementCase{"to the left of a main window at the right edge",
                                    {0, 0, 1600, 1000},
                                    {1000, 0, 600, 500},
                                    {700, 700},
                                    {284, 0, 708, 732}},
                      PlacementCase{"pushed up onto the screen when the main window sits low",
                                    {0, 0, 1600, 1000},
                                    {0, 600, 600, 500},
                                    {700, 700},
                                    {608, 268, 708, 732}},
                      PlacementCase{"over the main window when it leaves no room on any side",
                                    {0, 0, 1600, 1000},
                                    {300, 150, 1000, 700},
                                    {700, 700},
                                    {446, 134, 708, 732}},
                      PlacementCase{"within the screen when the main window is partly off it",
                                    {0, 0, 1600, 1000},
                                    {1400, -100, 600, 500},
                                    {700, 700},
                                    {684, 0, 708, 732}},
                      PlacementCase{"no larger than the screen, as a window at scale 2 would be",
                                    {0, 0, 1600, 1000},
                                    {1000, 0, 600, 500},
                                    {1520, 1440},
                                    {72, 0, 1528, 1000}},
                      PlacementCase{"on a second screen, below its panel",
                                    {1600, 30, 1366, 738},
                                    {1600, 30, 600, 500},
                                    {700, 700},
                                    {2208, 30, 708, 732}},
                      PlacementCase{"below a wide main window with room under it",
                                    {0, 0, 1600, 1400},
                                    {200, 0, 1200, 500},
                                    {700, 700},
                                    {200, 508, 708, 732}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) {
      std::string name;
      for (const char* c = param.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

TEST(CompanionPlacementOnAScreen, AWidgetIsPlacedWithinItsMainWindowsScreen) {
  QMainWindow main;
  main.resize(600, 500);
  main.show();
  main.move(main.screen()->availableGeometry().topRight() - QPoint(300, 0));
  QWidget companion(nullptr, Qt::Window);
  companion.resize(5000, 4000);  // larger than any screen
  PlaceCompanion(companion, main);
  EXPECT_TRUE(main.screen()->availableGeometry().contains(companion.geometry()))
      << companion.geometry().x() << "," << companion.geometry().y() << " " << companion.width()
      << "x" << companion.height();
}

}  // namespace
}  // namespace quillmere
