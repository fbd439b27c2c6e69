#include "ui/widgets/left_to_right_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace quillmere {

LeftToRightComboBox::LeftToRightComboBox(QWidget* parent) : QComboBox(parent) {
  setLayoutDirection(Qt::LeftToRight);
}

void LeftToRightComboBox::paintEvent(QPaintEvent*) {
  // What QComboBox paints, with the painter in the box's direction rather than the program's.
  QStylePainter painter(this);
  painter.setLayoutDirection(layoutDirection());
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace quillmere
