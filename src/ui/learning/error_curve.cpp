#include "ui/learning/error_curve.h"

#include <QBuffer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/learnt.h"
#include "text/number_text.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

QString errorText(double error) {
  return QString::fromStdString(FormatError(error));
}

QString runText(std::int64_t run) {
  return QString::fromStdString(RunNumberText(run));
}

}  // namespace

ErrorCurve::ErrorCurve(const RunHistory& history, QWidget* parent)
    : QWidget(parent), m_history(history) {
  setObjectName("learningCurve");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(tr("Error curve"));
  setAccessibleDescription(description());
}

void ErrorCurve::historyChanged() {
  if (m_cross && *m_cross > lastRun()) m_cross.reset();
  update();
  announce();
}

void ErrorCurve::setProblem(const QString& problem) {
  if (m_problem == problem) return;
  m_problem = problem;
  update();
}

void ErrorCurve::setLogarithmic(bool logarithmic) {
  if (m_logarithmic == logarithmic) return;
  m_logarithmic = logarithmic;
  update();
  setAccessibleDescription(description());
}

void ErrorCurve::setCrossRun(std::optional<std::int64_t> run) {
  if (run) run = std::clamp<std::int64_t>(*run, 1, std::max<std::int64_t>(1, lastRun()));
  if (lastRun() == 0) run.reset();
  if (run == m_cross) return;
  m_cross = run;
  update();
  announce();
}

void ErrorCurve::announce() {
  const QString text = m_cross ? readOut(*m_cross) : QString();
  Q_EMIT readOutChanged(text);
  setAccessibleDescription(description());
}

std::int64_t ErrorCurve::lastRun() const {
  return m_history.runs();
}

QString ErrorCurve::readOut(std::int64_t run) const {
  if (const auto p = m_history.at(run)) {
    return tr("Run %1: largest row error %2, mean error %3")
        .arg(runText(run), errorText(p->largest), errorText(p->mean));
  }
  const auto spans = m_history.spans(run, run, 1);
  if (spans.empty()) return {};
  // A run older than those kept one by one: what its bucket holds.
  const RunSpan& s = spans.front();
  return tr("Run %1 (kept with its neighbours): largest row error up to %2, mean error %3")
      .arg(runText(run), errorText(s.highest), errorText(s.mean));
}

QString ErrorCurve::description() const {
  const std::int64_t runs = lastRun();
  if (runs == 0) return tr("No training run yet.");
  QString text = tr("%1 runs, error on a %2 scale.")
                     .arg(runText(runs), m_logarithmic ? tr("logarithmic") : tr("linear"));
  if (const auto last = m_history.at(runs)) {
    text += ' ' + tr("Last run: largest row error %1, mean error %2.")
                      .arg(errorText(last->largest), errorText(last->mean));
  }
  if (const auto best = m_history.lowest()) {
    text += ' ' + tr("Lowest largest error %1, first at run %2.")
                      .arg(errorText(best->second), runText(best->first));
  }
  const auto& marks = m_history.marks();
  int told = 0, more = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!IsDrawnMark(marks, i)) continue;
    if (told == 10) {
      ++more;
      continue;
    }
    ++told;
    const QString run = runText(marks[i].run);
    text += ' ' + (marks[i].kind == MarkKind::Problem
                       ? tr("From run %1 the problem is %2.")
                             .arg(run, QString::fromStdString(marks[i].problem))
                       : tr("Before run %1: %2.").arg(run, MarkText(marks[i])));
  }
  if (more > 0) text += ' ' + tr("%1 more marks.").arg(more);
  text += ' ' + tr("Below %1 a problem counts as learnt.").arg(ToQString(kLearntLimitText));
  if (m_cross) text += ' ' + readOut(*m_cross);
  return text;
}

ErrorScale ErrorCurve::scale() const {
  return ErrorScale::For(m_history.highest().value_or(0.0), m_logarithmic);
}

QString ErrorCurve::learntCaption() const {
  return tr("learnt below %1").arg(ToQString(kLearntLimitText));
}

QString ErrorCurve::emptyText() const {
  return tr("No training run yet: train, and the curve grows here.");
}

CurveLayout ErrorCurve::layoutOf(const QRectF& area, std::vector<MarkLine>* marks) const {
  const QFontMetricsF metrics(font());
  const auto layOut = [&](int rows) {
    return LayOutCurve(area, metrics, scale(), lastRun(), tr("run"), tr("error"), rows);
  };
  CurveLayout layout = layOut(1);
  // The marks' labels in one row above the plot, or in two where one has no room for them all:
  // the plot's width, and so where the marks stand, is the same either way.
  std::vector<MarkLine> lines;
  const auto places = placeMarks(layout.frame, area, metrics, lines);
  const bool twoRows = std::any_of(places.begin(), places.end(),
                                   [](const auto& place) { return place && place->row == 1; });
  if (twoRows) layout = layOut(2);
  if (!marks) return layout;
  const double line = metrics.height();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!places[k]) continue;
    const double top = layout.frame.plot.top() - (places[k]->row + 1) * line - 1;
    lines[k].label = QRectF(places[k]->left, top, metrics.horizontalAdvance(lines[k].text), line);
  }
  *marks = std::move(lines);
  return layout;
}

ErrorCurve::Drawing ErrorCurve::drawingOf(const QRectF& area) const {
  Drawing d;
  const QFontMetricsF metrics(font());
  d.layout = layoutOf(area, &d.marks);
  const CurveFrame& frame = d.layout.frame;
  d.series = SeriesOf(m_history, frame);
  std::vector<QPolygonF> ink = d.series.highs;
  ink.insert(ink.end(), d.series.lows.begin(), d.series.lows.end());
  ink.insert(ink.end(), d.series.means.begin(), d.series.means.end());
  d.legend = PlaceLegend(frame.plot, legendSize(metrics), ink);
  const QSizeF caption(metrics.horizontalAdvance(learntCaption()), metrics.height());
  d.caption = PlaceCaption(frame.plot, frame.yOf(kLearntLimit), caption, ink, d.legend);
  if (lastRun() == 0) d.emptyText = emptyTextRect(d, metrics);
  return d;
}

QSizeF ErrorCurve::legendSize(const QFontMetricsF& metrics) const {
  // The problem's name, then a sample of each line with its name.
  double width = metrics.horizontalAdvance(m_problem) - 22;
  for (const QString& name : {tr("largest row error"), tr("mean error")}) {
    width = std::max(width, metrics.horizontalAdvance(name));
  }
  const int rows = m_problem.isEmpty() ? 2 : 3;
  return {width + 32, rows * metrics.height() + 6};
}

std::vector<std::optional<LabelPlace>> ErrorCurve::placeMarks(const CurveFrame& frame,
                                                              const QRectF& area,
                                                              const QFontMetricsF& metrics,
                                                              std::vector<MarkLine>& lines) const {
  std::vector<double> xs, widths;
  const auto& marks = m_history.marks();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (!IsDrawnMark(marks, i) || marks[i].run > lastRun()) continue;
    lines.push_back({frame.at(marks[i].run, 0).x(), MarkText(marks[i]), std::nullopt});
    xs.push_back(lines.back().x);
    widths.push_back(metrics.horizontalAdvance(lines.back().text));
  }
  // Right of the error axis's numbers.
  return PlaceMarkLabels(xs, widths, frame.plot.left(), area.right(),
                         metrics.horizontalAdvance(QStringLiteral("  ")), 2);
}

QRectF ErrorCurve::emptyTextRect(const Drawing& drawing, const QFontMetricsF& metrics) const {
  // Between the lines across the plot, clear of the legend and the learnt line's caption.
  const CurveFrame& frame = drawing.layout.frame;
  const double room = std::max(40.0, frame.plot.width() - 8);
  const QSizeF size =
      metrics.boundingRect(QRectF(0, 0, room, 1e4), Qt::AlignCenter | Qt::TextWordWrap, emptyText())
          .size();
  std::vector<double> ys{frame.yOf(kLearntLimit)};
  for (const PlacedTick& t : drawing.layout.errorTicks) ys.push_back(t.at);
  return PlaceBetweenLines(frame.plot, size, ys, {drawing.legend, drawing.caption});
}

QPointF ErrorCurve::pointOf(const QRectF& area, std::int64_t run, double error) const {
  return layoutOf(area).frame.at(run, error);
}

std::optional<std::int64_t> ErrorCurve::runAt(const QRectF& area, double x) const {
  const std::int64_t last = lastRun();
  if (last == 0) return std::nullopt;
  const QRectF plot = layoutOf(area).frame.plot;
  const double f = std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0);
  const std::int64_t span = std::max<std::int64_t>(last, 2) - 1;
  return std::clamp<std::int64_t>(1 + std::llround(f * static_cast<double>(span)), 1, last);
}

void ErrorCurve::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) m_labels.clear();
  QWidget::changeEvent(event);
}

QImage ErrorCurve::picture(QSize size, qreal ratio) const {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(palette().color(QPalette::Base));
  QPainter painter(&image);
  paintCurve(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

QByteArray ErrorCurve::svg(QSize size) const {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(tr("Quillmere: the error curve"));
  {
    QPainter painter(&generator);
    paintCurve(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return buffer.data();
}

void ErrorCurve::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintCurve(painter, QRectF(rect()));
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void ErrorCurve::mouseMoveEvent(QMouseEvent* event) {
  setCrossRun(runAt(QRectF(rect()), event->position().x()));
}

void ErrorCurve::leaveEvent(QEvent*) {
  if (!hasFocus()) setCrossRun(std::nullopt);
}

void ErrorCurve::keyPressEvent(QKeyEvent* event) {
  const std::int64_t last = lastRun();
  if (last == 0) return QWidget::keyPressEvent(event);
  const std::int64_t at = m_cross.value_or(last);
  const std::int64_t page = std::max<std::int64_t>(1, last / 10);
  switch (event->key()) {
    case Qt::Key_Left:
      setCrossRun(m_cross ? at - 1 : at);
      break;
    case Qt::Key_Right:
      setCrossRun(m_cross ? at + 1 : at);
      break;
    case Qt::Key_PageUp:
      setCrossRun(at - page);
      break;
    case Qt::Key_PageDown:
      setCrossRun(at + page);
      break;
    case Qt::Key_Home:
      setCrossRun(1);
      break;
    case Qt::Key_End:
      setCrossRun(last);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  event->accept();
}

bool ErrorCurve::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const auto run = runAt(QRectF(rect()), help->pos().x())) {
      QToolTip::showText(help->globalPos(), readOut(*run), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

}  // namespace quillmere
