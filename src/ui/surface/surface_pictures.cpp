#include "ui/surface/surface_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "drawing/surface_colors.h"

namespace quillmere {
namespace {

QColor qColor(SurfaceRgb rgb) {
  return QColor::fromRgb(rgb);
}

// A row's point, or an arrow at the edge where the row lies beyond the map: filled, in a white
// ring with a dark rim so that it stands out on a map of its own colour; hollow (the map shows
// through) when a cell of the row is not a number.
void drawPoint(QPainter& painter, const SurfaceRow& row, const QColor& fill, int side,
               double ratio) {
  const double x = ColumnAt(row.input1, side);
  const double y = RowAt(row.input2, side);
  if (std::isnan(x) || std::isnan(y)) return;
  const double radius = 5 * ratio;
  const QColor rim = qColor(kLineColor);
  const QPointF edge(std::clamp(x, 0.0, double(side)), std::clamp(y, 0.0, double(side)));
  const QPointF beyond((x > side) - (x < 0), (y > side) - (y < 0));
  QPainterPath shape;
  if (beyond.isNull()) {
    shape.addEllipse(edge, radius, radius);
  } else {
    // An arrow whose tip touches the edge, pointing the way to the row.
    const QPointF along = beyond / std::hypot(beyond.x(), beyond.y());
    const QPointF across(-along.y(), along.x());
    const double length = 3.2 * radius;
    const QPointF tip = edge - along * 1.5 * ratio;
    shape.moveTo(tip);
    shape.lineTo(tip - along * length + across * radius * 1.2);
    shape.lineTo(tip - along * length - across * radius * 1.2);
    shape.closeSubpath();
  }
  if (row.complete) {
    painter.setPen(QPen(rim, 4 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.setPen(QPen(Qt::white, 2 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(shape);
  } else {
    // A ring in the fill colour between two dark rims.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, 4 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    painter.setPen(QPen(fill, 2 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
  }
}

// The four rows: on the output map filled by their target, on a hidden map by what that node
// puts out there, so that a point always says what its map does with it.
void drawPoints(QPainter& painter, const SurfaceParameters& p, NodeId node,
                const std::array<SurfaceRow, 4>& rows, int side, double ratio) {
  for (const SurfaceRow& row : rows) {
    QColor fill = qColor(kNotANumberColor);
    if (node != NodeId::Output) {
      fill = qColor(SurfaceColor(OutputOf(OutputsAt(p, row.input1, row.input2), node)));
    } else if (row.target) {
      fill = qColor(SurfaceColor(*row.target));
    }
    drawPoint(painter, row, fill, side, ratio);
  }
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

bool SurfaceSnapshot::sameAs(const SurfaceSnapshot& other) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (!sameBits(parameters[i], other.parameters[i])) return false;
  }
  return cells == other.cells;
}

bool SurfaceJob::sameAs(const SurfaceJob& other) const {
  return sides == other.sides && ratio == other.ratio && snapshot.sameAs(other.snapshot);
}

QImage RenderSurfaceMap(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows,
                        NodeId node, int side, double ratio, SurfaceMap& scratch) {
  side = std::max(side, 1);
  ComputeSurfaceMap(p, node, side, side, scratch);
  QImage image(side, side, QImage::Format_RGB32);
  for (int r = 0; r < side; ++r) {
    SurfaceColors(
        scratch.values.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(side),
        static_cast<std::size_t>(side), reinterpret_cast<QRgb*>(image.scanLine(r)));
  }

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The unit square, where the presets put the rows.
  QPen dashed(QColor(90, 90, 90), std::max(1.0, ratio), Qt::DashLine);
  painter.setPen(dashed);
  painter.drawRect(QRectF(QPointF(ColumnAt(0, side), RowAt(1, side)),
                          QPointF(ColumnAt(1, side), RowAt(0, side))));

  // The 0.5 line.
  painter.setPen(QPen(qColor(kLineColor), 2 * ratio, Qt::SolidLine, Qt::FlatCap));
  if (node == NodeId::Output) {
    QPainterPath path;
    for (const Polyline& line : JoinPieces(LevelLine(scratch, 0.5))) {
      path.moveTo(line.front().x, line.front().y);
      for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].x, line[i].y);
    }
    painter.drawPath(path);
  } else if (const std::optional<LinePiece> line = HiddenBoundary(p, node)) {
    painter.drawLine(QPointF(ColumnAt(line->xa, side), RowAt(line->ya, side)),
                     QPointF(ColumnAt(line->xb, side), RowAt(line->yb, side)));
  }
  drawPoints(painter, p, node, rows, side, ratio);
  painter.end();
  image.setDevicePixelRatio(ratio);
  return image;
}

SurfaceImages RenderSurface(const SurfaceJob& job) {
  SurfaceImages images;
  images.job = job;
  const std::array<SurfaceRow, 4> rows = ReadSurfaceRows(job.snapshot.cells);
  SurfaceMap scratch;
  for (const NodeInfo& node : kNodes) {
    const auto at = static_cast<std::size_t>(node.id);
    images.maps[at] =
        RenderSurfaceMap(job.snapshot.parameters, rows, node.id, job.sides[at], job.ratio, scratch);
  }
  return images;
}

}  // namespace quillmere
