#pragma once

#include <QScrollBar>

namespace quillmere {

// A horizontal scroll bar drawn flat and whole: arrow buttons, a plain track and a raised thumb,
// placed where the style puts them, so every pixel of its rectangle is its own. The window then
// never repaints beneath it, and a change of position costs a few filled rectangles instead of a
// shaded style's gradients.
//
// Besides a drag, the user can set the number from where the thumb stands: Enter or Space on the
// focused bar, or assistive technology setting the bar's value, which moves the thumb there
// first. Both report thumbSet, as a drag ending at that position reports sliderMoved.
class WeightScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit WeightScrollBar(QWidget* parent = nullptr);

  // Moves the thumb to `position` (within the range) and sets the number from it.
  void setFromPosition(int position);

 Q_SIGNALS:
  // The user set the number from the thumb at `position`.
  void thumbSet(int position);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmere
