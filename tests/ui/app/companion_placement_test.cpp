// Every companion window opens wholly on the main window's screen, never larger than its
// available area, beside the main window where there is room; the lab stays on the screen after
// a run that fills it; and a window the user has resized or moved is shown again where they left
// it, brought back onto the screen when it would be off it. The program runs on a screen of the
// size the test's platform is given (see CMakeLists.txt): a monitor of 1600 x 1000 at scale 1 and
// 2, and a laptop's screen of 1366 x 768 beside that monitor, where the main window is.
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWindow>

#include "shown_form.h"
#include "ui/lab/lab_window.h"
#include "ui/learning/learning_window.h"

// Failure messages show a rectangle as "x,y widthxheight".
static std::ostream& operator<<(std::ostream& os, const QRect& r) {
  return os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace quillmere {
namespace {

struct Companion {
  const char* name;
  const char* title;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

void PrintTo(const Companion& c, std::ostream* os) {
  *os << c.name;
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Companion kCompanions[] = {
    {"surface", "Quillmere: what the network computes", Qt::Key_D, kCtrl},
    {"learning", "Quillmere: how it learns", Qt::Key_L, kCtrl},
    {"lab", "Quillmere: the lab", Qt::Key_L, kCtrl | Qt::ShiftModifier},
};

class CompanionPlacementTest : public ShownFormFixture,
                               public ::testing::WithParamInterface<Companion> {
 protected:
  // The screen the main window is put on: the laptop's where there is one beside the monitor.
  static QScreen* mainScreen() {
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->name() == QStringLiteral("laptop")) return screen;
    }
    return QGuiApplication::primaryScreen();
  }
  static QRect available() { return mainScreen()->availableGeometry(); }

  // The main window's frame with its top right corner at the area's, or its bottom right.
  void putMainAtRightEdge(bool bottom = false) {
    const QRect frame = form.frameGeometry();
    form.move(available().right() + 1 - frame.width(),
              bottom ? available().bottom() + 1 - frame.height() : available().top());
    QApplication::processEvents();
    ASSERT_EQ(form.frameGeometry().right(), available().right()) << form.frameGeometry();
    ASSERT_EQ(form.screen(), mainScreen());
  }

  // Presses the companion's key where the keyboard is, and returns the window it opened.
  QWidget* toggle() {
    const Companion& c = GetParam();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, c.key,
                    c.modifiers);
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowTitle() == QString::fromLatin1(c.title) && window->isVisible()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
      }
    }
    return nullptr;
  }

  // Closes the window as its key does and gives the main window the keyboard again.
  void closeWith(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    toggle();
    EXPECT_FALSE(window->isVisible());
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // The window is wholly on the screen, frame and all, and no larger than its available area;
  // a window whose least size is larger than the area is at that size and starts at the area's
  // corner, so that its title bar and its start are on the screen.
  void expectOnScreen(const QWidget& window) const {
    const QRect frame = window.frameGeometry(), area = available();
    SCOPED_TRACE(::testing::Message() << "frame " << frame << " on " << area << ", least size "
                                      << window.minimumWidth() << "x" << window.minimumHeight());
    const QSize margins = frame.size() - window.size();
    const auto expectAcross = [](int start, int length, int least, int areaStart, int areaLength) {
      if (least > areaLength) {
        EXPECT_EQ(start, areaStart);
        EXPECT_EQ(length, least);
      } else {
        EXPECT_GE(start, areaStart);
        EXPECT_LE(start + length, areaStart + areaLength);
      }
    };
    expectAcross(frame.left(), frame.width(), window.minimumWidth() + margins.width(), area.left(),
                 area.width());
    expectAcross(frame.top(), frame.height(), window.minimumHeight() + margins.height(), area.top(),
                 area.height());
  }

  // Where there is room beside the main window, the window is there: its frame clear of the
  // main window's and next to it.
  void expectBesideWhereThereIsRoom(const QWidget& window) const {
    const QRect frame = window.frameGeometry(), main = form.frameGeometry(), area = available();
    SCOPED_TRACE(::testing::Message() << "frame " << frame << " beside " << main << " on " << area);
    const bool roomLeft = main.left() - area.left() >= frame.width() + 8;
    const bool roomRight = area.right() - main.right() >= frame.width() + 8;
    if (!roomLeft && !roomRight) return;
    // Side by side: clear of it across, and level with it as far as the screen lets it be.
    EXPECT_FALSE(frame.intersects(main));
    EXPECT_TRUE(frame.right() + 8 + 1 == main.left() || main.right() + 8 + 1 == frame.left());
    EXPECT_EQ(frame.top(), std::clamp(main.top(), area.top(),
                                      std::max(area.top(), area.bottom() + 1 - frame.height())));
  }
};

TEST_P(CompanionPlacementTest, OpensWhollyOnTheMainWindowsScreenBesideIt) {
  for (const bool bottom : {false, true}) {
    SCOPED_TRACE(bottom ? "main window at the bottom right" : "main window at the top right");
    putMainAtRightEdge(bottom);
    QWidget* window = toggle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->screen(), form.screen());
    expectOnScreen(*window);
    // Each can be smaller than its parts (they scroll), so it fits wholly on any screen.
    EXPECT_TRUE(available().contains(window->frameGeometry()))
        << window->frameGeometry() << " on " << available();
    expectBesideWhereThereIsRoom(*window);
    // The size it asks for (the window of how it learns 760 x 720 at least), where the screen
    // has room for it.
    const QSize room = available().size() - (window->frameGeometry().size() - window->size());
    const QSize preferred = window->sizeHint().expandedTo(
        GetParam().name == std::string("learning") ? QSize(760, 720) : QSize());
    EXPECT_EQ(window->size(), preferred.boundedTo(room).expandedTo(window->minimumSize()));
    closeWith(window);
  }
}

TEST_P(CompanionPlacementTest, AWindowTheUserResizedIsShownAgainWhereTheyLeftItOnTheScreen) {
  putMainAtRightEdge();
  QWidget* window = toggle();
  ASSERT_NE(window, nullptr);
  // Left alone, it opens again beside the main window wherever that is now.
  closeWith(window);
  putMainAtRightEdge(true);
  ASSERT_EQ(toggle(), window);
  expectOnScreen(*window);
  expectBesideWhereThereIsRoom(*window);

  // The user resizes and moves it, as the window system tells: a little larger than its least
  // size, near the screen's corner. The window takes what its least size allows.
  const QRect before = window->geometry();
  window->windowHandle()->setGeometry(
      QRect(available().topLeft() + QPoint(12, 40), window->minimumSize() + QSize(10, 20)));
  QTRY_VERIFY(window->geometry() != before);
  // Its texts may take other heights at the new width, and its least size with them.
  for (QRect seen; seen != window->geometry();) {
    seen = window->geometry();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
  }
  const QRect mine = window->geometry();
  const bool fits = available().contains(window->frameGeometry());
  closeWith(window);
  putMainAtRightEdge();
  ASSERT_EQ(toggle(), window);
  if (fits) {
    EXPECT_EQ(window->geometry(), mine);
  } else {
    expectOnScreen(*window);  // where no size of it fits: as far onto the screen as it goes
  }

  // The screens changed while it was closed: where it was is off the screen now. It comes back
  // onto the screen at the user's size, as far as the screen has room for it.
  const QSize room = available().size() - (window->frameGeometry().size() - window->size());
  closeWith(window);
  window->move(available().right() + 200, available().bottom() + 100);
  ASSERT_EQ(toggle(), window);
  expectOnScreen(*window);
  EXPECT_EQ(window->size(), mine.size().boundedTo(room).expandedTo(window->minimumSize()));
  closeWith(window);
}

INSTANTIATE_TEST_SUITE_P(Companions, CompanionPlacementTest, ::testing::ValuesIn(kCompanions),
                         [](const ::testing::TestParamInfo<Companion>& param) {
                           return std::string(param.param.name);
                         });

// The lab after Compare: the four tables' histograms and lists, and their studies, in a window
// still wholly on the screen, also on one smaller than its parts, which then scroll.
class LabPlacementTest : public CompanionPlacementTest {};

TEST_P(LabPlacementTest, TheLabStaysOnTheScreenAfterCompare) {
  putMainAtRightEdge(true);
  QWidget* window = toggle();
  ASSERT_NE(window, nullptr);
  auto* lab = qobject_cast<LabWindow*>(window);
  ASSERT_NE(lab, nullptr);
  lab->findChild<QSpinBox*>("starts")->setValue(40);
  lab->findChild<QSpinBox*>("cap")->setValue(150);
  QSignalSpy ended(lab, &LabWindow::runEnded);
  lab->findChild<QPushButton*>("compare")->click();
  ASSERT_TRUE(ended.wait(60000));
  QApplication::processEvents();
  expectOnScreen(*lab);
  EXPECT_TRUE(available().contains(lab->frameGeometry()))
      << lab->frameGeometry() << " on " << available();
  closeWith(lab);
}

INSTANTIATE_TEST_SUITE_P(Lab, LabPlacementTest, ::testing::Values(kCompanions[2]),
                         [](const ::testing::TestParamInfo<Companion>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmere
