#pragma once

#include "ui/number_label.h"

namespace quillmere {

// A label that shows a changing value. Assistive technology reads it as its accessible name
// followed by the text shown at that moment ("Learning rate: 4.300"), and the text alone as its
// value, so the name says what the number is and the number is never hidden behind it. Its
// numbers are drawn as a NumberLabel draws them.
class ValueLabel : public NumberLabel {
  Q_OBJECT

 public:
  explicit ValueLabel(QWidget* parent = nullptr);
};

}  // namespace quillmere
