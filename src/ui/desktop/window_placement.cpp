#include "ui/desktop/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace quillmere {
namespace {

// Room between the main window's frame and the companion's.
constexpr int kGap = 8;

// The frame moved the least way that puts it wholly inside `area`; a frame larger than the area
// has its top left corner at the area's.
QRect keptInside(QRect frame, const QRect& area) {
  const auto within = [](int at, int low, int high) {
    return std::clamp(at, low, std::max(low, high));
  };
  frame.moveLeft(within(frame.left(), area.left(), area.right() - frame.width() + 1));
  frame.moveTop(within(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  return frame;
}

// The margins of the window's frame, as the window system gives them (none before it is shown).
QMargins frameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// The companion's frame margins: its own once it has been shown, and until then the main
// window's, which stand in for them.
QMargins companionFrame(const QWidget& companion, const QWidget& main) {
  const QMargins own = frameMargins(companion);
  return own.isNull() && !companion.isVisible() ? frameMargins(main) : own;
}

const QScreen* screenOf(const QWidget& window) {
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The geometry PlaceCompanion gives the companion, on the main window's screen; nothing when
// there is no screen.
QRect companionPlace(const QWidget& companion, const QWidget& main) {
  const QScreen* screen = screenOf(main);
  if (!screen) return {};
  // A window never resized yet would take the size it asks for; the one it has is Qt's default.
  const QSize wanted = companion.testAttribute(Qt::WA_Resized)
                           ? companion.size().expandedTo(companion.sizeHint())
                           : companion.sizeHint();
  return CompanionGeometry(main.frameGeometry(), wanted, companionFrame(companion, main),
                           screen->availableGeometry());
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

QRect KeptOnScreen(QPoint frameTopLeft, QSize wanted, QMargins frame, const QRect& available) {
  const QSize most = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  const QSize inner = wanted.boundedTo(most).expandedTo(QSize(1, 1));
  return keptInside(QRect(frameTopLeft, inner.grownBy(frame)), available).marginsRemoved(frame);
}

void PlaceCompanion(QWidget& companion, const QWidget& main) {
  const QRect place = companionPlace(companion, main);
  if (!place.isNull()) companion.setGeometry(place);
}

CompanionPlacement::CompanionPlacement(QWidget& companion, const QWidget& main)
    : QObject(&companion), m_companion(companion), m_main(main), m_known(companion.geometry()) {
  companion.installEventFilter(this);
}

void CompanionPlacement::place() {
  // The size hints as the shown window's style and fonts make them.
  m_companion.ensurePolished();
  if (m_userPlaced) {
    bringOnScreen();
    return;
  }
  const QRect place = companionPlace(m_companion, m_main);
  if (!place.isNull()) setGeometry(place);
}

void CompanionPlacement::setGeometry(const QRect& geometry) {
  if (geometry == m_companion.geometry()) return;
  m_placing = true;
  m_companion.setGeometry(geometry);
  m_placing = false;
  m_known = m_companion.geometry();
}

void CompanionPlacement::bringOnScreen() {
  const QRect frame = m_companion.frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = screenOf(m_main);
  if (!screen || screen->availableGeometry().contains(frame)) return;
  setGeometry(KeptOnScreen(frame.topLeft(), m_companion.size(), companionFrame(m_companion, m_main),
                           screen->availableGeometry()));
}

bool CompanionPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_companion) return false;
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
      // The window system also reports the program's own changes, once they are made: those
      // leave the window where it already is.
      if (!m_placing && event->spontaneous() && m_companion.isVisible() &&
          m_companion.geometry() != m_known) {
        m_userPlaced = true;
      }
      m_known = m_companion.geometry();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace quillmere
