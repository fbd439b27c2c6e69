#pragma once

#include <QWidget>
#include <vector>

#include "ui/surface/map_frame.h"

namespace quillmere {

// A widget that shows a square plane in a map frame (its title, its axes' numbers and names), laid
// out from the widget's font, size and device pixels at every size.
class FramedView : public QWidget {
  Q_OBJECT

 public:
  // The title, the axes' numbers and names, where they are painted.
  std::vector<PaintedText> texts() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  FramedView(MapFrameParts parts, QWidget* parent);

  // The frame as the widget is now, worked out again only when its size, font or device pixels
  // have changed since it was last asked for.
  const MapFrame& frame() const;
  // Paints the square's border, the axes' marks and the texts of `layout`.
  void paintFrame(QPainter& painter, const MapFrame& layout) const;
  // Paints the focus frame round the whole widget while it has the focus.
  void paintFocus(QPainter& painter) const;

 private:
  MapFrameParts m_parts;
  // The last frame worked out, and what it was worked out for.
  mutable MapFrame m_frame;
  mutable QSize m_frameSize;
  mutable QFont m_frameFont;
  mutable double m_frameRatio = 0;
};

}  // namespace quillmere
