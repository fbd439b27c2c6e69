#include "ui/desktop/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace quillmere {
namespace {

// Room between the main window's frame and the companion's.
constexpr int kGap = 8;

// The frame moved the least way that puts it wholly inside `area` (it fits: it is no larger).
QRect keptInside(QRect frame, const QRect& area) {
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  return frame;
}

}  // namespace

QRect CompanionGeometry(const QRect& mainFrame, QSize wanted, QMargins frame,
                        const QRect& available) {
  const QSize most(std::max(1, available.width() - frame.left() - frame.right()),
                   std::max(1, available.height() - frame.top() - frame.bottom()));
  const QSize inner = wanted.boundedTo(most).expandedTo(QSize(1, 1));
  const QSize outer = inner.grownBy(frame);
  const std::array<QRect, 4> beside{
      QRect(QPoint(mainFrame.right() + 1 + kGap, mainFrame.top()), outer),
      QRect(QPoint(mainFrame.left() - kGap - outer.width(), mainFrame.top()), outer),
      QRect(QPoint(mainFrame.left(), mainFrame.bottom() + 1 + kGap), outer),
      QRect(QPoint(mainFrame.left(), mainFrame.top() - kGap - outer.height()), outer),
  };
  // Beside it where it fits across (to the side) or down (below, above), pushed onto the screen
  // the other way; else over the main window.
  QRect chosen;
  for (std::size_t side = 0; side < beside.size() && chosen.isNull(); ++side) {
    const QRect& place = beside[side];
    const bool across = side < 2;
    const bool fits = across
                          ? place.left() >= available.left() && place.right() <= available.right()
                          : place.top() >= available.top() && place.bottom() <= available.bottom();
    if (fits) chosen = keptInside(place, available);
  }
  if (chosen.isNull()) {
    chosen = keptInside(QRect(QPoint(0, 0), outer)
                            .translated(mainFrame.center() - QRect(QPoint(0, 0), outer).center()),
                        available);
  }
  return chosen.marginsRemoved(frame);
}

void PlaceCompanion(QWidget& companion, const QWidget& main) {
  const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame's margins, as the window system gives them to a window already shown; a window not
  // shown yet has none, and the main window's stand in for them.
  const QWidget& framed = companion.isVisible() ? companion : main;
  const QRect outer = framed.frameGeometry(), inner = framed.geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QSize wanted = companion.size().expandedTo(companion.sizeHint());
  companion.setGeometry(
      CompanionGeometry(main.frameGeometry(), wanted, frame, screen->availableGeometry()));
}

}  // namespace quillmere
