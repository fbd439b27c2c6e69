/*
 * Shows a short text in a box with the colours and font of a tooltip, over a parent whose size it
 * reads, so it must have one. The constructor leaves it hidden with a timer wired to hide();
 * showAt then sizes, places, raises and shows it, and sets the timer anew.
 */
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
  // Sized afresh for each text: a short notice after a long one is as small as its words.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const int widest = std::max(1, std::min(area->width() - 8, 320));
  const int chrome = 2 * (margin() + frameWidth());
  const QRect words = fontMetrics().boundingRect(QRect(0, 0, std::max(1, widest - chrome), 1 << 20),
                                                 Qt::TextWordWrap, text);
  const int width = std::min(widest, words.width() + chrome + 2);
  setFixedSize(width, heightForWidth(width));
  // The inner maximum keeps the clamp's bounds in order when the notice is larger than its parent;
  // it then starts at 0.
  move(std::clamp(at.x(), 0, std::max(0, area->width() - this->width())),
       std::clamp(at.y(), 0, std::max(0, area->height() - height())));
  raise();
  // Read before show(), which changes it: a notice already up is not announced again.
  const bool appears = isHidden();
  show();
  if (appears) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
  if (timeout > 0) {
    m_hideTimer.start(timeout);
  } else {
    // Otherwise the timer of an earlier notice would hide this one, which is meant to stay.
    m_hideTimer.stop();
  }
}

}  // namespace quillmere
