#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "learning/curve_axes.h"
#include "learning/run_history.h"
#include "ui/learning/curve_layout.h"

class QPainter;

namespace quillmere {

// The error curve: the largest row error and the mean error of every run since the counter's
// start, against the run number, with numbered axes, the line at 0.1 below which a problem
// counts as learnt, and a labelled mark wherever the record has one (the problem changed, the
// weights were reset, a report or a lab start was opened, an undo or a redo); the curves break
// at every mark. A cross (the pointer, or the arrow keys) reads out one run. It draws from a
// history that its owner keeps and announces with historyChanged(); painting is the only work it
// does for a new run. A chart, it reads left to right in every language.
class ErrorCurve : public QWidget {
  Q_OBJECT

 public:
  explicit ErrorCurve(const RunHistory& history, QWidget* parent = nullptr);

  // A new run, or a cleared history: repaint, keep the cross on its run.
  void historyChanged();

  // The problem the table holds now, named in the legend ("XOR", "your own table").
  void setProblem(const QString& problem);
  const QString& problem() const { return m_problem; }

  void setLogarithmic(bool logarithmic);
  bool logarithmic() const { return m_logarithmic; }

  // The run under the cross, if any.
  std::optional<std::int64_t> crossRun() const { return m_cross; }
  void setCrossRun(std::optional<std::int64_t> run);

  // What the cross reads out for `run`: "Run 312: largest row error .0987, mean error .0456";
  // for runs folded together, their range, the highest error and the mean.
  QString readOut(std::int64_t run) const;

  // The whole curve in words, for screen readers.
  QString description() const;

  // The curve drawn into `area` of any painter: the widget, an image, an SVG file.
  void paintCurve(QPainter& painter, const QRectF& area) const;

  // The curve as a picture of `size` pixels at `ratio` device pixels per pixel; as SVG.
  QImage picture(QSize size, qreal ratio) const;
  QByteArray svg(QSize size) const;

  // Where, in the widget, the plot of `area` draws run `run` and error `error`.
  QPointF pointOf(const QRectF& area, std::int64_t run, double error) const;

  // Where a drawing of `area` puts each of its parts: what paintCurve draws at.
  struct Drawing {
    CurveLayout layout;
    CurveSeries series;
    std::vector<MarkLine> marks;
    QRectF legend;     // opaque, over the curves, in the corner that hides the least of them
    QRectF caption;    // "learnt below 0.1", beside its line where the curves are not
    QRectF emptyText;  // before the first run, what the plot will show; empty after it
  };
  Drawing drawingOf(const QRectF& area) const;

  QSize sizeHint() const override { return {560, 300}; }
  QSize minimumSizeHint() const override { return {240, 140}; }

 Q_SIGNALS:
  // The cross moved or its run changed: the new read-out, empty without a cross.
  void readOutChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The plot and its axes for `area`, and the marks with their labels' places when asked.
  CurveLayout layoutOf(const QRectF& area, std::vector<MarkLine>* marks = nullptr) const;
  QString learntCaption() const;
  QString emptyText() const;
  QSizeF legendSize(const QFontMetricsF& metrics) const;
  std::vector<std::optional<LabelPlace>> placeMarks(const CurveFrame& frame, const QRectF& area,
                                                    const QFontMetricsF& metrics,
                                                    std::vector<MarkLine>& lines) const;
  QRectF emptyTextRect(const Drawing& drawing, const QFontMetricsF& metrics) const;
  // The steps of a drawing: the axes with their numbers and names, the line at the learnt
  // limit, the marks, both curves, the legend, the line's caption and the cross.
  void paintAxes(QPainter& painter, const CurveLayout& layout) const;
  void paintLearntLine(QPainter& painter, const Drawing& drawing) const;
  void paintMarks(QPainter& painter, const Drawing& drawing) const;
  void paintSeries(QPainter& painter, const Drawing& drawing) const;
  void paintLegend(QPainter& painter, const QRectF& box) const;
  void paintCross(QPainter& painter, const CurveFrame& frame) const;
  void paintEmpty(QPainter& painter, const Drawing& drawing) const;
  // Draws `text` in `rect` as `align` places it, laid out once and kept for the next drawing.
  void drawLabel(QPainter& painter, const QRectF& rect, Qt::Alignment align,
                 const QString& text) const;
  ErrorScale scale() const;
  std::int64_t lastRun() const;
  std::optional<std::int64_t> runAt(const QRectF& area, double x) const;
  void announce();

  const RunHistory& m_history;
  QString m_problem;
  bool m_logarithmic = false;
  std::optional<std::int64_t> m_cross;
  mutable QHash<QString, QStaticText> m_labels;  // the texts drawn, laid out
};

}  // namespace quillmere
