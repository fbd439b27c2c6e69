// A companion window opens wholly on the main window's screen, never larger than it, beside the
// main window where there is room: the main window at either edge of the screen, filling it,
// partly off it, on a second screen, and a companion larger than the screen.
// Kept so, it never resizes itself while shown, takes the room it asks for when it opens again
// until the user resizes it, and a companion whose least size is larger than the screen keeps
// its corner on the screen.
#include "ui/desktop/window_placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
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

// A part of a window whose size hint the test sets, as a part that asks for more room.
class Wanting : public QWidget {
 public:
  QSize sizeHint() const override { return m_hint; }
  void want(QSize hint) {
    m_hint = hint;
    updateGeometry();
    // The window's layout takes the new hint when its request comes.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }

 private:
  QSize m_hint{300, 200};
};

// The placement that keeps a companion (this file's CompanionPlacement is the cases above).
using Keeper = ::quillmere::CompanionPlacement;

// A companion of one part beside a main window at the screen's top left corner, kept by a
// CompanionPlacement.
struct KeptCompanion : ::testing::Test {
  QMainWindow main;
  QWidget companion{nullptr, Qt::Window};
  Wanting* part = new Wanting;
  Keeper* placement = new Keeper(companion, main);  // the companion's child

  void SetUp() override {
    main.resize(200, 150);
    main.move(area().topLeft());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* layout = new QVBoxLayout(&companion);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(part);
  }

  QRect area() const { return main.screen()->availableGeometry(); }
  QSize room() const { return area().size() - (main.frameGeometry().size() - main.size()); }

  void open() {
    placement->place();
    companion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
  }

  void expectOnScreen() const {
    EXPECT_TRUE(area().contains(companion.frameGeometry()))
        << companion.frameGeometry().x() << "," << companion.frameGeometry().y() << " "
        << companion.frameGeometry().width() << "x" << companion.frameGeometry().height();
  }
};

TEST_F(KeptCompanion, TakesTheRoomItAsksForWhenItOpensUntilTheUserResizesIt) {
  open();
  EXPECT_EQ(companion.size(), QSize(300, 200));
  EXPECT_EQ(companion.frameGeometry().left(), main.frameGeometry().right() + 1 + 8);

  // Shown, it never grows itself: a longer text does not make the window jump.
  part->want(QSize(420, 330));
  EXPECT_EQ(companion.size(), QSize(300, 200));
  // Opened again, it takes the room it asks for, within the screen.
  companion.hide();
  open();
  EXPECT_EQ(companion.size(), QSize(420, 330));
  expectOnScreen();
  part->want(QSize(5000, 4000));  // more than any screen
  companion.hide();
  open();
  EXPECT_EQ(companion.size(), room());
  expectOnScreen();
  EXPECT_FALSE(placement->userPlaced());  // the program's own resizes, as the window system told

  // The user makes it smaller; from then on it keeps their size.
  companion.windowHandle()->resize(350, 250);
  QTRY_COMPARE(companion.size(), QSize(350, 250));
  EXPECT_TRUE(placement->userPlaced());
  part->want(QSize(6000, 5000));
  EXPECT_EQ(companion.size(), QSize(350, 250));
  // Closed and opened again, it is where the user left it.
  const QRect left = companion.geometry();
  companion.hide();
  main.move(area().topLeft() + QPoint(50, 60));
  QApplication::processEvents();
  open();
  EXPECT_EQ(companion.geometry(), left);
}

TEST_F(KeptCompanion, ALeastSizeLargerThanTheScreenKeepsItsCornerOnTheScreen) {
  part->setMinimumSize(area().size() + QSize(300, 200));
  open();
  EXPECT_EQ(companion.size(), part->minimumSize());
  EXPECT_EQ(companion.frameGeometry().topLeft(), area().topLeft());
  part->want(area().size() + QSize(900, 900));
  EXPECT_EQ(companion.size(), part->minimumSize());
  EXPECT_EQ(companion.frameGeometry().topLeft(), area().topLeft());
}

// Where it would go, given its size and its frame, so that it is as much on the screen as it can
// be: moved the least way, made no larger than the screen, its corner on it when it is too large.
TEST(KeptOnScreen, MovesAndShrinksTheWindowTheLeastWayOntoTheScreen) {
  const QRect area(0, 30, 1366, 738);
  struct Case {
    QPoint at;
    QSize wanted;
    QRect expected;  // without its frame
  } cases[] = {
      {{100, 100}, {700, 500}, {104, 128, 700, 500}},    // on the screen: left as it is
      {{3000, 2000}, {700, 500}, {662, 264, 700, 500}},  // beyond its right and bottom edges
      {{-500, -50}, {700, 500}, {4, 58, 700, 500}},      // beyond its left and top edges
      {{900, 400}, {1600, 1000}, {4, 58, 1358, 706}},    // larger than the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeptOnScreen(c.at, c.wanted, kFrame, area), c.expected)
        << c.at.x() << "," << c.at.y() << " " << c.wanted.width() << "x" << c.wanted.height();
  }
}

}  // namespace
}  // namespace quillmere
