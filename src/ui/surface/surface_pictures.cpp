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
    // A ring in the fill colour between two dark rims, the map clear inside.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, 3 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    painter.setPen(QPen(fill, 2 * ratio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
  }
}

// The points' colours: on the output map each row's target, on a hidden map what that node puts
// out there, so that a point always says what its map does with it.
std::array<QRgb, 4> pointFills(const SurfaceParameters& p, NodeId node,
                               const std::array<SurfaceRow, 4>& rows) {
  std::array<QRgb, 4> fills{};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SurfaceRow& row = rows[r];
    fills[r] = kNotANumberColor;
    if (node != NodeId::Output) {
      fills[r] = SurfaceColor(OutputOf(OutputsAt(p, row.input1, row.input2), node));
    } else if (row.target) {
      fills[r] = SurfaceColor(*row.target);
    }
  }
  return fills;
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool sameRows(const std::array<SurfaceRow, 4>& a, const std::array<SurfaceRow, 4>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameBits(a[i].input1, b[i].input1) || !sameBits(a[i].input2, b[i].input2) ||
        a[i].target.has_value() != b[i].target.has_value() ||
        (a[i].target && !sameBits(*a[i].target, *b[i].target)) || a[i].complete != b[i].complete) {
      return false;
    }
  }
  return true;
}

// Draws the overlay of a map `side` device pixels square.
void drawOverlay(SurfaceScratch::Overlay& overlay, const std::array<SurfaceRow, 4>& rows,
                 const std::array<QRgb, 4>& fills, int side, double ratio) {
  overlay.side = side;
  overlay.ratio = ratio;
  overlay.rows = rows;
  overlay.fills = fills;
  for (QImage* layer : {&overlay.under, &overlay.over}) {
    *layer = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    layer->fill(Qt::transparent);
  }
  QPainter under(&overlay.under);
  under.setRenderHint(QPainter::Antialiasing);
  // The unit square, where the presets put the rows.
  under.setPen(QPen(QColor(90, 90, 90), std::max(1.0, ratio), Qt::DashLine));
  under.drawRect(QRectF(QPointF(ColumnAt(0, side), RowAt(1, side)),
                        QPointF(ColumnAt(1, side), RowAt(0, side))));
  under.end();
  QPainter over(&overlay.over);
  over.setRenderHint(QPainter::Antialiasing);
  for (std::size_t r = 0; r < rows.size(); ++r)
    drawPoint(over, rows[r], qColor(fills[r]), side, ratio);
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

bool RenderSurfaceMap(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows,
                      NodeId node, int side, double ratio, SurfaceScratch& scratch, QImage& image,
                      SurfaceProgress* progress) {
  side = std::max(side, 1);
  if (image.size() != QSize(side, side) || image.format() != QImage::Format_RGB32) {
    image = QImage(side, side, QImage::Format_RGB32);
  }
  PrepareMapRows(p, node, side, side, scratch.rows);
  const bool output = node == NodeId::Output;
  if (output) StartLevelTrace(0.5, side, scratch.trace);
  scratch.values.resize(static_cast<std::size_t>(side));
  uchar* const pixels = image.bits();
  const auto stride = static_cast<std::size_t>(image.bytesPerLine());
  for (int r = 0; r < side; ++r) {
    if (progress && progress->stop.load(std::memory_order_relaxed)) return false;
    FillMapRow(scratch.rows, r, scratch.values.data());
    SurfaceColors(scratch.values.data(), scratch.values.size(),
                  reinterpret_cast<QRgb*>(pixels + static_cast<std::size_t>(r) * stride));
    if (output) TraceLevelRow(scratch.trace, scratch.values.data());
    if (progress) progress->rows.fetch_add(1, std::memory_order_relaxed);
  }
  if (progress && progress->stop.load(std::memory_order_relaxed)) return false;

  SurfaceScratch::Overlay& overlay = scratch.overlays[static_cast<std::size_t>(node)];
  const std::array<QRgb, 4> fills = pointFills(p, node, rows);
  if (overlay.side != side || !sameBits(overlay.ratio, ratio) || !sameRows(overlay.rows, rows) ||
      overlay.fills != fills) {
    drawOverlay(overlay, rows, fills, side, ratio);
  }
  image.setDevicePixelRatio(1);
  QPainter painter(&image);
  painter.drawImage(0, 0, overlay.under);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 0.5 line.
  painter.setPen(QPen(qColor(kLineColor), 2 * ratio, Qt::SolidLine, Qt::FlatCap));
  if (output) {
    QPainterPath path;
    // Within a twentieth of a device pixel of the traced line, with a fraction of its joins.
    for (const Polyline& traced : LevelLines(scratch.trace)) {
      const Polyline line = SimplifiedLine(traced, 0.05);
      path.moveTo(line.front().x, line.front().y);
      for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(line[i].x, line[i].y);
    }
    painter.drawPath(path);
  } else if (const std::optional<LinePiece> line = HiddenBoundary(p, node)) {
    painter.drawLine(QPointF(ColumnAt(line->xa, side), RowAt(line->ya, side)),
                     QPointF(ColumnAt(line->xb, side), RowAt(line->yb, side)));
  }
  painter.drawImage(0, 0, overlay.over);
  painter.end();
  // The toolkit's drawing leaves the vector registers' upper halves in use.
  ClearUpperVectorHalves();
  image.setDevicePixelRatio(ratio);
  return true;
}

std::optional<SurfaceImages> RenderSurface(const SurfaceJob& job, SurfaceScratch& scratch,
                                           SurfaceProgress* progress) {
  ClearUpperVectorHalves();
  SurfaceImages images;
  images.job = job;
  const std::array<SurfaceRow, 4> rows = ReadSurfaceRows(job.snapshot.cells);
  for (const NodeInfo& node : kNodes) {
    const auto at = static_cast<std::size_t>(node.id);
    if (!RenderSurfaceMap(job.snapshot.parameters, rows, node.id, job.sides[at], job.ratio, scratch,
                          scratch.images[at], progress)) {
      return std::nullopt;
    }
  }
  for (std::size_t at = 0; at < images.maps.size(); ++at) {
    images.maps[at] = std::move(scratch.images[at]);
    scratch.images[at] = QImage();
  }
  return images;
}

SurfaceImages RenderSurface(const SurfaceJob& job) {
  SurfaceScratch scratch;
  return *RenderSurface(job, scratch);
}

}  // namespace quillmere
