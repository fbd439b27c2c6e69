#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lab/lab_run.h"

namespace quillmere {

// The runs to learn in bins of equal width on a logarithmic axis, ten per decade ([1, 2), [2, 3),
// ..., [8, 10), [10, 13), [13, 16), ...) up to the bin that holds the cap, and the starts not
// learnt beside them.
struct HistogramBar {
  long long low = 0;   // the bin holds the runs from low ...
  long long high = 0;  // ... to below high
  std::size_t count = 0;
};

struct Histogram {
  std::vector<HistogramBar> bars;
  std::size_t unlearnt = 0;
  std::string axis = "runs to learn";  // what the bins count
};

// The learnt starts' counts (value -> starts) in bins up to the cap, beside the starts not
// learnt; `axis` names what the values count ("runs to learn", "steps to learn").
Histogram MakeHistogram(const std::map<long long, std::uint64_t>& learnt, std::uint64_t unlearnt,
                        long long cap, std::string axis);

// A picture as plain shapes, in pixels from the top left, so that a file writer and a window
// draw the same: filled rectangles, lines one pixel wide, and texts.
struct PlotRect {
  double x = 0, y = 0, width = 0, height = 0;
  std::uint32_t rgb = 0;  // 0xRRGGBB
};
struct PlotLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint32_t rgb = 0;
};
struct PlotText {
  double x = 0, y = 0;  // the baseline's point the text is anchored at
  std::string text;
  int anchor = 0;    // -1 starts at x, 0 is centred on x, 1 ends at x
  double size = 12;  // pixels
};
struct PlotScene {
  double width = 0, height = 0;
  std::vector<PlotRect> rects;
  std::vector<PlotLine> lines;
  std::vector<PlotText> texts;
};

// One histogram with its title.
struct HistogramPanel {
  std::string title;
  Histogram histogram;
};

// The size of one panel of a scene, in pixels: quillmere-lab's plots use the default.
struct PanelSize {
  double width = 520;
  double height = 320;
};

// The least panel that still holds every text of a histogram uncut, with a plot area worth
// looking at.
inline constexpr PanelSize kLeastPanel{200, 140};

// The panels side by side, `columns` to a row (0 for all in one row), each of `size` (at least
// kLeastPanel): bars in blue, the starts not learnt in red, a logarithmic axis marked at every
// power of ten (numbered at every one where the numbers have room, else at every second, third,
// ...), a count axis marked at 0 and its top. A title too long for its panel is set smaller, and
// cut short with an ellipsis where even the smallest size is too large.
PlotScene HistogramScene(const std::vector<HistogramPanel>& panels, std::size_t columns = 0,
                         PanelSize size = {});

// How wide a text of the scene is at most, in pixels, in the sans-serif faces the plots are
// painted with: what the layout allows for.
double PlotTextWidth(const std::string& text, double size);

// The scene as an SVG document.
std::string SceneSvg(const PlotScene& scene);

}  // namespace quillmere
