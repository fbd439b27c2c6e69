#include "ui/surface/hidden_space_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <cmath>

#include "drawing/surface_colors.h"

namespace quillmere {
namespace {

constexpr double kLow = kHiddenPlaneLow;
constexpr double kHigh = kHiddenPlaneHigh;

// The part of `polygon` where `sum` is above 0, and where its edges cross sum = 0.
struct Clipped {
  QPolygonF polygon;
  std::vector<QPointF> crossings;
};

template <typename Sum>
Clipped clipAbove(const QPolygonF& polygon, Sum sum) {
  Clipped out;
  for (qsizetype i = 0; i < polygon.size(); ++i) {
    const QPointF a = polygon[i];
    const QPointF b = polygon[(i + 1) % polygon.size()];
    const double sa = sum(a);
    const double sb = sum(b);
    if (sa > 0) out.polygon << a;
    if ((sa > 0) != (sb > 0)) {
      const QPointF at = a + (b - a) * (sa / (sa - sb));
      out.polygon << at;
      out.crossings.push_back(at);
    }
  }
  return out;
}

QColor qColor(SurfaceRgb rgb) {
  return QColor::fromRgb(rgb);
}

MapFrameParts hiddenFrameParts() {
  MapFrameParts parts;
  parts.title = QStringLiteral("Rows in the hidden plane");
  parts.across = QStringLiteral("HN(1) output");
  parts.upwards = QStringLiteral("HN(2) output");
  parts.low = kLow;
  parts.high = kHigh;
  parts.ticks = {0, 1};
  parts.leastLines = 5;
  parts.hintLines = 11.5;
  return parts;
}

}  // namespace

HiddenSpaceView::HiddenSpaceView(QWidget* parent) : FramedView(hiddenFrameParts(), parent) {
  setObjectName(QStringLiteral("surfaceHiddenSpace"));
  setAccessibleName(QStringLiteral("Hidden plane map"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::StrongFocus);      // Tab reaches it, and so does a screen reader
  setLayoutDirection(Qt::LeftToRight);  // HN(1) grows to the right in every locale
}

void HiddenSpaceView::setState(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows) {
  m_parameters = p;
  m_rows = rows;
  const QString description = HiddenSpaceDescription(p, rows);
  if (accessibleDescription() != description) setAccessibleDescription(description);
  update();
}

QRectF HiddenSpaceView::mapArea() const {
  return frame().square;
}

QPointF HiddenSpaceView::positionOf(double h1, double h2) const {
  return toWidget(mapArea(), {h1, h2});
}

QPointF HiddenSpaceView::toWidget(const QRectF& area, QPointF h) {
  const double span = kHigh - kLow;
  return {area.left() + (h.x() - kLow) / span * area.width(),
          area.bottom() - (h.y() - kLow) / span * area.height()};
}

void HiddenSpaceView::paintMap(QPainter& painter) const {
  const MapFrame& layout = frame();
  const QRectF& area = layout.square;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(area);
  paintSides(painter, area);
  const RowPlaces places = paintRows(painter, area);
  paintLabels(painter, area, places);
  painter.restore();
  // The frame, its marks and its texts.
  paintFrame(painter, layout);
}

void HiddenSpaceView::paintSides(QPainter& painter, const QRectF& area) const {
  const auto toWidgetPolygon = [&](const QPolygonF& polygon) {
    QPolygonF out;
    for (const QPointF& h : polygon) out << toWidget(area, h);
    return out;
  };
  // The output's two sides, tinted: its sum ON.Bias + w1 h1 + w2 h2 is above 0 on the true side.
  const NodeWeights on = WeightsOf(m_parameters, NodeId::Output);
  const QPolygonF plane(QRectF(QPointF(kLow, kLow), QPointF(kHigh, kHigh)));
  const auto sum = [&](QPointF h) { return NodeSum(m_parameters, NodeId::Output, h.x(), h.y()); };
  const auto negated = [&](QPointF h) { return -sum(h); };
  const bool finite =
      std::isfinite(on.bias) && std::isfinite(on.weight1) && std::isfinite(on.weight2);
  const Clipped above = finite ? clipAbove(plane, sum) : Clipped{};
  const Clipped below = finite ? clipAbove(plane, negated) : Clipped{};
  // The sides need no smoothing: where they meet, the output's line is drawn over them.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(qColor(kNotANumberColor).lighter(150));  // no line: neither side
  painter.drawRect(area);
  painter.setBrush(qColor(SurfaceColor(0.3)));
  painter.drawPolygon(toWidgetPolygon(below.polygon));
  painter.setBrush(qColor(SurfaceColor(0.7)));
  painter.drawPolygon(toWidgetPolygon(above.polygon));
  painter.restore();

  // Where the hidden outputs can lie.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
  painter.drawRect(QRectF(toWidget(area, {0, 1}), toWidget(area, {1, 0})));

  // The output's 0.5 line, where the sum is 0.
  if (above.crossings.size() == 2) {
    painter.setPen(QPen(qColor(kLineColor), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(toWidget(area, above.crossings[0]), toWidget(area, above.crossings[1]));
  }
}

HiddenSpaceView::RowPlaces HiddenSpaceView::paintRows(QPainter& painter, const QRectF& area) const {
  // The rows at their hidden outputs, filled by their target; a row with a cell that is not a
  // number hollow.
  RowPlaces places;
  for (std::size_t r = 0; r < 4; ++r) {
    const SurfaceRow& row = m_rows[r];
    const NodeOutputs out = OutputsAt(m_parameters, row.input1, row.input2);
    if (!std::isfinite(out.hidden1) || !std::isfinite(out.hidden2)) continue;
    const QPointF at = toWidget(area, {out.hidden1, out.hidden2});
    places.at[r] = at;
    places.shown[r] = true;
    const QColor fill = row.target ? qColor(SurfaceColor(*row.target)) : qColor(kNotANumberColor);
    const QColor rim = qColor(kLineColor);
    if (row.complete) {
      painter.setPen(QPen(rim, 1));
      painter.setBrush(Qt::white);
      painter.drawEllipse(at, kRadius + 1.5, kRadius + 1.5);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawEllipse(at, kRadius, kRadius);
    } else {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(rim, 1));
      painter.drawEllipse(at, kRadius + 1.5, kRadius + 1.5);
      painter.drawEllipse(at, kRadius - 1.5, kRadius - 1.5);
      painter.setPen(QPen(fill, 2));
      painter.drawEllipse(at, kRadius, kRadius);
    }
  }
  return places;
}

void HiddenSpaceView::paintLabels(QPainter& painter, const QRectF& area,
                                  const RowPlaces& places) const {
  // Each row's number beside its point; rows that fall on one place share one label.
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF metrics(font());
  const auto& [at, shown] = places;
  std::array<bool, 4> labelled{};
  std::vector<QRectF> placed;
  for (std::size_t r = 0; r < 4; ++r) {
    if (!shown[r] || labelled[r]) continue;
    QStringList numbers;
    for (std::size_t other = r; other < 4; ++other) {
      if (shown[other] && !labelled[other] && QLineF(at[r], at[other]).length() < 2 * kRadius + 2) {
        numbers << QString::number(other);
        labelled[other] = true;
      }
    }
    const QString label = numbers.join(QStringLiteral(", "));
    const double width = std::ceil(metrics.horizontalAdvance(label)) + 2;
    // Beside the point, at the first corner inside the square that covers no other point or
    // label: up and to the right, up and to the left, down and to the right, down and to the left.
    const QSizeF size(width, metrics.height());
    const double off = kRadius + 2;
    const std::array<QPointF, 4> corners{at[r] + QPointF(off, -off - size.height()),
                                         at[r] + QPointF(-off - width, -off - size.height()),
                                         at[r] + QPointF(off, off),
                                         at[r] + QPointF(-off - width, off)};
    QRectF place(corners[0], size);
    for (const QPointF& corner : corners) {
      const QRectF candidate(corner, size);
      bool free = area.contains(candidate);
      for (const QRectF& taken : placed) free = free && !taken.intersects(candidate);
      for (std::size_t other = 0; other < 4; ++other) {
        const QRectF point(at[other] - QPointF(off, off), QSizeF(2 * off, 2 * off));
        free = free && !(shown[other] && point.intersects(candidate));
      }
      if (free) {
        place = candidate;
        break;
      }
    }
    placed.push_back(place);
    PaintTexts(painter, {{label, place, Qt::AlignLeft | Qt::AlignVCenter}});
  }
}

void HiddenSpaceView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMap(painter);
  paintFocus(painter);
}

void HiddenSpaceView::focusInEvent(QFocusEvent*) {
  update();
}

void HiddenSpaceView::focusOutEvent(QFocusEvent*) {
  update();
}

}  // namespace quillmere
