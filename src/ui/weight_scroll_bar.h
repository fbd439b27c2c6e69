#pragma once

#include <QScrollBar>

namespace quillmere {

// A horizontal scroll bar drawn flat and whole: arrow buttons, a plain track and a raised thumb,
// placed where the style puts them, so every pixel of its rectangle is its own. The window then
// never repaints beneath it, and a change of position costs a few filled rectangles instead of a
// shaded style's gradients.
class WeightScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit WeightScrollBar(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmere
