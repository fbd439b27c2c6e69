#include "ui/learning/curve_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillmere {
namespace {

// Pixels between the plot's frame and what stands inside it by the frame.
constexpr double kInset = 4;
// What a dot (a run alone) counts for under a box: as much as a line across it.
constexpr double kDotInk = 5;

// The next point of a span's column on each line, or a break where its error was not a number.
void addSpan(CurveSeries& series, const CurveFrame& frame, const RunSpan& span) {
  const std::int64_t mid = (span.first + span.last) / 2;
  if (std::isfinite(span.highest)) {
    series.highs.back() << frame.at(mid, span.highest);
    series.lows.back() << frame.at(mid, span.lowest);
  } else if (!series.highs.back().isEmpty()) {
    series.highs.emplace_back();
    series.lows.emplace_back();
  }
  if (!span.finite) series.notNumbers.push_back(frame.at(mid, 0).x());
  if (std::isfinite(span.mean)) {
    series.means.back() << frame.at(mid, span.mean);
  } else if (!series.means.back().isEmpty()) {
    series.means.emplace_back();
  }
}

// A new piece of each line, unless the last is still empty.
void breakLines(CurveSeries& series) {
  if (series.highs.empty() || !series.highs.back().isEmpty()) {
    series.highs.emplace_back();
    series.lows.emplace_back();
  }
  if (series.means.empty() || !series.means.back().isEmpty()) series.means.emplace_back();
}

void dropEmptyLines(CurveSeries& series) {
  if (!series.highs.empty() && series.highs.back().isEmpty()) {
    series.highs.pop_back();
    series.lows.pop_back();
  }
  if (!series.means.empty() && series.means.back().isEmpty()) series.means.pop_back();
}

// How long a stretch of the line from a to b lies inside `rect` (clipped as Liang and Barsky do).
double lengthInside(const QRectF& rect, const QPointF& a, const QPointF& b) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                       rect.bottom() - a.y()};
  double from = 0, to = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return 0;  // beside the rectangle, along one of its sides
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
  }
  return to > from ? (to - from) * std::hypot(dx, dy) : 0;
}

}  // namespace

QPointF CurveFrame::at(std::int64_t run, double error) const {
  const double fx = static_cast<double>(run - 1) / static_cast<double>(last - 1);
  const double fy = std::clamp(scale.fraction(error), -0.02, 1.02);
  return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

CurveLayout LayOutCurve(const QRectF& area, const QFontMetricsF& metrics, const ErrorScale& scale,
                        std::int64_t runs, const QString& runName, const QString& errorName,
                        int markRows) {
  CurveLayout layout;
  const std::vector<AxisTick> ticks = scale.ticks(6);
  double widest = 0;
  for (const AxisTick& t : ticks) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(t.label)));
  }
  const double line = metrics.height();
  CurveFrame& frame = layout.frame;
  frame.scale = scale;
  // Left of the plot its numbers, and the axis's name turned upright.
  frame.plot = area.adjusted(widest + line + 10, line * (0.6 + markRows), -12, -(2 * line + 10));
  frame.last = std::max<std::int64_t>(runs, 2);
  for (const AxisTick& t : ticks) {
    const QString text = QString::fromStdString(t.label);
    const double width = metrics.horizontalAdvance(text);
    const double y = frame.plot.bottom() - scale.fraction(t.value) * frame.plot.height();
    layout.errorTicks.push_back(
        {y, text, QRectF(frame.plot.left() - 4 - width, y - line / 2, width, line)});
  }
  layout.runTicks = PlaceRunTicks(frame, area, metrics);
  const double runWidth = metrics.horizontalAdvance(runName);
  layout.runTitle = QRectF(frame.plot.center().x() - runWidth / 2, frame.plot.bottom() + line + 5,
                           runWidth, line);
  const double errorWidth = metrics.horizontalAdvance(errorName);
  layout.errorTitle =
      QRectF(area.left() + 2, frame.plot.center().y() - errorWidth / 2, line, errorWidth);
  return layout;
}

std::vector<PlacedTick> PlaceRunTicks(const CurveFrame& frame, const QRectF& area,
                                      const QFontMetricsF& metrics) {
  const QRectF& plot = frame.plot;
  const double room = metrics.horizontalAdvance(QStringLiteral("10,000,000")) + 12;
  const int most = std::max(2, static_cast<int>(plot.width() / room));
  std::vector<PlacedTick> placed;
  for (const AxisTick& t : RunTicks(1, frame.last, most)) {
    const QString text = QString::fromStdString(t.label);
    const double width = metrics.horizontalAdvance(text);
    const double x = frame.at(static_cast<std::int64_t>(t.value), 0).x();
    const double from = std::max(area.left(), std::min(x - width / 2, area.right() - width));
    placed.push_back({x, text, QRectF(from, plot.bottom() + 3, width, metrics.height())});
  }
  constexpr double kGap = 6;
  std::vector<PlacedTick> kept;
  const auto clashes = [&](const PlacedTick& tick) {
    return !kept.empty() && kept.back().rect.right() + kGap > tick.rect.left();
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (i + 1 < placed.size()) {
      if (!clashes(placed[i])) kept.push_back(placed[i]);
      continue;
    }
    while (clashes(placed[i])) kept.pop_back();
    kept.push_back(placed[i]);
  }
  return kept;
}

CurveSeries SeriesOf(const RunHistory& history, const CurveFrame& frame) {
  CurveSeries series;
  const std::int64_t runs = history.runs();
  if (runs == 0) return series;
  // The pieces: from the first run, and from every mark on.
  std::vector<std::int64_t> starts{1};
  for (const ProblemMark& m : history.marks()) {
    if (m.run > starts.back() && m.run <= runs) starts.push_back(m.run);
  }
  starts.push_back(runs + 1);
  const double width = std::max(1.0, frame.plot.width());
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    const std::int64_t first = starts[k];
    const std::int64_t last = starts[k + 1] - 1;
    // As many columns as the piece covers of the plot, one at least.
    const double share = static_cast<double>(last - first + 1) / static_cast<double>(runs);
    const int columns = std::max(1, static_cast<int>(std::ceil(share * width)));
    breakLines(series);
    for (const RunSpan& span : history.spans(first, last, columns)) addSpan(series, frame, span);
  }
  dropEmptyLines(series);
  return series;
}

bool IsDrawnMark(const std::vector<ProblemMark>& marks, std::size_t i) {
  return i < marks.size() && !(i == 0 && marks[0].kind == MarkKind::Problem);
}

QString MarkText(const ProblemMark& mark) {
  return QString::fromStdString(mark.label.empty() ? mark.problem : mark.label);
}

double InkUnder(const QRectF& rect, const std::vector<QPolygonF>& lines) {
  double ink = 0;
  for (const QPolygonF& line : lines) {
    if (line.size() == 1 && rect.contains(line.front())) ink += kDotInk;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
      const QPointF& a = line[i];
      const QPointF& b = line[i + 1];
      // Most of a curve's stretches lie wholly beside the rectangle: two comparisons tell.
      if (std::max(a.x(), b.x()) < rect.left() || std::min(a.x(), b.x()) > rect.right()) continue;
      ink += lengthInside(rect, a, b);
    }
  }
  return ink;
}

QRectF PlaceLegend(const QRectF& plot, QSizeF size, const std::vector<QPolygonF>& lines) {
  const QRectF inner = plot.adjusted(kInset, kInset, -kInset, -kInset);
  const double right = inner.right() - size.width();
  const double bottom = inner.bottom() - size.height();
  const QRectF corners[4] = {QRectF(QPointF(right, inner.top()), size),
                             QRectF(inner.topLeft(), size), QRectF(QPointF(right, bottom), size),
                             QRectF(QPointF(inner.left(), bottom), size)};
  QRectF best = corners[0];
  double least = std::numeric_limits<double>::infinity();
  for (const QRectF& corner : corners) {
    const double ink = InkUnder(corner, lines);
    if (ink < least - 1e-9) {
      least = ink;
      best = corner;
    }
  }
  return best;
}

QRectF PlaceCaption(const QRectF& plot, double y, QSizeF size, const std::vector<QPolygonF>& lines,
                    const QRectF& avoid) {
  const double lefts[2] = {plot.left() + kInset, plot.right() - kInset - size.width()};
  const double tops[2] = {y - size.height() - 1, y + 1};
  const QRectF first(QPointF(lefts[0], tops[0]), size);
  std::optional<QRectF> best;
  double least = std::numeric_limits<double>::infinity();
  for (double top : tops) {
    for (double left : lefts) {
      const QRectF place(QPointF(left, top), size);
      if (!plot.contains(place)) continue;
      // Under the legend only when there is no other place.
      const double ink = InkUnder(place, lines) + (place.intersects(avoid) ? 1e9 : 0);
      if (ink < least - 1e-9) {
        least = ink;
        best = place;
      }
    }
  }
  return best.value_or(first);
}

QRectF PlaceBetweenLines(const QRectF& plot, QSizeF size, std::vector<double> ys,
                         const std::vector<QRectF>& avoid) {
  ys.push_back(plot.top());
  ys.push_back(plot.bottom());
  std::erase_if(ys, [&](double y) { return y < plot.top() || y > plot.bottom(); });
  std::sort(ys.begin(), ys.end());
  const double left = plot.center().x() - size.width() / 2;
  const auto between = [&](std::size_t i) {
    return QRectF(QPointF(left, (ys[i] + ys[i + 1] - size.height()) / 2), size);
  };
  std::optional<QRectF> best;
  std::size_t widest = 0;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    if (ys[i + 1] - ys[i] > ys[widest + 1] - ys[widest]) widest = i;
    if (ys[i + 1] - ys[i] < size.height() + 2) continue;
    const QRectF place = between(i);
    if (std::any_of(avoid.begin(), avoid.end(),
                    [&](const QRectF& r) { return r.intersects(place); }))
      continue;
    const double off = std::abs(place.center().y() - plot.center().y());
    if (!best || off < std::abs(best->center().y() - plot.center().y())) best = place;
  }
  return best.value_or(between(widest));
}

std::vector<std::optional<LabelPlace>> PlaceMarkLabels(const std::vector<double>& xs,
                                                       const std::vector<double>& widths,
                                                       double left, double right, double gap,
                                                       int rows) {
  std::vector<std::optional<LabelPlace>> placed(xs.size());
  // The right end of the last label in each row.
  std::vector<double> taken(static_cast<std::size_t>(std::max(rows, 0)),
                            -std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double width = widths[i];
    const double from = std::min(xs[i] + 2, right - width);
    for (std::size_t row = 0; row < taken.size(); ++row) {
      if (from >= taken[row] + gap && from >= left) {
        placed[i] = LabelPlace{from, static_cast<int>(row)};
        taken[row] = from + width;
        break;
      }
    }
  }
  return placed;
}

}  // namespace quillmere
