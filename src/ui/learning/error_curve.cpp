#include "ui/learning/error_curve.h"

#include <QBuffer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStaticText>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/learnt.h"
#include "text/number_text.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

const QColor kLargestColour(190, 30, 45);
const QColor kMeanColour(33, 102, 172);
const QColor kLearntColour(27, 120, 55);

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
  // Without tracking, move events would come only while a button is held, and the cross would not
  // follow a plain pointer.
  setMouseTracking(true);
  // Qt then leaves the background unpainted, so paintCurve has to fill the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(tr("Error curve"));
  setAccessibleDescription(description());
}

void ErrorCurve::historyChanged() {
  // A cross past the end is dropped, not moved to the last run: with the cross on run 312, a
  // cleared history leaves no cross.
  if (m_cross && *m_cross > lastRun()) m_cross.reset();
  update();
  // Told even when the cross stays, since its run may now be read from a bucket and the
  // description names the last run.
  announce();
}

void ErrorCurve::setLogarithmic(bool logarithmic) {
  if (m_logarithmic == logarithmic) return;
  m_logarithmic = logarithmic;
  update();
  setAccessibleDescription(description());
}

void ErrorCurve::setCrossRun(std::optional<std::int64_t> run) {
  // The upper bound is kept at 1 or more because std::clamp needs low <= high, which an empty
  // history would break; the next line then removes the cross. With 312 runs, 500 becomes 312 and
  // -3 becomes 1.
  if (run) run = std::clamp<std::int64_t>(*run, 1, std::max<std::int64_t>(1, lastRun()));
  if (lastRun() == 0) run.reset();
  // Compared after clamping, so a key held down at either end causes no repaint and no signal.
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
  // Asks for this one run in a single column, so the first span is the one that holds it. No span
  // gives an empty text.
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
  for (std::size_t i = 1; i < marks.size() && i <= 10; ++i) {
    text += ' ' + tr("From run %1 the problem is %2.")
                      .arg(runText(marks[i].run), QString::fromStdString(marks[i].problem));
  }
  if (marks.size() > 11) text += ' ' + tr("%1 more changes.").arg(marks.size() - 11);
  text += ' ' + tr("Below %1 a problem counts as learnt.").arg(ToQString(kLearntLimitText));
  if (m_cross) text += ' ' + readOut(*m_cross);
  return text;
}

ErrorScale ErrorCurve::scale() const {
  return ErrorScale::For(m_history.highest().value_or(0.0), m_logarithmic);
}

// The left margin depends on the widest tick label, so the scale must be known before the plot's
// frame. With a line height of 16 and labels 30 wide, an area of 560 by 300 gives margins of 56
// left, 25.6 top, 12 right and 42 bottom: a plot of 492 by 232.4.
ErrorCurve::Frame ErrorCurve::frameOf(const QRectF& area) const {
  Frame f;
  f.scale = scale();
  const QFontMetricsF metrics(font());
  double widest = 0;
  // Must ask for as many ticks as paintCurve draws, or the margin is measured on other labels than
  // those shown.
  for (const AxisTick& t : f.scale.ticks(6)) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(t.label)));
  }
  const double line = metrics.height();
  const double left = widest + line + 10;  // the numbers, and the axis's name turned upright
  f.plot = area.adjusted(left, line * 1.6, -12, -(2 * line + 10));
  // At least 2, so that at() never divides by zero; a lone run then sits on the left edge.
  f.last = std::max<std::int64_t>(lastRun(), 2);
  return f;
}

// Run 1 lies on the left edge and `last` on the right: of 101 runs, run 51 is at 50/100, the
// middle. The height is taken from the bottom since y grows downwards, and an error off the scale
// stops 2% outside the plot.
QPointF ErrorCurve::Frame::at(std::int64_t run, double error) const {
  const double fx = static_cast<double>(run - 1) / static_cast<double>(last - 1);
  const double fy = std::clamp(scale.fraction(error), -0.02, 1.02);
  return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

QPointF ErrorCurve::pointOf(const QRectF& area, std::int64_t run, double error) const {
  return frameOf(area).at(run, error);
}

// The inverse of Frame::at for x, rounded to the nearest run; a pointer in the margins gets the
// first or last run. With 101 runs and a plot 492 wide from x = 56, x = 302 gives 0.5 and so run
// 51. With one run the span is still 1, so the right half rounds to 2 and the last clamp brings it
// back to 1.
std::optional<std::int64_t> ErrorCurve::runAt(const QRectF& area, double x) const {
  const std::int64_t last = lastRun();
  if (last == 0) return std::nullopt;
  const QRectF plot = frameOf(area).plot;
  const double f = std::clamp((x - plot.left()) / plot.width(), 0.0, 1.0);
  const std::int64_t span = std::max<std::int64_t>(last, 2) - 1;
  return std::clamp<std::int64_t>(1 + std::llround(f * static_cast<double>(span)), 1, last);
}

void ErrorCurve::paintCurve(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(font());
  // English names and numbers, read from left to right in every locale: a stop stays at the end.
  painter.setLayoutDirection(Qt::LeftToRight);
  painter.fillRect(area, palette().base());
  const Frame frame = frameOf(area);
  paintAxes(painter, area, frame);
  paintLearntLine(painter, frame);
  paintMarks(painter, frame);
  if (lastRun() > 0) paintSeries(painter, frame);
  paintLegend(painter, frame.plot);
  paintCross(painter, frame);
  if (lastRun() == 0) {
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(frame.plot, Qt::AlignCenter,
                     tr("No training run yet: train, and the curve grows here."));
  }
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

void ErrorCurve::paintAxes(QPainter& painter, const QRectF& area, const Frame& frame) const {
  const QRectF plot = frame.plot;
  const QFontMetricsF metrics(font());
  const QColor text = palette().color(QPalette::Text);
  QColor grid = palette().color(QPalette::Mid);
  grid.setAlpha(90);
  grid = laidOver(grid, palette().color(QPalette::Base));
  // Lines along the axes need no smoothing, which would spread each over two rows of pixels and
  // cost a fill of the plot's width.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The error axis: its ticks, lines across and numbers.
  for (const AxisTick& t : frame.scale.ticks(6)) {
    const double y = plot.bottom() - frame.scale.fraction(t.value) * plot.height();
    painter.setPen(QPen(grid, 0));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(text);
    drawLabel(painter,
              QRectF(area.left(), y - metrics.height() / 2, plot.left() - area.left() - 4,
                     metrics.height()),
              Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(t.label));
  }
  // The run axis.
  const std::int64_t shownLast = std::max<std::int64_t>(lastRun(), 2);
  const int most =
      std::max(2, static_cast<int>(plot.width() / (metrics.horizontalAdvance("10,000,000") + 12)));
  for (const AxisTick& t : RunTicks(1, shownLast, most)) {
    const double x = frame.at(static_cast<std::int64_t>(t.value), 0).x();
    painter.fillRect(uprightLine(x, plot.top(), plot.bottom()), grid);
    painter.setPen(text);
    drawLabel(painter, QRectF(x - 60, plot.bottom() + 3, 120, metrics.height()), Qt::AlignCenter,
              QString::fromStdString(t.label));
  }
  painter.setPen(text);
  drawLabel(
      painter,
      QRectF(plot.left(), plot.bottom() + metrics.height() + 5, plot.width(), metrics.height()),
      Qt::AlignCenter, tr("run"));
  painter.save();
  painter.translate(area.left() + 2, plot.center().y());
  painter.rotate(-90);
  drawLabel(painter, QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()),
            Qt::AlignCenter, tr("error"));
  painter.restore();
  painter.setPen(QPen(palette().color(QPalette::Dark), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  painter.restore();
}

void ErrorCurve::paintLearntLine(QPainter& painter, const Frame& frame) const {
  // The line below which a problem counts as learnt.
  const QRectF plot = frame.plot;
  const double height = QFontMetricsF(font()).height();
  const double y = plot.bottom() - frame.scale.fraction(kLearntLimit) * plot.height();
  painter.setPen(QPen(kLearntColour, 1.2, Qt::DashLine));
  painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  drawLabel(painter, QRectF(plot.left() + 4, y - height - 1, plot.width() - 8, height),
            Qt::AlignLeft | Qt::AlignBottom,
            tr("learnt below %1").arg(ToQString(kLearntLimitText)));
}

void ErrorCurve::paintMarks(QPainter& painter, const Frame& frame) const {
  // Where the problem changed: a dotted line with the new problem's name.
  const QRectF plot = frame.plot;
  const double height = QFontMetricsF(font()).height();
  const auto& marks = m_history.marks();
  for (std::size_t i = 1; i < marks.size(); ++i) {
    if (marks[i].run > lastRun()) continue;
    const double x = frame.at(marks[i].run, 0).x();
    // A pixel of the screen wide and unsmoothed, which the raster engine draws dot by dot; a
    // wider or smoothed dotted line it fills as a shape of its own.
    QPen dotted(palette().color(QPalette::Dark), 1, Qt::DotLine);
    dotted.setCosmetic(true);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(dotted);
    painter.drawLine(QPointF(std::floor(x) + 0.5, plot.top()),
                     QPointF(std::floor(x) + 0.5, plot.bottom()));
    painter.restore();
    painter.setPen(palette().color(QPalette::Text));
    drawLabel(painter, QRectF(x + 2, plot.top() - height - 1, 120, height),
              Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(marks[i].problem));
  }
}

void ErrorCurve::paintSeries(QPainter& painter, const Frame& frame) const {
  // Both curves, one point per column of the plot (thinned runs draw their range).
  const QRectF plot = frame.plot;
  painter.save();
  painter.setClipRect(plot.adjusted(-1, -3, 1, 3));
  const int columns = std::max(1, static_cast<int>(plot.width()));
  // Each curve as polylines, broken where an error was not a number; where a column holds
  // several runs, the band between their lowest and highest largest error.
  std::vector<QPolygonF> highs(1), lows(1), means(1);
  for (const RunSpan& span : m_history.spans(1, lastRun(), columns)) {
    const std::int64_t mid = (span.first + span.last) / 2;
    if (std::isfinite(span.highest)) {
      highs.back() << frame.at(mid, span.highest);
      lows.back() << frame.at(mid, span.lowest);
    } else if (!highs.back().isEmpty()) {
      highs.emplace_back();
      lows.emplace_back();
    }
    if (!span.finite) {
      // A run whose error was not a number: a mark on the top edge.
      const double x = frame.at(mid, 0).x();
      painter.setPen(QPen(kLargestColour, 2));
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + 6));
    }
    if (std::isfinite(span.mean)) {
      means.back() << frame.at(mid, span.mean);
    } else if (!means.back().isEmpty()) {
      means.emplace_back();
    }
  }
  // The ranges as upright bars a pixel wide, each set straight into the picture (see laidOver).
  QColor band = kLargestColour;
  band.setAlpha(110);
  band = laidOver(band, palette().color(QPalette::Base));
  for (std::size_t i = 0; i < highs.size(); ++i) {
    for (qsizetype k = 0; k < highs[i].size(); ++k) {
      const QPointF high = highs[i][k];
      const QPointF low = lows[i][k];
      if (low.y() - high.y() >= 1.5)
        painter.fillRect(uprightLine(high.x(), high.y(), low.y()), band);
    }
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kMeanColour, 0));
  for (const QPolygonF& line : means) painter.drawPolyline(line);
  painter.setPen(QPen(kLargestColour, 0));
  for (const QPolygonF& line : highs) painter.drawPolyline(line);
  painter.restore();
}

void ErrorCurve::paintLegend(QPainter& painter, const QRectF& plot) const {
  // The legend, top right inside the plot.
  const QFontMetricsF metrics(font());
  const QString names[2] = {tr("largest row error"), tr("mean error")};
  const QColor colours[2] = {kLargestColour, kMeanColour};
  double width = 0;
  for (const QString& n : names) width = std::max(width, metrics.horizontalAdvance(n));
  const QRectF box(plot.right() - width - 36, plot.top() + 4, width + 32, 2 * metrics.height() + 6);
  QColor back = palette().color(QPalette::Base);
  back.setAlpha(220);
  painter.setPen(Qt::NoPen);
  painter.setBrush(back);
  painter.drawRect(box);
  for (int i = 0; i < 2; ++i) {
    const double y = box.top() + 3 + (i + 0.5) * metrics.height();
    painter.setPen(QPen(colours[i], 2));
    painter.drawLine(QPointF(box.left() + 4, y), QPointF(box.left() + 22, y));
    painter.setPen(palette().color(QPalette::Text));
    drawLabel(painter,
              QRectF(box.left() + 26, y - metrics.height() / 2, width + 4, metrics.height()),
              Qt::AlignLeft | Qt::AlignVCenter, names[i]);
  }
}

void ErrorCurve::paintCross(QPainter& painter, const Frame& frame) const {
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

void ErrorCurve::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) m_labels.clear();
  QWidget::changeEvent(event);
}

QImage ErrorCurve::picture(QSize size, qreal ratio) const {
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter opens, so drawing stays in logical pixels: 560 by 300 at ratio 2 fills
  // 1120 by 600 device pixels with the same layout.
  image.setDevicePixelRatio(ratio);
  // A new QImage holds undefined pixels; this also covers an edge that rounding of the size may
  // leave outside the drawn area.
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
    // The painter must end before the buffer is read, since the generator writes its document out
    // when painting ends; the inner block sees to that.
    QPainter painter(&generator);
    paintCurve(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return buffer.data();
}

void ErrorCurve::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintCurve(painter, QRectF(rect()));
  // The focus frame is drawn here and not in paintCurve, so saved pictures never show it. Inset by
  // 1, the 2 wide pen stays inside the widget.
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void ErrorCurve::mouseMoveEvent(QMouseEvent* event) {
  setCrossRun(runAt(QRectF(rect()), event->position().x()));
}

void ErrorCurve::leaveEvent(QEvent*) {
  // With keyboard focus the cross stays, so a pointer passing out does not lose the run chosen by
  // keys.
  if (!hasFocus()) setCrossRun(std::nullopt);
}

// Steps are not checked here because setCrossRun clamps them. Without a cross, the first Left or
// Right only shows it on the last run, while a page key moves from there at once: of 312 runs a
// page is 31, so Page Up goes to run 281. Fewer than 20 runs make a page of 1.
void ErrorCurve::keyPressEvent(QKeyEvent* event) {
  const std::int64_t last = lastRun();
  // With no runs the key goes to the base class, which leaves unused keys to the parent widget.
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
    // Reads the run under the pointer, not the cross, which the keys may have put elsewhere. An
    // empty history gives no run and hides any tip.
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
