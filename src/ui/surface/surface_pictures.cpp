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

void drawPoints(QPainter& painter, const std::array<SurfaceRow, 4>& rows, int side, double ratio) {
  const double radius = 5 * ratio;
  const QColor rim = qColor(kLineColor);
  for (const SurfaceRow& row : rows) {
    // A point beyond the square sits on its edge.
    const QPointF centre(std::clamp(ColumnAt(row.input1, side), 0.0, double(side)),
                         std::clamp(RowAt(row.input2, side), 0.0, double(side)));
    const QColor fill = row.target ? qColor(SurfaceColor(*row.target)) : qColor(kNotANumberColor);
    if (row.complete) {
      // Filled by the target's colour, in a white ring with a dark rim, so that it stands out
      // on a map of its own colour.
      painter.setPen(QPen(rim, ratio));
      painter.setBrush(Qt::white);
      painter.drawEllipse(centre, radius + 1.5 * ratio, radius + 1.5 * ratio);
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawEllipse(centre, radius, radius);
    } else {
      // Hollow: a ring in the target's colour between two dark rims; the map shows through.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(rim, ratio));
      painter.drawEllipse(centre, radius + 1.5 * ratio, radius + 1.5 * ratio);
      painter.drawEllipse(centre, radius - 1.5 * ratio, radius - 1.5 * ratio);
      painter.setPen(QPen(fill, 2 * ratio));
      painter.drawEllipse(centre, radius, radius);
    }
  }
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
void drawOverlay(SurfaceScratch::Overlay& overlay, const std::array<SurfaceRow, 4>& rows, int side,
                 double ratio) {
  overlay.side = side;
  overlay.ratio = ratio;
  overlay.rows = rows;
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
  drawPoints(over, rows, side, ratio);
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
  if (overlay.side != side || !sameBits(overlay.ratio, ratio) || !sameRows(overlay.rows, rows)) {
    drawOverlay(overlay, rows, side, ratio);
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

void PaintSurfaceLegend(QPainter& painter, const QRectF& area) {
  const QFontMetricsF metrics(painter.font());
  const double textHeight = metrics.height();
  const QRectF bar(area.left() + 8, area.top() + textHeight + 2, area.width() - 16,
                   std::max(6.0, area.height() - 2 * textHeight - 6));
  // The bar at the painter's device pixels: one column of the scale per device pixel.
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const int columns = std::max(1, static_cast<int>(std::lround(bar.width() * ratio)));
  QImage strip(columns, 1, QImage::Format_RGB32);
  for (int c = 0; c < columns; ++c) {
    const int step = columns == 1 ? 0 : (c * (kScaleSteps - 1) + (columns - 1) / 2) / (columns - 1);
    strip.setPixel(c, 0, ScaleColor(step));
  }
  painter.drawImage(bar, strip);
  painter.setPen(painter.pen().color());
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(bar);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), textHeight), Qt::AlignCenter,
                   QStringLiteral("A node's output: the colour of each point of a map"));
  const double below = bar.bottom() + 2;
  const auto label = [&](double t, const QString& text, Qt::Alignment align) {
    const double x = bar.left() + t * bar.width();
    const double width = metrics.horizontalAdvance(text) + 4;
    const double left = align & Qt::AlignLeft    ? x - 2
                        : align & Qt::AlignRight ? x - width + 2
                                                 : x - width / 2;
    painter.drawText(QRectF(left, below, width, textHeight), align, text);
  };
  label(0, QStringLiteral("0.1 or less: false"), Qt::AlignLeft);
  label(0.5, QStringLiteral("0.5"), Qt::AlignHCenter);
  label(1, QStringLiteral("true: 0.9 or more"), Qt::AlignRight);
}

}  // namespace quillmere
