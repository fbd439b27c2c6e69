#include "ui/surface/surface_map_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/surface/surface_texts.h"

namespace quillmere {
namespace {

constexpr int kCursorLow = -50;   // -0.5 in hundredths
constexpr int kCursorHigh = 150;  // 1.5

}  // namespace

SurfaceMapView::SurfaceMapView(NodeId node, bool large, QWidget* parent)
    : QWidget(parent), m_node(node), m_large(large) {
  setObjectName(node == NodeId::Output    ? QStringLiteral("surfaceOutput")
                : node == NodeId::Hidden1 ? QStringLiteral("surfaceHidden1")
                                          : QStringLiteral("surfaceHidden2"));
  setAccessibleName(SurfaceMapName(node));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

SurfaceMapView::Margins SurfaceMapView::margins() const {
  const int line = fontMetrics().height();
  if (m_large) return {line * 2 + 6, line + 4, 8, line * 2 + 6};
  return {line + 8, line + 4, 8, line + 6};
}

QSize SurfaceMapView::sizeHint() const {
  const Margins m = margins();
  const int side = m_large ? 168 : 76;
  return {m.left + side + m.right, m.top + side + m.bottom};
}

QSize SurfaceMapView::minimumSizeHint() const {
  const Margins m = margins();
  return {m.left + 40 + m.right, m.top + 40 + m.bottom};
}

int SurfaceMapView::deviceSide() const {
  const Margins m = margins();
  const int side = std::min(width() - m.left - m.right, height() - m.top - m.bottom);
  return std::max(1, static_cast<int>(std::floor(std::max(side, 1) * devicePixelRatioF())));
}

QRectF SurfaceMapView::mapArea() const {
  const Margins m = margins();
  const double ratio = devicePixelRatioF();
  const double side = deviceSide() / ratio;
  // Centred in the room left by the margins, its corner on a device pixel.
  const double roomX = width() - m.left - m.right;
  const double roomY = height() - m.top - m.bottom;
  const double left = std::floor((m.left + (roomX - side) / 2) * ratio) / ratio;
  const double top = std::floor((m.top + (roomY - side) / 2) * ratio) / ratio;
  return {left, top, side, side};
}

QImage SurfaceMapView::setImage(QImage image) {
  const bool sameSize = image.size() == m_image.size();
  std::swap(m_image, image);
  if (sameSize) {
    update(mapArea().toAlignedRect());
  } else {
    update();
  }
  return image;
}

std::optional<PlanePoint> SurfaceMapView::pointAt(QPointF pos) const {
  const QRectF area = mapArea();
  if (!area.contains(pos)) return std::nullopt;
  return PlanePoint{kPlaneLow + kPlaneSpan * (pos.x() - area.left()) / area.width(),
                    kPlaneHigh - kPlaneSpan * (pos.y() - area.top()) / area.height()};
}

QPointF SurfaceMapView::positionOf(PlanePoint point) const {
  const QRectF area = mapArea();
  return {area.left() + ColumnAt(point.x1, area.width()),
          area.top() + RowAt(point.x2, area.height())};
}

std::optional<PlanePoint> SurfaceMapView::cursor() const {
  if (!hasFocus()) return std::nullopt;
  return PlanePoint{m_cursorX / 100.0, m_cursorY / 100.0};
}

std::optional<PlanePoint> SurfaceMapView::readOutPoint() const {
  if (m_mouse) {
    if (const std::optional<PlanePoint> point = pointAt(*m_mouse)) return point;
  }
  return cursor();
}

void SurfaceMapView::paintMap(QPainter& painter, bool onScreen) const {
  const QRectF area = mapArea();
  const Margins m = margins();
  const QColor text = palette().color(QPalette::WindowText);
  painter.setFont(font());
  painter.setPen(text);
  painter.drawText(QRectF(area.left() - 20, 0, area.width() + 40, m.top - 2),
                   Qt::AlignHCenter | Qt::AlignBottom, SurfaceMapTitle(m_node));
  if (!m_image.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_image.width() != deviceSide());
    painter.drawImage(area, m_image);
  } else {
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Computing…"));
  }
  painter.setPen(QPen(text, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(-0.5, -0.5, 0.5, 0.5));

  // The axes' marks at 0 and 1.
  const QFontMetricsF metrics(font());
  for (int at : {0, 1}) {
    const QString label = QString::number(at);
    const double x = area.left() + ColumnAt(at, area.width());
    const double y = area.top() + RowAt(at, area.height());
    painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 4));
    painter.drawLine(QPointF(area.left() - 4, y), QPointF(area.left(), y));
    painter.drawText(QRectF(x - 20, area.bottom() + 4, 40, metrics.height()), Qt::AlignHCenter,
                     label);
    painter.drawText(QRectF(area.left() - 6 - 40, y - metrics.height() / 2, 40, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  if (m_large) {
    painter.drawText(
        QRectF(area.left(), area.bottom() + 4 + metrics.height(), area.width(), metrics.height()),
        Qt::AlignHCenter, QStringLiteral("input 1"));
    painter.save();
    painter.translate(area.left() - 8 - metrics.height() * 1.2, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -metrics.height(), area.height(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("input 2"));
    painter.restore();
  }
  if (!onScreen) return;
  paintCursor(painter);
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void SurfaceMapView::paintCursor(QPainter& painter) const {
  if (const std::optional<PlanePoint> point = cursor()) {
    // A cross with a white core, so it shows on either colour.
    const QPointF at = positionOf(*point);
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(26, 26, 26), 1.0}}) {
      painter.setPen(QPen(colour, width));
      painter.drawLine(at - QPointF(7, 0), at + QPointF(7, 0));
      painter.drawLine(at - QPointF(0, 7), at + QPointF(0, 7));
    }
  }
}

bool SurfaceMapView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    showToolTip(help->pos(), help->globalPos());
    return true;
  }
  return QWidget::event(event);
}

void SurfaceMapView::showToolTip(QPoint pos, QPoint globalPos) {
  const std::optional<PlanePoint> point = pointAt(pos);
  if (point && m_readOut) {
    QToolTip::showText(globalPos, m_readOut(*point), this);
  } else {
    QToolTip::hideText();
  }
}

void SurfaceMapView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRectF area = mapArea();
  if (area.contains(QRectF(event->rect())) && m_image.width() == deviceSide()) {
    // Only the square, for a new map of the same size: the title and the axes stay.
    painter.drawImage(area, m_image);
    paintCursor(painter);
    return;
  }
  paintMap(painter, true);
}

void SurfaceMapView::resizeEvent(QResizeEvent*) {
  if (deviceSide() != m_lastSide) {
    m_lastSide = deviceSide();
    Q_EMIT sideChanged();
  }
}

void SurfaceMapView::mouseMoveEvent(QMouseEvent* event) {
  m_mouse = event->position();
  // A tooltip already up follows the mouse with the numbers of the new point.
  if (QToolTip::isVisible()) {
    showToolTip(event->position().toPoint(), event->globalPosition().toPoint());
  }
  Q_EMIT pointChanged();
}

void SurfaceMapView::leaveEvent(QEvent*) {
  m_mouse.reset();
  Q_EMIT pointChanged();
}

void SurfaceMapView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 1 : 10;
  int dx = 0;
  int dy = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      dx = -step;
      break;
    case Qt::Key_Right:
      dx = step;
      break;
    case Qt::Key_Up:
      dy = step;
      break;
    case Qt::Key_Down:
      dy = -step;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  m_cursorX = std::clamp(m_cursorX + dx, kCursorLow, kCursorHigh);
  m_cursorY = std::clamp(m_cursorY + dy, kCursorLow, kCursorHigh);
  update();
  Q_EMIT pointChanged();
}

void SurfaceMapView::focusInEvent(QFocusEvent*) {
  update();
  Q_EMIT pointChanged();
}

void SurfaceMapView::focusOutEvent(QFocusEvent*) {
  update();
  Q_EMIT pointChanged();
}

}  // namespace quillmere
