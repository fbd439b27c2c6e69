#include "lab/histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmere {
namespace {

constexpr double kTitleSize = 13;
constexpr double kLeastTitleSize = 8;
constexpr double kTickSize = 10;
constexpr double kTickGap = 6;     // the least room between two numbers of the axis
constexpr double kTitleDrop = 10;  // how much lower a wide title puts the plot
constexpr double kLeft = 56, kRight = 16, kTop = 36, kBottom = 44;
constexpr double kUnlearntWidth = 28, kGap = 14;
constexpr std::uint32_t kBarColour = 0x2166AC;
constexpr std::uint32_t kUnlearntColour = 0xB2182B;
constexpr std::uint32_t kAxisColour = 0x404040;

// Ten bins per decade, equally wide on the logarithmic axis: the edges are 10^(k/10) rounded to
// whole runs, each at least one above the one before (1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, ...).
// Up to 10^18, the last power of ten a long long holds, whatever the cap.
std::vector<long long> Edges(long long cap) {
  constexpr int kLastStep = 180;
  std::vector<long long> edges{1};
  for (int k = 1; edges.back() <= cap && k <= kLastStep; ++k) {
    const auto edge = static_cast<long long>(std::llround(std::pow(10.0, k / 10.0)));
    if (edge > edges.back()) edges.push_back(edge);
  }
  return edges;
}

// The text, or as much of it as fits `room` at `size` with an ellipsis after it.
std::string Shortened(const std::string& text, double size, double room) {
  if (PlotTextWidth(text, size) <= room) return text;
  std::string cut = text;
  while (!cut.empty() && PlotTextWidth(cut + "\u2026", size) > room) {
    // The last character goes whole: its continuation bytes, then the byte it starts with.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
  }
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "\u2026";
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Colour(std::uint32_t rgb) {
  // Exactly room for '#', six digits and the terminating null; the mask keeps the number to six
  // digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

}  // namespace

Histogram MakeHistogram(const std::map<long long, std::uint64_t>& learnt, std::uint64_t unlearnt,
                        long long cap, std::string axis) {
  Histogram histogram;
  histogram.axis = std::move(axis);
  histogram.unlearnt = static_cast<std::size_t>(unlearnt);
  const std::vector<long long> edges = Edges(std::max(1LL, cap));
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    histogram.bars.push_back({edges[i], edges[i + 1], 0});
  }
  for (const auto& [value, count] : learnt) {
    const auto above = std::upper_bound(edges.begin(), edges.end(), value);
    if (above == edges.begin() || above == edges.end()) continue;  // beyond the axis
    histogram.bars[static_cast<std::size_t>(above - edges.begin() - 1)].count +=
        static_cast<std::size_t>(count);
  }
  return histogram;
}

double PlotTextWidth(const std::string& text, double size) {
  // Upper bounds of the advances of DejaVu Sans, the widest of the common sans-serif faces, in
  // ems: narrow punctuation and letters, capitals and the widest small letters, the rest.
  double ems = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: counted with its lead
    if (c == ' ' || c == ',' || c == '.' || c == ':' || c == ';' || c == '(' || c == ')' ||
        c == 'i' || c == 'j' || c == 'l' || c == 'f' || c == 't' || c == 'r' || c == '\'') {
      ems += 0.45;
    } else if ((c >= 'A' && c <= 'Z') || c == 'm' || c == 'w' || c >= 0x80) {
      ems += 0.9;
    } else {
      ems += 0.65;
    }
  }
  return ems * size;
}

namespace {

// The marks of the run axis, whose 0 is at (x0, y0): every power of ten is marked; the numbers
// go at every `every`th, so that no two meet.
void DrawRunTicks(PlotScene& scene, const Histogram& h, double x0, double y0, double plotWidth) {
  const double decades = h.bars.empty() ? 1 : std::log10(double(h.bars.back().high));
  auto xOf = [&](long long runs) { return x0 + plotWidth * std::log10(double(runs)) / decades; };
  constexpr long long kLastTick = 1'000'000'000'000'000'000;
  std::vector<long long> ticks;
  for (long long tick = 1; !h.bars.empty() && tick <= h.bars.back().high; tick *= 10) {
    ticks.push_back(tick);
    if (tick == kLastTick) break;
  }
  const double decadeWidth = plotWidth / decades;
  const double widest = ticks.empty() ? 0 : PlotTextWidth(std::to_string(ticks.back()), kTickSize);
  const auto every = static_cast<std::size_t>(std::ceil((widest + kTickGap) / decadeWidth));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    scene.lines.push_back({xOf(ticks[i]), y0, xOf(ticks[i]), y0 + 4, kAxisColour});
    if (i % std::max<std::size_t>(1, every) == 0) {
      scene.texts.push_back({xOf(ticks[i]), y0 + 16, std::to_string(ticks[i]), 0, kTickSize});
    }
  }
}

// One panel, its top left corner at (left, top0).
void DrawPanel(PlotScene& scene, const HistogramPanel& panel, double left, double top0,
               double panelWidth, double panelHeight) {
  const Histogram& h = panel.histogram;
  const double x0 = left + kLeft;
  const double y0 = top0 + panelHeight - kBottom;  // the count axis' 0
  const double plotWidth = panelWidth - kLeft - kRight - kUnlearntWidth - kGap;
  const double unlearntX = x0 + plotWidth + kGap;
  const double titleRoom = panelWidth - 8;
  const double titleWidth = PlotTextWidth(panel.title, kTitleSize);
  const double titleSize = titleWidth <= titleRoom
                               ? kTitleSize
                               : std::max(kLeastTitleSize, kTitleSize * titleRoom / titleWidth);
  const std::string title = Shortened(panel.title, titleSize, titleRoom);
  scene.texts.push_back({left + panelWidth / 2, top0 + 22, title, 0, titleSize});
  // A title that reaches over the count axis' name or the column of the starts not learnt
  // puts the plot a line lower, so that their numbers stay clear of it.
  const double titleHalf = PlotTextWidth(title, titleSize) / 2;
  const bool wideTitle = left + panelWidth / 2 - titleHalf < x0 ||
                         left + panelWidth / 2 + titleHalf > unlearntX - kTickGap;
  const double top = kTop + (wideTitle ? kTitleDrop : 0);
  const double plotHeight = panelHeight - top - kBottom;

  std::size_t most = std::max<std::size_t>(1, h.unlearnt);
  for (const HistogramBar& bar : h.bars) most = std::max(most, bar.count);
  const double decades = h.bars.empty() ? 1 : std::log10(double(h.bars.back().high));
  auto xOf = [&](long long runs) { return x0 + plotWidth * std::log10(double(runs)) / decades; };
  auto heightOf = [&](std::size_t count) { return plotHeight * double(count) / double(most); };

  for (const HistogramBar& bar : h.bars) {
    if (bar.count == 0) continue;
    const double height = heightOf(bar.count);
    // A pixel between two bars, while a bin is wider than two pixels.
    const double width = std::max(1.0, xOf(bar.high) - xOf(bar.low) - 1);
    scene.rects.push_back({xOf(bar.low), y0 - height, width, height, kBarColour});
  }
  // The starts not learnt: a bar at least two pixels high, however few, and their count.
  const double unlearntHeight = h.unlearnt ? std::max(2.0, heightOf(h.unlearnt)) : 0.0;
  if (h.unlearnt) {
    scene.rects.push_back(
        {unlearntX, y0 - unlearntHeight, kUnlearntWidth, unlearntHeight, kUnlearntColour});
  }
  scene.texts.push_back({unlearntX + kUnlearntWidth / 2, y0 - unlearntHeight - 4,
                         std::to_string(h.unlearnt), 0, 10});
  scene.texts.push_back({unlearntX + kUnlearntWidth / 2, y0 + 16, "not", 0, 10});
  scene.texts.push_back({unlearntX + kUnlearntWidth / 2, y0 + 28, "learnt", 0, 10});

  scene.lines.push_back({x0, y0, x0 + plotWidth, y0, kAxisColour});
  scene.lines.push_back({x0, y0, x0, y0 - plotHeight, kAxisColour});
  DrawRunTicks(scene, h, x0, y0, plotWidth);
  scene.texts.push_back({x0 + plotWidth / 2, y0 + 34, h.axis, 0, 11});
  scene.texts.push_back({x0 - 6, y0 + 4, "0", 1, 10});
  scene.texts.push_back({x0 - 6, y0 - plotHeight + 4, std::to_string(most), 1, 10});
  scene.texts.push_back({x0 - 6, top0 + top - 8, "starts", 1, 10});
}

}  // namespace

PlotScene HistogramScene(const std::vector<HistogramPanel>& panels, std::size_t columns,
                         PanelSize size) {
  const double panelWidth = std::max(size.width, kLeastPanel.width);
  const double panelHeight = std::max(size.height, kLeastPanel.height);
  const std::size_t shown = std::max<std::size_t>(1, panels.size());
  if (columns == 0 || columns > shown) columns = shown;
  const std::size_t rows = (shown + columns - 1) / columns;
  PlotScene scene;
  scene.width = panelWidth * double(columns);
  scene.height = panelHeight * double(rows);
  scene.rects.push_back({0, 0, scene.width, scene.height, 0xFFFFFF});
  for (std::size_t p = 0; p < panels.size(); ++p) {
    DrawPanel(scene, panels[p], panelWidth * double(p % columns),
              panelHeight * double(p / columns), panelWidth, panelHeight);
  }
  return scene;
}

std::string SceneSvg(const PlotScene& scene) {
  char number[512];
  std::snprintf(number, sizeof number,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                "viewBox=\"0 0 %g %g\">\n",
                scene.width, scene.height, scene.width, scene.height);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += number;
  for (const PlotRect& r : scene.rects) {
    std::snprintf(number, sizeof number,
                  "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"/>\n", r.x,
                  r.y, r.width, r.height, Colour(r.rgb).c_str());
    svg += number;
  }
  for (const PlotLine& l : scene.lines) {
    std::snprintf(number, sizeof number,
                  "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", l.x1,
                  l.y1, l.x2, l.y2, Colour(l.rgb).c_str());
    svg += number;
  }
  // Only numbers and fixed words pass through the buffer. The text itself is appended separately,
  // so its length is not limited, and it is escaped because a title can hold a report's file name
  // with '&' or '<' in it.
  for (const PlotText& t : scene.texts) {
    const char* anchor = t.anchor < 0 ? "start" : t.anchor > 0 ? "end" : "middle";
    std::snprintf(number, sizeof number,
                  "<text x=\"%.2f\" y=\"%.2f\" font-family=\"sans-serif\" font-size=\"%g\" "
                  "text-anchor=\"%s\">",
                  t.x, t.y, t.size, anchor);
    svg += number;
    svg += Escaped(t.text) + "</text>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace quillmere
