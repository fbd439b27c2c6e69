#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillmere {

// Where a companion window goes, its frame and all, given the main window's frame, the size the
// companion would like (without its frame), the frame's margins and the screen's available
// area: no larger than that area, beside the main window where there is room (to its right, else
// to its left, else below, else above, each lined up with the main window's top or left edge and
// pushed back onto the screen), and else over it, wholly on the screen.
// Returns the companion's geometry without its frame, as QWidget::setGeometry takes it.
QRect CompanionGeometry(const QRect& mainFrame, QSize wanted, QMargins frame,
                        const QRect& available);

// A window of `wanted` size (without its frame) whose frame's top left corner would be at
// `frameTopLeft`, made no larger than `available` and moved the least way onto it. A window that
// cannot be made that small (its least size is larger) keeps that corner within the area, so
// that its title bar stays on the screen. Returns its geometry without its frame.
QRect KeptOnScreen(QPoint frameTopLeft, QSize wanted, QMargins frame, const QRect& available);

// Places the companion so on the main window's screen, at the size it asks for itself
// (sizeHint) or the size it has been given, whichever is larger, both within the screen.
void PlaceCompanion(QWidget& companion, const QWidget& main);

// Keeps a companion window on its main window's screen, from the moment it is made. Each time
// it is about to be shown (place()) it goes beside the main window, at the size it chose itself
// (as it asks for it then, never beyond the screen's available area), until the user moves or
// resizes it; while it is shown it never resizes itself, whatever its texts ask for. From then on it is left where
// the user put it, at the user's size, and only brought back onto the screen when it would be
// shown where it is not wholly on one (the screens changed meanwhile).
//
// The program's own moves and resizes of the window are made with a flag set; a move or resize
// that the window system reports (a spontaneous event) while the window is shown and the flag is
// not set, and that does not just confirm the geometry the window has already, is the user's.
// It lives as long as the companion: it is the companion's child, and filters its events.
class CompanionPlacement : public QObject {
 public:
  CompanionPlacement(QWidget& companion, const QWidget& main);

  // Places the companion as it is about to be shown.
  void place();
  // Whether the user has moved or resized the companion since it was made.
  bool userPlaced() const { return m_userPlaced; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The companion's geometry as the program sets it.
  void setGeometry(const QRect& geometry);
  // The companion wholly on the screen it is mostly on (the main window's when on none).
  void bringOnScreen();

  QWidget& m_companion;
  const QWidget& m_main;
  bool m_placing = false;     // the program is moving or resizing the companion
  bool m_userPlaced = false;  // the user has moved or resized it
  QRect m_known;              // the geometry the companion was last seen at
};

}  // namespace quillmere
