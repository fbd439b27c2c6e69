#include "ui/widgets/focus_ring.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace quillmere {

void PaintFocusRing(QPainter& painter, const QWidget& view) {
  if (!view.hasFocus()) return;
  painter.save();
  painter.setPen(QPen(view.palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(view.rect()).adjusted(1, 1, -1, -1));
  painter.restore();
}

}  // namespace quillmere
