#pragma once

#include <QLineF>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "drawing/surface_map.h"
#include "ui/surface/framed_view.h"
#include "ui/surface/surface_texts.h"

namespace quillmere {

// The hidden plane's span on both axes: a little beyond the unit square, where every hidden
// output lies, so that no point sits on the edge.
inline constexpr double kHiddenPlaneLow = -0.2;
inline constexpr double kHiddenPlaneHigh = 1.2;

// The hidden plane: each training row placed at the two outputs the hidden nodes give it,
// HN(1).Output across and HN(2).Output upwards, filled by its target, with the output node's 0.5
// line in that plane (ON.Bias + w1 h1 + w2 h2 = 0) and its two sides tinted. It shows why the
// hidden layer solves XOR: rows that no straight line parts in the input plane are parted by one
// here. Four points and a line: painted on the window's thread from the window's copy.
class HiddenSpaceView : public FramedView {
  Q_OBJECT

 public:
  explicit HiddenSpaceView(QWidget* parent = nullptr);

  // What to show: the nine numbers and the rows, as the other maps have them.
  void setState(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows);

  // The square of the plane, in the widget's coordinates, on whole device pixels.
  QRectF mapArea() const;
  // Where the point (h1, h2) of the hidden plane lies in the widget.
  QPointF positionOf(double h1, double h2) const;

  // Paints the view, without the focus frame, into `painter` at the widget's own coordinates.
  void paintMap(QPainter& painter) const;

  // A row's label as it is painted: its text ("Train 2", "Train 1, 4", or the number alone where
  // the caption finds no room) and where it stands, in the widget's coordinates.
  struct RowLabel {
    QString text;
    QRectF rect;
  };
  // The rows' labels as the view paints them now.
  std::vector<RowLabel> rowLabels() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Where the rows' points were painted, and which were.
  struct RowPlaces {
    std::array<QPointF, 4> at{};
    std::array<bool, 4> shown{};
    std::optional<QLineF> line;  // the output's 0.5 line, where it crosses the plane
  };
  // The points' radius, in pixels.
  static constexpr double kRadius = 5;
  // Where the hidden outputs `h` lie in a plot whose square is `area`.
  static QPointF toWidget(const QRectF& area, QPointF h);
  // The steps of painting the map: the output's two sides with its line and the unit square,
  // the rows' points, and their labels.
  // Where the rows' points and the output's line lie in a plot whose square is `area`.
  RowPlaces rowPlaces(const QRectF& area) const;
  std::vector<RowLabel> labelsOf(const QRectF& area, const RowPlaces& places) const;
  void paintSides(QPainter& painter, const QRectF& area) const;
  void paintRows(QPainter& painter, const RowPlaces& places) const;
  void paintLabels(QPainter& painter, const std::vector<RowLabel>& labels) const;

  SurfaceParameters m_parameters{};
  std::array<SurfaceRow, 4> m_rows{};
};

}  // namespace quillmere
