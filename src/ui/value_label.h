#pragma once

#include <QLabel>

namespace quillmere {

// A label that shows a changing value. Assistive technology reads it as its accessible name
// followed by the text shown at that moment ("Learning rate: 4.300"), and the text alone as its
// value, so the name says what the number is and the number is never hidden behind it.
class ValueLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ValueLabel(QWidget* parent = nullptr);
};

}  // namespace quillmere
