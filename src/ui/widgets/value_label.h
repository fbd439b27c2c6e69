#pragma once

#include "ui/widgets/number_label.h"

namespace quillmere {

// A label that shows a changing value. Assistive technology reads it as its accessible name
// followed by the value at that moment ("Learning rate of the next run: 4.300"), and the value
// alone as its value, so the name says what the number is and the number is never hidden behind
// it. The value is the text shown, or a word of its own while the label still shows the text it
// was built with. Its numbers are drawn as a NumberLabel draws them.
class ValueLabel : public NumberLabel {
  Q_OBJECT

 public:
  explicit ValueLabel(QWidget* parent = nullptr);

  // While the label shows the text it has now, assistive technology reads `value` instead
  // ("not measured yet" for a caption that stands where a number will be written).
  void setUnwrittenValue(const QString& value);

  // What assistive technology reads as the label's value.
  QString accessibleValue() const;

 private:
  QString m_unwrittenText;
  QString m_unwrittenValue;
  bool m_hasUnwrittenValue = false;
};

}  // namespace quillmere
