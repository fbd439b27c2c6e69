/*
 * Draws a colour bar with a heading above it and three numbers below. bar() and texts() derive
 * their rectangles from the widget's font and width on each call, and paintLegend paints from
 * both. minimumSizeHint adds up the same measures, so a change to the spacing in one place has to
 * be made in the others. The painter can be one on another device, since paintLegend takes it from
 * its caller.
 */
#include "ui/surface/surface_legend.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "drawing/surface_colors.h"

namespace quillmere {
namespace {

const QString kHeading = QStringLiteral("Colour: what a node puts out at that point");
const QString kFalse = QStringLiteral("0.1 or less: false");
const QString kHalf = QStringLiteral("0.5");
const QString kTrue = QStringLiteral("true: 0.9 or more");

double advance(const QFontMetricsF& metrics, const QString& text) {
  return std::ceil(metrics.horizontalAdvance(text)) + 2;
}

struct Measures {
  double line;  // one line of text
  double gap;   // around the bar
  double pad;   // from the widget's sides to the bar's ends
};

Measures measuresOf(const QFontMetricsF& metrics) {
  const double line = std::ceil(metrics.height());
  return {line, std::ceil(line / 6), std::ceil(line / 2)};
}

}  // namespace

SurfaceLegend::SurfaceLegend(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("surfaceLegend"));
  setAccessibleName(QStringLiteral("Colour scale"));
  setAccessibleDescription(QStringLiteral(
      "Blue where a node puts out 0.1 (false) or less, near white at 0.5, red at 0.9 (true) or "
      "more."));
  // The height is held at the size hint, which follows from the font; only the width gives way to
  // the layout.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setLayoutDirection(Qt::LeftToRight);  // false at the left end in every locale
}

QRectF SurfaceLegend::bar() const {
  const Measures m = measuresOf(QFontMetricsF(font()));
  // The lower limits keep the bar from vanishing or turning negative in a widget narrower than its
  // two pads, or with a very small font.
  return {m.pad, m.line + m.gap, std::max(1.0, width() - 2 * m.pad), std::max(8.0, m.line * 0.8)};
}

std::vector<PaintedText> SurfaceLegend::texts() const {
  const QFontMetricsF metrics(font());
  const Measures m = measuresOf(metrics);
  const QRectF scale = bar();
  const double below = scale.bottom() + m.gap;
  const double heading = std::min<double>(advance(metrics, kHeading), width());
  const double half = advance(metrics, kHalf);
  const double falseWidth = advance(metrics, kFalse);
  const double trueWidth = advance(metrics, kTrue);
  return {
      {kHeading, QRectF((width() - heading) / 2, 0, heading, m.line), Qt::AlignCenter},
      {kFalse, QRectF(scale.left(), below, falseWidth, m.line), Qt::AlignLeft | Qt::AlignTop},
      {kHalf, QRectF(scale.center().x() - half / 2, below, half, m.line),
       Qt::AlignHCenter | Qt::AlignTop},
      {kTrue, QRectF(scale.right() - trueWidth, below, trueWidth, m.line),
       Qt::AlignRight | Qt::AlignTop},
  };
}

QSize SurfaceLegend::sizeHint() const {
  // expandedTo takes the larger value in each direction, so this widens the hint to at least 240
  // and leaves the height alone.
  return minimumSizeHint().expandedTo(QSize(240, 0));
}

QSize SurfaceLegend::minimumSizeHint() const {
  const QFontMetricsF metrics(font());
  const Measures m = measuresOf(metrics);
  // The middle number centred, the others at the ends, a gap between them.
  const double side = std::max(advance(metrics, kFalse), advance(metrics, kTrue));
  // The middle number is centred, so each half must hold the wider end text whatever side it is
  // on. With a line of 16, end texts of 100 and a middle of 20, that is 2 * (8 + 100 + 8 + 10) =
  // 252.
  const double width = std::max(advance(metrics, kHeading),
                                2 * (m.pad + side + m.line / 2 + advance(metrics, kHalf) / 2));
  // From the top: heading, gap, bar, gap, numbers, gap. A line of 16 gives 16 + 3 + 12.8 + 3 + 16
  // + 3 = 53.8, rounded up to 54.
  const double height = m.line + m.gap + std::max(8.0, m.line * 0.8) + m.gap + m.line + m.gap;
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void SurfaceLegend::paintLegend(QPainter& painter) const {
  const QRectF scale = bar();
  // One column of the scale per device pixel of the painter.
  const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const int columns = std::max(1, static_cast<int>(std::lround(scale.width() * ratio)));
  QImage strip(columns, 1, QImage::Format_RGB32);
  for (int c = 0; c < columns; ++c) {
    // Spreads the steps over the columns, rounding to the nearest, so the first column gets step 0
    // and the last gets kScaleSteps - 1. If there were 9 steps, 4 columns would take 0, 3, 5 and
    // 8. A single column is handled apart, as it would divide by zero.
    const int step = columns == 1 ? 0 : (c * (kScaleSteps - 1) + (columns - 1) / 2) / (columns - 1);
    strip.setPixel(c, 0, ScaleColor(step));
  }
  // The strip is one pixel high and is stretched over the bar's height; the outline comes after it
  // so that the colours do not cover it.
  painter.drawImage(scale, strip);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(scale);
  painter.setFont(font());
  PaintTexts(painter, texts());
}

void SurfaceLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintLegend(painter);
}

}  // namespace quillmere
