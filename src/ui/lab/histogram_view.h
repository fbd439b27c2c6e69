#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "lab/histogram.h"

namespace quillmere {

// The histograms of a lab run, drawn to the space the view has: the panels in a grid of
// `columns`, each as large as the view allows (never below the scene's least panel, below which
// the whole is drawn smaller), painted by the same code as quillmere-lab's pictures.
class HistogramView : public QWidget {
  Q_OBJECT

 public:
  explicit HistogramView(QWidget* parent = nullptr);

  // What to show: the panels, `columns` to a row; none clears the view.
  void setPanels(std::vector<HistogramPanel> panels, std::size_t columns);
  // What it shows, and how many panels to a row.
  const std::vector<HistogramPanel>& panels() const { return m_panels; }
  std::size_t columns() const { return m_columns; }

  // The scene as the view paints it at its size now, in the view's coordinates.
  PlotScene scene() const;

  // At least a grid of 4 x 2 of the least panels, the most a run shows; the same whatever is
  // shown, so that a run never resizes the window.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::vector<HistogramPanel> m_panels;
  std::size_t m_columns = 1;
};

}  // namespace quillmere
