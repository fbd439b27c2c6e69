#pragma once

#include <QWidget>
#include <vector>

#include "ui/surface/map_frame.h"

namespace quillmere {

// The colour scale under the decision-surface maps, from false to true, with its heading and
// its numbers, which keep their places in every locale.
class SurfaceLegend : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceLegend(QWidget* parent = nullptr);

  // The heading and the numbers under the bar, where they are painted.
  std::vector<PaintedText> texts() const;
  // The bar of colours.
  QRectF bar() const;
  // Paints the scale into `painter` at the widget's own coordinates.
  void paintLegend(QPainter& painter) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmere
