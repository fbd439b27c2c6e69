#include "ui/surface/framed_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <utility>

#include "ui/widgets/focus_ring.h"

namespace quillmere {

FramedView::FramedView(MapFrameParts parts, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)) {}

const MapFrame& FramedView::frame() const {
  const double ratio = devicePixelRatioF();
  if (m_frameRatio != ratio || m_frameSize != size() || m_frameFont != font()) {
    m_frame = LayOutMapFrame(m_parts, size(), QFontMetricsF(font()), ratio);
    m_frameSize = size();
    m_frameFont = font();
    m_frameRatio = ratio;
  }
  return m_frame;
}

std::vector<PaintedText> FramedView::texts() const {
  return frame().texts;
}

void FramedView::paintFrame(QPainter& painter, const MapFrame& layout) const {
  painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
  painter.setBrush(Qt::NoBrush);
  // The border runs half a pixel outside the square, around the map rather than centred on its
  // edge.
  painter.drawRect(layout.square.adjusted(-0.5, -0.5, 0.5, 0.5));
  for (const QLineF& mark : layout.marks) painter.drawLine(mark);
  painter.setFont(font());
  PaintTexts(painter, layout.texts);
}

void FramedView::paintFocus(QPainter& painter) const {
  PaintFocusRing(painter, *this);
}

QSize FramedView::sizeHint() const {
  return MapFrameHint(m_parts, QFontMetricsF(font()));
}

QSize FramedView::minimumSizeHint() const {
  return MapFrameMinimum(m_parts, QFontMetricsF(font()));
}

}  // namespace quillmere
