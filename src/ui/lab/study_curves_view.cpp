#include "ui/lab/study_curves_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "lab/start.h"
#include "ui/widgets/focus_ring.h"

namespace quillmere {
namespace {

constexpr double kPad = 4;
constexpr int kLegendRows = 8;  // its caption, then one per rule

// The power of ten as the axis writes it: 1, 10, 100, 1000, then 10⁴, 10⁵, ...
QString PowerText(int exponent) {
  if (exponent <= 3) return QString::number(static_cast<long long>(std::pow(10, exponent)));
  static const QString kDigits =
      QStringLiteral("\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079");
  QString power;
  for (QChar digit : QString::number(exponent)) power += kDigits[digit.digitValue()];
  return QStringLiteral("10") + power;
}

// Where the plot goes and how its axes run.
struct CurvesFrame {
  QRectF plot;
  int decades = 1;  // the step axis runs from 10^0 to 10^decades
  double top = 1;   // the error axis runs from 0 to this
  QRectF legend;
};

CurvesFrame LayOut(const QRectF& area, const QFontMetricsF& m,
                   const std::vector<StudyLine>& lines) {
  CurvesFrame f;
  long long most = 10;
  double highest = 1;
  for (const StudyLine& line : lines) {
    for (const StudyPoint& p : line.points) {
      most = std::max(most, p.steps);
      if (std::isfinite(p.error)) highest = std::max(highest, p.error);
    }
  }
  f.decades = std::max(1, static_cast<int>(std::ceil(std::log10(double(most)) - 1e-9)));
  f.top = std::ceil(highest * 2) / 2;
  const double line = m.height();
  f.legend =
      QRectF(area.left(), area.bottom() - kLegendRows * line, area.width(), kLegendRows * line);
  const double left = m.horizontalAdvance(QStringLiteral("0.5")) + 3 * kPad;
  const double top = area.top() + line + kPad;             // the title above
  const double bottom = f.legend.top() - 2 * line - kPad;  // the numbers and the axis' name
  const double right = area.right() - m.horizontalAdvance(PowerText(f.decades)) / 2 - kPad;
  f.plot = QRectF(QPointF(area.left() + left, top), QPointF(right, bottom));
  return f;
}

QPointF At(const CurvesFrame& f, long long steps, double error) {
  const double x =
      f.plot.left() + f.plot.width() * std::log10(double(std::max(1LL, steps))) / f.decades;
  const double y = f.plot.bottom() - f.plot.height() * std::clamp(error, 0.0, f.top) / f.top;
  return {x, y};
}

void PaintAxes(QPainter& painter, const CurvesFrame& f, const QFontMetricsF& m, const QColor& ink) {
  painter.setPen(QPen(ink, 0));
  painter.drawLine(f.plot.bottomLeft(), f.plot.bottomRight());
  painter.drawLine(f.plot.bottomLeft(), f.plot.topLeft());
  const double line = m.height();
  // Every power of ten is marked; numbered where there is room for the numbers.
  const double room = f.plot.width() / f.decades;
  double widest = 0;
  for (int d = 0; d <= f.decades; ++d) widest = std::max(widest, m.horizontalAdvance(PowerText(d)));
  const int every = std::max(1, static_cast<int>(std::ceil((widest + 10) / room)));
  for (int d = 0; d <= f.decades; ++d) {
    const double x = At(f, static_cast<long long>(std::pow(10, d)), 0).x();
    painter.drawLine(QPointF(x, f.plot.bottom()), QPointF(x, f.plot.bottom() + 3));
    if (d % every != 0) continue;
    painter.drawText(QRectF(x - room * every, f.plot.bottom() + 3, 2 * room * every, line),
                     Qt::AlignHCenter | Qt::AlignTop, PowerText(d));
  }
  painter.drawText(QRectF(f.plot.left(), f.plot.bottom() + 3 + line, f.plot.width(), line),
                   Qt::AlignCenter, QStringLiteral("row updates (steps)"));
  for (double y = 0; y <= f.top + 1e-9; y += 0.5) {
    const QPointF at = At(f, 1, y);
    painter.drawLine(at, at - QPointF(3, 0));
    painter.drawText(QRectF(0, at.y() - line / 2, at.x() - 2 * kPad, line),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(y));
  }
  // The learnt line.
  const QPointF learnt = At(f, 1, kLearntLimit);
  painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
  painter.drawLine(learnt, QPointF(f.plot.right(), learnt.y()));
  painter.setPen(QPen(ink, 0));
  // At the left, where every curve is still high.
  painter.drawText(QRectF(f.plot.left() + kPad, learnt.y() - line, f.plot.width(), line),
                   Qt::AlignLeft | Qt::AlignBottom,
                   QStringLiteral("learnt below %1").arg(kLearntLimit));
}

void PaintLines(QPainter& painter, const CurvesFrame& f, const std::vector<StudyLine>& lines) {
  painter.save();
  painter.setClipRect(f.plot.adjusted(-4, -4, 4, 4));
  painter.setRenderHint(QPainter::Antialiasing);
  for (const StudyLine& line : lines) {
    QPainterPath path;
    bool open = false;
    for (const StudyPoint& p : line.points) {
      if (!std::isfinite(p.error) || p.steps < 1) {
        open = false;  // a break in the curve
        continue;
      }
      const QPointF at = At(f, p.steps, p.error);
      open ? path.lineTo(at) : path.moveTo(at);
      open = true;
    }
    painter.setPen(QPen(line.colour, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (!line.points.empty() && std::isfinite(line.points.back().error)) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(line.colour);
      painter.drawEllipse(At(f, line.points.back().steps, line.points.back().error), 3, 3);
    }
  }
  painter.restore();
}

void PaintLegend(QPainter& painter, const CurvesFrame& f, const QFontMetricsF& m,
                 const std::vector<StudyLine>& lines, const QColor& ink) {
  const double line = m.height();
  painter.setPen(ink);
  painter.drawText(QRectF(f.legend.left() + kPad, f.legend.top(), f.legend.width() - kPad, line),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(QStringLiteral("Runs or epochs to learn, or the class:"),
                                Qt::ElideRight, f.legend.width() - kPad));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double y = f.legend.top() + double(i + 1) * line;
    painter.fillRect(QRectF(f.legend.left() + kPad, y + line / 2 - 2, 14, 4), lines[i].colour);
    painter.setPen(ink);
    const QRectF text(f.legend.left() + 14 + 3 * kPad, y, f.legend.width() - 14 - 4 * kPad, line);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     m.elidedText(lines[i].name + QStringLiteral(": ") + lines[i].outcome,
                                  Qt::ElideRight, text.width()));
  }
}

}  // namespace

StudyCurvesView::StudyCurvesView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("studyCurves"));
  setAccessibleName(QStringLiteral("Largest error over the row updates, one curve per rule"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::StrongFocus);
}

void StudyCurvesView::setLines(std::vector<StudyLine> lines) {
  m_lines = std::move(lines);
  QStringList ends;
  for (const StudyLine& line : m_lines) ends << line.name + QStringLiteral(": ") + line.outcome;
  setAccessibleDescription(ends.join(QStringLiteral("; ")));
  update();
}

QSize StudyCurvesView::minimumSizeHint() const {
  const QFontMetricsF m(font());
  // The longest entry of the legend beside its mark, and a plot of six lines of text.
  const double legend = m.horizontalAdvance(QStringLiteral("fann-incremental: 140000 epochs"));
  return {static_cast<int>(std::ceil(legend + 14 + 5 * kPad)),
          static_cast<int>(std::ceil(m.height() * (kLegendRows + 3 + 6)))};
}

QSize StudyCurvesView::sizeHint() const {
  return minimumSizeHint() + QSize(20, 20);
}

void StudyCurvesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QFontMetricsF m(font());
  const QColor ink = palette().color(QPalette::Text);
  const QRectF area = QRectF(rect()).adjusted(kPad, kPad, -kPad, -kPad);
  painter.setFont(font());
  painter.setPen(ink);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), m.height()), Qt::AlignCenter,
                   QStringLiteral("Largest error, by rule"));
  const CurvesFrame frame = LayOut(area, m, m_lines);
  PaintAxes(painter, frame, m, ink);
  PaintLines(painter, frame, m_lines);
  PaintLegend(painter, frame, m, m_lines, ink);
  PaintFocusRing(painter, *this);
}

void StudyCurvesView::focusInEvent(QFocusEvent*) {
  update();
}

void StudyCurvesView::focusOutEvent(QFocusEvent*) {
  update();
}

}  // namespace quillmere
