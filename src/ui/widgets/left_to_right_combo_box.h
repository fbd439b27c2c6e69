#pragma once

#include <QComboBox>

namespace quillmere {

// A combo box of English texts, which read from left to right in every locale. Under a
// right-to-left layout the style draws a combo box's text in the program's direction whatever the
// box's own, and "10 runs a second" would read "runs a second 10"; this one draws it in its own
// direction, left to right.
class LeftToRightComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit LeftToRightComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillmere
