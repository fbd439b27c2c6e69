#include "ui/lab/histogram_view.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "lab/app/plot_picture.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

constexpr int kMostColumns = 4;
constexpr int kMostRows = 2;
constexpr double kHintGrowth = 1.05;  // the first size's panels against the least ones

// "XOR: 38 learnt, most of them from 200 to below 251 runs to learn; 2 not learnt".
QString PanelDescription(const HistogramPanel& panel) {
  const Histogram& h = panel.histogram;
  std::size_t learnt = 0;
  const HistogramBar* tallest = nullptr;
  for (const HistogramBar& bar : h.bars) {
    learnt += bar.count;
    if (bar.count > 0 && (!tallest || bar.count > tallest->count)) tallest = &bar;
  }
  QString text = ToQString(panel.title) + QStringLiteral(": %1 learnt").arg(learnt);
  if (tallest) {
    text += QStringLiteral(", most of them from %1 to below %2 %3")
                .arg(tallest->low)
                .arg(tallest->high)
                .arg(ToQString(h.axis));
  }
  return text + QStringLiteral("; %1 not learnt").arg(h.unlearnt);
}

}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("histogram"));
  setAccessibleName(QStringLiteral("Histograms of the starts learnt"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::StrongFocus);  // Tab reaches it, and so does a screen reader
}

void HistogramView::setPanels(std::vector<HistogramPanel> panels, std::size_t columns) {
  m_panels = std::move(panels);
  m_columns = std::clamp<std::size_t>(columns, 1, std::max<std::size_t>(1, m_panels.size()));
  QStringList descriptions;
  for (const HistogramPanel& panel : m_panels) descriptions << PanelDescription(panel);
  setAccessibleDescription(descriptions.join(QStringLiteral(". ")));
  update();
}

PlotScene HistogramView::scene() const {
  const std::size_t rows = (m_panels.size() + m_columns - 1) / m_columns;
  const PanelSize size{std::floor(width() / double(m_columns)),
                       std::floor(height() / double(std::max<std::size_t>(1, rows)))};
  return HistogramScene(m_panels, m_columns, size);
}

QSize HistogramView::minimumSizeHint() const {
  return {static_cast<int>(kMostColumns * kLeastPanel.width),
          static_cast<int>(kMostRows * kLeastPanel.height)};
}

QSize HistogramView::sizeHint() const {
  return {static_cast<int>(kHintGrowth * kMostColumns * kLeastPanel.width),
          static_cast<int>(kHintGrowth * kMostRows * kLeastPanel.height)};
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (m_panels.empty()) {
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Run, Compare the four or Compare rules: the histograms of "
                                    "the starts learnt show here."));
  } else {
    // Below the least panels the scene keeps its least size and is drawn smaller to fit.
    const PlotScene plot = scene();
    const double scale = std::min({1.0, width() / plot.width, height() / plot.height});
    PaintPlot(painter, plot, QRectF(0, 0, plot.width * scale, plot.height * scale));
  }
  PaintFocusRing(painter, *this);
}

void HistogramView::focusInEvent(QFocusEvent*) {
  update();
}

void HistogramView::focusOutEvent(QFocusEvent*) {
  update();
}

}  // namespace quillmere
