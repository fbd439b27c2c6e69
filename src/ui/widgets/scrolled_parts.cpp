#include "ui/widgets/scrolled_parts.h"

#include <QLayout>
#include <QScrollArea>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace quillmere {

int ScrolledParts::heightForWidth(int width) const {
  const QLayout* parts = layout();
  if (parts == nullptr || !parts->hasHeightForWidth()) return QWidget::heightForWidth(width);
  return std::max(minimumHeight(), parts->totalMinimumHeightForWidth(width));
}

QScrollArea* PutPartsInScrollArea(QWidget& window, QWidget& parts) {
  auto* scroll = new QScrollArea(&window);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->setWidget(&parts);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  return scroll;
}

QSize ScrolledLeastSize(const QWidget& parts) {
  return parts.minimumSizeHint().boundedTo(QSize(320, 240));
}

}  // namespace quillmere
