#pragma once

#include <QWidget>

namespace quillmere {

// The colour scale under the decision-surface maps, from false to true.
class SurfaceLegend : public QWidget {
  Q_OBJECT

 public:
  explicit SurfaceLegend(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmere
