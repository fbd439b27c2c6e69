#include "ui/widgets/notice.h"

#include <QAccessible>
#include <QToolTip>
#include <algorithm>

namespace quillmere {

Notice::Notice(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("notice"));
  setAccessibleName(QStringLiteral("Notice"));
  setWordWrap(true);
  setFrameShape(QFrame::Box);
  setMargin(4);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setFont(QToolTip::font());
  hide();
  m_hideTimer.setSingleShot(true);
  connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void Notice::showAt(const QString& text, QPoint at, int timeout) {
  const QWidget* area = parentWidget();
  setText(text);
  setAccessibleName(text);
  const int width = std::min(area->width() - 8, 320);
  setFixedWidth(width);
  setFixedHeight(heightForWidth(width));
  move(std::clamp(at.x(), 0, std::max(0, area->width() - this->width())),
       std::clamp(at.y(), 0, std::max(0, area->height() - height())));
  raise();
  const bool appears = isHidden();
  show();
  if (appears) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  if (timeout > 0) {
    m_hideTimer.start(timeout);
  } else {
    m_hideTimer.stop();
  }
}

}  // namespace quillmere
