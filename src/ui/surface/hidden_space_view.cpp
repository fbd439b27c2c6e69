#include "ui/surface/hidden_space_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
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
  const RowPlaces places = rowPlaces(area);
  paintSides(painter, area);
  paintRows(painter, places);
  paintLabels(painter, labelsOf(area, places));
  painter.restore();
  // The frame, its marks and its texts.
  paintFrame(painter, layout);
}

std::vector<HiddenSpaceView::RowLabel> HiddenSpaceView::rowLabels() const {
  const QRectF area = mapArea();
  return labelsOf(area, rowPlaces(area));
}

HiddenSpaceView::RowPlaces HiddenSpaceView::rowPlaces(const QRectF& area) const {
  RowPlaces places;
  for (std::size_t r = 0; r < 4; ++r) {
    const SurfaceRow& row = m_rows[r];
    const NodeOutputs out = OutputsAt(m_parameters, row.input1, row.input2);
    if (!std::isfinite(out.hidden1) || !std::isfinite(out.hidden2)) continue;
    places.at[r] = toWidget(area, {out.hidden1, out.hidden2});
    places.shown[r] = true;
  }
  const NodeWeights on = WeightsOf(m_parameters, NodeId::Output);
  if (std::isfinite(on.bias) && std::isfinite(on.weight1) && std::isfinite(on.weight2)) {
    const QPolygonF plane(QRectF(QPointF(kLow, kLow), QPointF(kHigh, kHigh)));
    const Clipped above = clipAbove(
        plane, [&](QPointF h) { return NodeSum(m_parameters, NodeId::Output, h.x(), h.y()); });
    if (above.crossings.size() == 2) {
      places.line = QLineF(toWidget(area, above.crossings[0]), toWidget(area, above.crossings[1]));
    }
  }
  return places;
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

void HiddenSpaceView::paintRows(QPainter& painter, const RowPlaces& places) const {
  // The rows at their hidden outputs, filled by their target; a row with a cell that is not a
  // number hollow.
  for (std::size_t r = 0; r < 4; ++r) {
    if (!places.shown[r]) continue;
    const SurfaceRow& row = m_rows[r];
    const QPointF at = places.at[r];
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
}

namespace {

// Whether the straight piece crosses the rectangle or lies in it.
bool crosses(const QLineF& line, const QRectF& rect) {
  if (rect.contains(line.p1()) || rect.contains(line.p2())) return true;
  const std::array<QLineF, 4> edges{
      QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.topRight(), rect.bottomRight()),
      QLineF(rect.bottomRight(), rect.bottomLeft()), QLineF(rect.bottomLeft(), rect.topLeft())};
  return std::any_of(edges.begin(), edges.end(), [&](const QLineF& edge) {
    return line.intersects(edge, nullptr) == QLineF::BoundedIntersection;
  });
}

// The rectangle moved the least way that puts it inside `area` (where it fits).
QRectF keptInside(QRectF rect, const QRectF& area) {
  rect.moveLeft(
      std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
  rect.moveTop(
      std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
  return rect;
}

}  // namespace

std::vector<HiddenSpaceView::RowLabel> HiddenSpaceView::labelsOf(const QRectF& area,
                                                                 const RowPlaces& places) const {
  // Each row's caption beside its point, as the training table names the rows ("Train 2"), or
  // its number alone ("2") where the caption finds no room; rows that fall on one place share
  // one label ("Train 1, 4").
  const QFontMetricsF metrics(font());
  // References, not a structured binding: the lambda below takes them.
  const std::array<QPointF, 4>& at = places.at;
  const std::array<bool, 4>& shown = places.shown;
  const std::optional<QLineF>& line = places.line;
  std::array<bool, 4> labelled{};
  std::vector<QRectF> placed;
  std::vector<RowLabel> labels;
  const double off = kRadius + 2;
  // Whether a label there hides nothing: inside the square, clear of the other labels, the
  // points and the output's line.
  const auto free = [&](const QRectF& candidate) {
    if (!area.contains(candidate)) return false;
    for (const QRectF& taken : placed) {
      if (taken.intersects(candidate)) return false;
    }
    for (std::size_t other = 0; other < 4; ++other) {
      const QRectF point(at[other] - QPointF(off, off), QSizeF(2 * off, 2 * off));
      if (shown[other] && point.intersects(candidate)) return false;
    }
    return !(line && crosses(*line, candidate));
  };
  for (std::size_t r = 0; r < 4; ++r) {
    if (!shown[r] || labelled[r]) continue;
    QStringList numbers;
    for (std::size_t other = r; other < 4; ++other) {
      if (shown[other] && !labelled[other] && QLineF(at[r], at[other]).length() < 2 * kRadius + 2) {
        numbers << QString::number(other + 1);
        labelled[other] = true;
      }
    }
    const QString shortLabel = numbers.join(QStringLiteral(", "));
    std::optional<std::pair<QString, QRectF>> chosen;
    // Beside the point, at the first corner that hides nothing: up and to the right, up and to
    // the left, down and to the right, down and to the left; the caption first, then the number.
    for (const QString& label : {QStringLiteral("Train ") + shortLabel, shortLabel}) {
      const QSizeF size(std::ceil(metrics.horizontalAdvance(label)) + 2, metrics.height());
      const std::array<QPointF, 4> corners{
          at[r] + QPointF(off, -off - size.height()),
          at[r] + QPointF(-off - size.width(), -off - size.height()), at[r] + QPointF(off, off),
          at[r] + QPointF(-off - size.width(), off)};
      for (const QPointF& corner : corners) {
        if (!chosen && free(QRectF(corner, size))) chosen.emplace(label, QRectF(corner, size));
      }
      // Nowhere free: the number, moved into the square rather than cut at its edge.
      if (!chosen && label == shortLabel)
        chosen.emplace(label, keptInside(QRectF(corners[0], size), area));
    }
    placed.push_back(chosen->second);
    labels.push_back({chosen->first, chosen->second});
  }
  return labels;
}

void HiddenSpaceView::paintLabels(QPainter& painter, const std::vector<RowLabel>& labels) const {
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  for (const RowLabel& label : labels) {
    PaintTexts(painter, {{label.text, label.rect, Qt::AlignLeft | Qt::AlignVCenter}});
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
