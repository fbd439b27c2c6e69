#include "ui/surface/surface_legend.h"

#include <QPainter>

#include "ui/surface/surface_pictures.h"

namespace quillmere {

SurfaceLegend::SurfaceLegend(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("surfaceLegend"));
  setAccessibleName(QStringLiteral("Colour scale"));
  setAccessibleDescription(QStringLiteral(
      "Blue where a node puts out 0.1 (false) or less, near white at 0.5, red at 0.9 (true) or "
      "more. Dark lines mark 0.5; points are the training rows, filled by their target, hollow "
      "when a cell is not a number."));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SurfaceLegend::sizeHint() const {
  return {240, fontMetrics().height() * 2 + 20};
}

void SurfaceLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  PaintSurfaceLegend(painter, rect());
}

}  // namespace quillmere
