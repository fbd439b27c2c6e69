#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "drawing/surface_map.h"
#include "ui/surface/framed_view.h"

namespace quillmere {

// One map of the decision-surface window: a square image of a node's output over the input
// plane, with its title just above it and the axes numbered at 0 and 1 (the large map also
// names them), laid out from the widget's font so that every text fits at every size. It takes the
// focus; the arrow keys then move a cursor over the plane (Shift for finer steps) whose point the
// read-out shows, as it shows the point under the mouse.
class SurfaceMapView : public FramedView {
  Q_OBJECT

 public:
  SurfaceMapView(NodeId node, bool large, QWidget* parent = nullptr);

  NodeId node() const { return m_node; }

  // The square the map fills, in the widget's coordinates, on whole device pixels.
  QRectF mapArea() const;
  // The square's side in device pixels.
  int deviceSide() const;

  // The map to show, drawn for deviceSide() (a map of another size is scaled until the next);
  // returns the map shown until now. Before the first, the square says that it is computed.
  QImage setImage(QImage image);
  const QImage& image() const { return m_image; }

  // The plane point at `pos` of the widget, or nothing outside the square.
  std::optional<PlanePoint> pointAt(QPointF pos) const;
  // Where a plane point lies in the widget.
  QPointF positionOf(PlanePoint point) const;

  // The point the read-out follows: the mouse's over the square, else the keyboard cursor's.
  std::optional<PlanePoint> readOutPoint() const;
  // The keyboard cursor, shown while the map has the focus.
  std::optional<PlanePoint> cursor() const;

  // The text the tooltip shows for a point.
  void setReadOut(std::function<QString(PlanePoint)> readOut) { m_readOut = std::move(readOut); }

  // Paints title, axes and map into `painter` at the widget's own coordinates; `onScreen` adds
  // the focus frame and the keyboard cursor.
  void paintMap(QPainter& painter, bool onScreen) const;

 Q_SIGNALS:
  // The mouse or the keyboard cursor moved to another point, or left the map.
  void pointChanged();
  // The square has another size in device pixels.
  void sideChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The keyboard cross, while the map has the focus.
  void paintCursor(QPainter& painter) const;
  void showToolTip(QPoint pos, QPoint globalPos);

  NodeId m_node;
  int m_lastSide = 0;
  QImage m_image;
  std::optional<QPointF> m_mouse;
  // The keyboard cursor in hundredths of the plane's units, so that steps add up exactly.
  int m_cursorX = 50;
  int m_cursorY = 50;
  std::function<QString(PlanePoint)> m_readOut;
};

}  // namespace quillmere
