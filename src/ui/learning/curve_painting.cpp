// The error curve's drawing: each part where drawingOf() placed it, into any painter.

#include <QPainter>
#include <QStaticText>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "commands/learnt.h"
#include "ui/learning/error_curve.h"

namespace quillmere {
namespace {

const QColor kLargestColour(190, 30, 45);
const QColor kMeanColour(33, 102, 172);
const QColor kLearntColour(27, 120, 55);

// The radius of the dot that stands for a run alone between two marks.
constexpr double kDot = 2.5;

// `over` laid over `under` at its alpha, as one opaque colour: an opaque line or bar is set
// straight into the picture, where a translucent one is blended span by span (and the raster
// engine hands a tall run of spans to other threads, a wake-up each).
QColor laidOver(const QColor& over, const QColor& under) {
  const double a = over.alphaF();
  return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                          float(over.greenF() * a + under.greenF() * (1 - a)),
                          float(over.blueF() * a + under.blueF() * (1 - a)));
}

// An upright line one pixel wide from y = top to y = bottom at x, on whole pixels.
QRect uprightLine(double x, double top, double bottom) {
  const int first = static_cast<int>(std::lround(top));
  return {static_cast<int>(std::floor(x)), first, 1,
          std::max(1, static_cast<int>(std::lround(bottom)) - first)};
}

// Each piece of a curve in `colour`: a line, or a dot for a piece of one point.
void drawPieces(QPainter& painter, const std::vector<QPolygonF>& pieces, const QColor& colour) {
  painter.setPen(QPen(colour, 0));
  painter.setBrush(Qt::NoBrush);
  for (const QPolygonF& piece : pieces) {
    if (piece.size() > 1) painter.drawPolyline(piece);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (const QPolygonF& piece : pieces) {
    if (piece.size() == 1) painter.drawEllipse(piece.front(), kDot, kDot);
  }
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

void ErrorCurve::paintCurve(QPainter& painter, const QRectF& area) const {
  painter.save();
  // A chart: its axes and numbers run left to right whatever the language's direction.
  painter.setLayoutDirection(Qt::LeftToRight);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  painter.fillRect(area, palette().base());
  const Drawing drawing = drawingOf(area);
  paintAxes(painter, drawing.layout);
  paintLearntLine(painter, drawing);
  paintMarks(painter, drawing);
  paintSeries(painter, drawing);
  paintLegend(painter, drawing.legend);
  painter.setPen(kLearntColour);
  drawLabel(painter, drawing.caption, Qt::AlignLeft | Qt::AlignVCenter, learntCaption());
  paintCross(painter, drawing.layout.frame);
  paintEmpty(painter, drawing);
  painter.restore();
}

void ErrorCurve::drawLabel(QPainter& painter, const QRectF& rect, Qt::Alignment align,
                           const QString& text) const {
  // Laid out once: the same numbers and names come back at every repaint.
  if (m_labels.size() > 256) m_labels.clear();
  auto found = m_labels.find(text);
  if (found == m_labels.end()) {
    QStaticText label(text);
    label.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);  // a full stop stays at the end of its sentence
    option.setWrapMode(QTextOption::NoWrap);
    label.setTextOption(option);
    label.prepare(QTransform(), painter.font());
    found = m_labels.insert(text, label);
  }
  const QSizeF size = found->size();
  double x = rect.left();
  if (align & Qt::AlignRight) x = rect.right() - size.width();
  if (align & Qt::AlignHCenter) x = rect.center().x() - size.width() / 2;
  double y = rect.top();
  if (align & Qt::AlignBottom) y = rect.bottom() - size.height();
  if (align & Qt::AlignVCenter) y = rect.center().y() - size.height() / 2;
  painter.drawStaticText(QPointF(x, y), *found);
}

void ErrorCurve::paintAxes(QPainter& painter, const CurveLayout& layout) const {
  const QRectF plot = layout.frame.plot;
  const QColor text = palette().color(QPalette::Text);
  QColor grid = palette().color(QPalette::Mid);
  grid.setAlpha(90);
  grid = laidOver(grid, palette().color(QPalette::Base));
  // Lines along the axes need no smoothing, which would spread each over two rows of pixels and
  // cost a fill of the plot's width.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The error axis: its ticks, lines across and numbers.
  for (const PlacedTick& t : layout.errorTicks) {
    painter.setPen(QPen(grid, 0));
    painter.drawLine(QPointF(plot.left(), t.at), QPointF(plot.right(), t.at));
    painter.setPen(text);
    drawLabel(painter, t.rect, Qt::AlignRight | Qt::AlignVCenter, t.text);
  }
  // The run axis.
  for (const PlacedTick& t : layout.runTicks) {
    painter.fillRect(uprightLine(t.at, plot.top(), plot.bottom()), grid);
    painter.setPen(text);
    drawLabel(painter, t.rect, Qt::AlignCenter, t.text);
  }
  painter.setPen(text);
  drawLabel(painter, layout.runTitle, Qt::AlignCenter, tr("run"));
  painter.save();
  const QRectF upright = layout.errorTitle;
  painter.translate(upright.left(), upright.center().y());
  painter.rotate(-90);
  drawLabel(painter, QRectF(-upright.height() / 2, 0, upright.height(), upright.width()),
            Qt::AlignCenter, tr("error"));
  painter.restore();
  painter.setPen(QPen(palette().color(QPalette::Dark), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  painter.restore();
}

void ErrorCurve::paintLearntLine(QPainter& painter, const Drawing& drawing) const {
  // The line below which a problem counts as learnt; its caption comes over the curves.
  const CurveFrame& frame = drawing.layout.frame;
  const double y = frame.yOf(kLearntLimit);
  painter.setPen(QPen(kLearntColour, 1.2, Qt::DashLine));
  painter.drawLine(QPointF(frame.plot.left(), y), QPointF(frame.plot.right(), y));
}

void ErrorCurve::paintMarks(QPainter& painter, const Drawing& drawing) const {
  // Each mark of the record: a dotted line with what happened there, where the row has room.
  const QRectF plot = drawing.layout.frame.plot;
  // A pixel of the screen wide and unsmoothed, which the raster engine draws dot by dot; a
  // wider or smoothed dotted line it fills as a shape of its own.
  QPen dotted(palette().color(QPalette::Dark), 1, Qt::DotLine);
  dotted.setCosmetic(true);
  for (const MarkLine& mark : drawing.marks) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(dotted);
    painter.drawLine(QPointF(std::floor(mark.x) + 0.5, plot.top()),
                     QPointF(std::floor(mark.x) + 0.5, plot.bottom()));
    painter.restore();
    if (!mark.label) continue;
    painter.setPen(palette().color(QPalette::Text));
    drawLabel(painter, *mark.label, Qt::AlignLeft | Qt::AlignVCenter, mark.text);
  }
}

void ErrorCurve::paintSeries(QPainter& painter, const Drawing& drawing) const {
  // Both curves, one point per column of the plot (thinned runs draw their range).
  const CurveSeries& series = drawing.series;
  const QRectF plot = drawing.layout.frame.plot;
  painter.save();
  painter.setClipRect(plot.adjusted(-kDot - 1, -kDot - 1, kDot + 1, kDot + 1));
  // A run whose error was not a number: a mark on the top edge.
  painter.setPen(QPen(kLargestColour, 2));
  for (double x : series.notNumbers) {
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + 6));
  }
  // The ranges as upright bars a pixel wide, each set straight into the picture (see laidOver).
  QColor band = kLargestColour;
  band.setAlpha(110);
  band = laidOver(band, palette().color(QPalette::Base));
  for (std::size_t i = 0; i < series.highs.size(); ++i) {
    for (qsizetype k = 0; k < series.highs[i].size(); ++k) {
      const QPointF high = series.highs[i][k];
      const QPointF low = series.lows[i][k];
      if (low.y() - high.y() >= 1.5)
        painter.fillRect(uprightLine(high.x(), high.y(), low.y()), band);
    }
  }
  drawPieces(painter, series.means, kMeanColour);
  drawPieces(painter, series.highs, kLargestColour);
  painter.restore();
}

void ErrorCurve::paintLegend(QPainter& painter, const QRectF& box) const {
  // Opaque and framed: the curves pass under it, never through it. The problem's name first.
  const QFontMetricsF metrics(font());
  const double line = metrics.height();
  QColor back = palette().color(QPalette::Base);
  back.setAlpha(255);
  painter.setPen(QPen(palette().color(QPalette::Mid), 0));
  painter.setBrush(back);
  painter.drawRect(box);
  painter.setBrush(Qt::NoBrush);
  double top = box.top() + 3;
  painter.setPen(palette().color(QPalette::Text));
  if (!m_problem.isEmpty()) {
    drawLabel(painter, QRectF(box.left() + 4, top, box.width() - 8, line),
              Qt::AlignLeft | Qt::AlignVCenter, m_problem);
    top += line;
  }
  const QString names[2] = {tr("largest row error"), tr("mean error")};
  const QColor colours[2] = {kLargestColour, kMeanColour};
  for (int i = 0; i < 2; ++i) {
    const double y = top + (i + 0.5) * line;
    painter.setPen(QPen(colours[i], 2));
    painter.drawLine(QPointF(box.left() + 4, y), QPointF(box.left() + 22, y));
    painter.setPen(palette().color(QPalette::Text));
    drawLabel(painter, QRectF(box.left() + 26, y - line / 2, box.width() - 30, line),
              Qt::AlignLeft | Qt::AlignVCenter, names[i]);
  }
}

void ErrorCurve::paintCross(QPainter& painter, const CurveFrame& frame) const {
  if (!m_cross || *m_cross > lastRun()) return;
  const QRectF plot = frame.plot;
  const double x = frame.at(*m_cross, 0).x();
  painter.setPen(QPen(palette().color(QPalette::Text), 1));
  painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  const auto p = m_history.at(*m_cross);
  if (!p) return;
  for (const auto& [value, colour] : {std::pair{p->largest, kLargestColour},
                                      std::pair{static_cast<double>(p->mean), kMeanColour}}) {
    if (!std::isfinite(value)) continue;
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(palette().base());
    painter.drawEllipse(frame.at(*m_cross, value), 3.5, 3.5);
  }
}

void ErrorCurve::paintEmpty(QPainter& painter, const Drawing& drawing) const {
  if (drawing.emptyText.isEmpty()) return;
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(drawing.emptyText, Qt::AlignCenter | Qt::TextWordWrap, emptyText());
}

}  // namespace quillmere
