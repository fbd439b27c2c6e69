/*
 * Gives the window a disabled layout that keeps no items and hints at the window's present size.
 */
#include "ui/main_window/placed_layout.h"

#include <QWidget>

namespace quillmere {

PlacedLayout::PlacedLayout(QWidget* window) : QLayout(window) {
  setEnabled(false);
  setSizeConstraint(QLayout::SetNoConstraint);
}

void PlacedLayout::addItem(QLayoutItem* item) {
  // QLayout hands over ownership with the item, so dropping it without deleting would leak it.
  delete item;  // nothing is placed by the layout
}

QSize PlacedLayout::sizeHint() const {
  const QWidget* window = parentWidget();
  return window ? window->size() : QSize();
}

}  // namespace quillmere
