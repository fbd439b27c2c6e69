#include "ui/widgets/wrapped_label.h"

#include <QEvent>
#include <algorithm>

namespace quillmere {

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const {
  if (width != m_measuredWidth || text() != m_measuredText) {
    m_measuredText = text();
    m_measuredWidth = width;
    m_measuredHeight = QLabel::heightForWidth(width);
  }
  return m_measuredHeight;
}

QSize WrappedLabel::sizeHint() const {
  const int width = std::max(minimumSizeHint().width(), this->width());
  return {width, heightForWidth(width)};
}

QSize WrappedLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  return {8 * fontMetrics().averageCharWidth() + margins.left() + margins.right(),
          fontMetrics().height() + margins.top() + margins.bottom()};
}

void WrappedLabel::changeEvent(QEvent* event) {
  // Another font or style lays the same text out at another height.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    m_measuredWidth = -1;
  }
  QLabel::changeEvent(event);
}

}  // namespace quillmere
