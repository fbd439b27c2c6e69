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

// The cursor stops at these ends when a step would pass them: 145 + 10 gives 150.
constexpr int kCursorLow = -50;   // -0.5 in hundredths
constexpr int kCursorHigh = 150;  // 1.5

// The base class is built from this result before m_node is set, so the node comes as an argument.
// A small map leaves `across` and `upwards` empty.
MapFrameParts mapFrameParts(NodeId node, bool large) {
  MapFrameParts parts;
  parts.title = SurfaceMapTitle(node);
  if (large) {
    parts.across = QStringLiteral("input 1");
    parts.upwards = QStringLiteral("input 2");
  }
  parts.low = kPlaneLow;
  parts.high = kPlaneHigh;
  parts.ticks = {0, 1};
  parts.leastLines = large ? 5 : 3;
  parts.hintLines = large ? 11.5 : 5.5;
  return parts;
}

}  // namespace

SurfaceMapView::SurfaceMapView(NodeId node, bool large, QWidget* parent)
    : FramedView(mapFrameParts(node, large), parent), m_node(node) {
  setObjectName(node == NodeId::Output    ? QStringLiteral("surfaceOutput")
                : node == NodeId::Hidden1 ? QStringLiteral("surfaceHidden1")
                                          : QStringLiteral("surfaceHidden2"));
  setAccessibleName(SurfaceMapName(node));
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and the read-out would not follow
  // a hovering mouse.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setLayoutDirection(Qt::LeftToRight);  // input 1 grows to the right in every locale
}

int SurfaceMapView::deviceSide() const {
  return frame().deviceSide;
}

QRectF SurfaceMapView::mapArea() const {
  return frame().square;
}

QImage SurfaceMapView::setImage(QImage image) {
  const bool sameSize = image.size() == m_image.size();
  // After the swap `image` holds the old map, which goes back to the caller; the first call
  // returns a null image.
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
  // An empty square contains no point, so the divisions below never meet a zero side. The widget's
  // y grows downwards, hence the top edge is kPlaneHigh.
  if (!area.contains(pos)) return std::nullopt;
  return PlanePoint{kPlaneLow + kPlaneSpan * (pos.x() - area.left()) / area.width(),
                    kPlaneHigh - kPlaneSpan * (pos.y() - area.top()) / area.height()};
}

QPointF SurfaceMapView::positionOf(PlanePoint point) const {
  const QRectF area = mapArea();
  // The rendered picture places its points with the same two functions, so the cross lands where a
  // row with these inputs is drawn.
  return {area.left() + ColumnAt(point.x1, area.width()),
          area.top() + RowAt(point.x2, area.height())};
}

std::optional<PlanePoint> SurfaceMapView::cursor() const {
  if (!hasFocus()) return std::nullopt;
  return PlanePoint{m_cursorX / 100.0, m_cursorY / 100.0};
}

std::optional<PlanePoint> SurfaceMapView::readOutPoint() const {
  if (m_mouse) {
    // m_mouse is also set over the title and the axes; there pointAt() gives nothing and the
    // keyboard cursor takes over.
    if (const std::optional<PlanePoint> point = pointAt(*m_mouse)) return point;
  }
  return cursor();
}

void SurfaceMapView::paintMap(QPainter& painter, bool onScreen) const {
  const MapFrame& layout = frame();
  const QRectF& area = layout.square;
  if (!m_image.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_image.width() != layout.deviceSide);
    painter.drawImage(area, m_image);
  } else {
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Computing…"));
  }
  paintFrame(painter, layout);
  if (!onScreen) return;
  paintCursor(painter);
  paintFocus(painter);
}

void SurfaceMapView::paintCursor(QPainter& painter) const {
  if (const std::optional<PlanePoint> point = cursor()) {
    // A cross with a white core, so it shows on either colour.
    const QPointF at = positionOf(*point);
    // The wide white strokes go first and the thin dark ones over them, which leaves a dark line
    // with white edges; the other order would hide the dark line.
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
  // A missing map has width 0 and so normally goes to paintMap(), which writes the waiting text. A
  // dirty rectangle that reaches past the square goes there too.
  if (area.contains(QRectF(event->rect())) && m_image.width() == deviceSide()) {
    // Only the square, for a new map of the same size: the title and the axes stay.
    painter.drawImage(area, m_image);
    // The image has just covered the cross, so it is drawn again.
    paintCursor(painter);
    return;
  }
  paintMap(painter, true);
}

void SurfaceMapView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // resizeEvent() does not read its argument, so null will do.
  if (event->type() == QEvent::FontChange) resizeEvent(nullptr);  // the frame takes other room
}

void SurfaceMapView::resizeEvent(QResizeEvent*) {
  // Many resizes leave the square as it was, and then no new map is asked for. m_lastSide starts
  // at 0, so the first real side is announced.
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
  // In hundredths: an arrow key moves by 0.1, from 0.50 to 0.60, and with Shift by 0.01.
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
      // Other keys go to the base class, so that they can still reach the parent.
      QWidget::keyPressEvent(event);
      return;
  }
  m_cursorX = std::clamp(m_cursorX + dx, kCursorLow, kCursorHigh);
  m_cursorY = std::clamp(m_cursorY + dy, kCursorLow, kCursorHigh);
  update();
  Q_EMIT pointChanged();
}

void SurfaceMapView::focusInEvent(QFocusEvent*) {
  // The cross depends on hasFocus(), so a change of focus alone changes both the picture and the
  // point read out.
  update();
  Q_EMIT pointChanged();
}

void SurfaceMapView::focusOutEvent(QFocusEvent*) {
  update();
  Q_EMIT pointChanged();
}

}  // namespace quillmere
