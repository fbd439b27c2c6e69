#pragma once

#include <QMargins>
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

// Places the companion so on the main window's screen, at the size it asks for itself
// (sizeHint) or the size it has, whichever is larger, both within the screen. Called when the
// companion is first shown: once the user has moved or resized it, it is left where it is.
void PlaceCompanion(QWidget& companion, const QWidget& main);

}  // namespace quillmere
