#pragma once

class QPainter;
class QWidget;

namespace quillmere {

// The ring that a view painted by hand draws round itself while it has the keyboard: two pixels
// in the colour of a selection, just inside its edge. Nothing while it has not.
void PaintFocusRing(QPainter& painter, const QWidget& view);

}  // namespace quillmere
