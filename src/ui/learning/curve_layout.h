#pragma once

// The error curve's geometry: where, in an area of a given size, the plot, the axes' numbers and
// names, the curves, the legend, the captions and the marks' labels go, worked out from the
// font's metrics and the record alone. Nothing here paints, so the tests check the places the
// curve draws at.

#include <QFontMetricsF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "learning/curve_axes.h"
#include "learning/run_history.h"

namespace quillmere {

// Where runs and errors lie in a plot.
struct CurveFrame {
  QRectF plot;  // the plot's frame, inside the room the axes' numbers take
  ErrorScale scale;
  std::int64_t last = 2;  // the run at the right end (at least 2)
  QPointF at(std::int64_t run, double error) const;
  double yOf(double error) const { return at(1, error).y(); }
};

// A number of an axis: where it stands (x for a run, y for an error), what it says, and the
// rectangle its text takes.
struct PlacedTick {
  double at = 0;
  QString text;
  QRectF rect;
};

// The plot and the axes: their numbers and their names ("error" turned upright: `errorTitle` is
// the rectangle it covers as drawn).
struct CurveLayout {
  CurveFrame frame;
  std::vector<PlacedTick> errorTicks, runTicks;
  QRectF errorTitle, runTitle;
};

// The layout of `area` for `runs` runs on `scale`, with the axes named `runName` and `errorName`
// and `markRows` rows above the plot for the marks' labels (1 or 2).
CurveLayout LayOutCurve(const QRectF& area, const QFontMetricsF& metrics, const ErrorScale& scale,
                        std::int64_t runs, const QString& runName, const QString& errorName,
                        int markRows = 1);

// The run axis's numbers under `frame`'s plot, each wholly inside [area.left, area.right]: the
// numbers at the ends are moved in, and a number that would then touch its neighbour is left
// out (the last one is kept: it says how far the record goes).
std::vector<PlacedTick> PlaceRunTicks(const CurveFrame& frame, const QRectF& area,
                                      const QFontMetricsF& metrics);

// Both curves as lines: one point a column of the plot (a column holding several runs has their
// highest in `highs` and their lowest in `lows`, point for point), broken at every mark of the
// record, since the network after a mark is not the one that trained before it, and where an
// error was not a number. A line of one point is a run that stands alone: the curve draws it as
// a dot.
struct CurveSeries {
  std::vector<QPolygonF> highs, lows, means;
  std::vector<double> notNumbers;  // the columns (x) with a run whose error was not a number
};
CurveSeries SeriesOf(const RunHistory& history, const CurveFrame& frame);

// The marks drawn: every mark but the first problem's, which is where the record starts.
bool IsDrawnMark(const std::vector<ProblemMark>& marks, std::size_t i);
QString MarkText(const ProblemMark& mark);

// A mark as drawn: its upright line at x, and its text where the row above the plot has room.
struct MarkLine {
  double x = 0;
  QString text;
  std::optional<QRectF> label;
};

// How much of `lines` lies under `rect`: the length of their stretches inside it, in pixels,
// with a lone point (a dot) as a short stretch.
double InkUnder(const QRectF& rect, const std::vector<QPolygonF>& lines);

// The legend's place: the corner of `plot` (4 pixels in) with the least of `lines` under it;
// on a tie top right, then top left, bottom right and bottom left.
QRectF PlaceLegend(const QRectF& plot, QSizeF size, const std::vector<QPolygonF>& lines);

// The caption of the line at y = `y` across the plot: above or below it, at the left or the
// right, where the least of `lines` is and clear of `avoid`; the left above it on a tie.
QRectF PlaceCaption(const QRectF& plot, double y, QSizeF size, const std::vector<QPolygonF>& lines,
                    const QRectF& avoid);

// A text of `size` centred across the plot between two of the lines across it at `ys` (the
// plot's top and bottom are lines too), crossing none and clear of `avoid`, as near the plot's
// middle as there is room.
QRectF PlaceBetweenLines(const QRectF& plot, QSizeF size, std::vector<double> ys,
                         const std::vector<QRectF>& avoid);

// The labels of marks at `xs` (from left to right) of `widths`, in `rows` rows from `left` to
// `right`: each just right of its mark (moved in at the right edge), in the first row where it
// is clear of the others (`gap` apart); nothing for a label that fits in no row, whose mark
// keeps its line.
struct LabelPlace {
  double left = 0;
  int row = 0;  // 0 the row next to the plot, 1 the one above it
};
std::vector<std::optional<LabelPlace>> PlaceMarkLabels(const std::vector<double>& xs,
                                                       const std::vector<double>& widths,
                                                       double left, double right, double gap,
                                                       int rows);

}  // namespace quillmere
