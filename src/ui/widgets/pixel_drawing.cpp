#include "ui/widgets/pixel_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using std::int64_t;

namespace quillmere {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kEdge = 1e-9;  // keeps pixel centres that lie on a stroke's edge despite rounding

// The pixel centres of row y that lie in [lo, hi].
void fillRange(QImage& image, int y, double lo, double hi, QRgb rgb) {
  lo = std::max(std::ceil(lo - kEdge), 0.0);
  hi = std::min(std::floor(hi + kEdge), double(image.width() - 1));
  if (lo > hi) return;
  FillColumns(image, y, int64_t(lo), int64_t(hi), rgb);
}

// Rows [first, last] of the image that a shape reaching from top to bottom can touch.
bool rowsWithin(const QImage& image, double top, double bottom, int& first, int& last) {
  top = std::max(std::floor(top), 0.0);
  bottom = std::min(std::ceil(bottom), double(image.height() - 1));
  if (top > bottom) return false;
  first = int(top);
  last = int(bottom);
  return true;
}

}  // namespace

void PlotPixel(QImage& image, int64_t x, int64_t y, QRgb rgb) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  reinterpret_cast<QRgb*>(image.scanLine(int(y)))[x] = rgb;
}

// Columns from..to of row y, cut to the image.
void FillColumns(QImage& image, int y, int64_t from, int64_t to, QRgb rgb) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, image.width() - 1);
  if (from > to) return;
  auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
  std::fill(line + from, line + to + 1, rgb);
}

// A one-pixel line: along the longer axis one pixel per step, on the other axis the pixel
// nearest to the exact line. Only the steps inside the image are walked.
void DrawThinLine(QImage& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, QRgb rgb) {
  const int64_t dx = x2 - x1;
  const int64_t dy = y2 - y1;
  if (dx == 0 && dy == 0) {
    PlotPixel(image, x1, y1, rgb);
    return;
  }
  const bool steep = std::abs(dy) > std::abs(dx);
  const int64_t major1 = steep ? y1 : x1;
  const int64_t major2 = steep ? y2 : x2;
  const int64_t minor1 = steep ? x1 : y1;
  const double minorStep = double(steep ? dx : dy);
  const double majorStep = double(steep ? dy : dx);
  const int64_t extent = steep ? image.height() : image.width();
  const int64_t from = std::max<int64_t>(std::min(major1, major2), 0);
  const int64_t to = std::min<int64_t>(std::max(major1, major2), extent - 1);
  for (int64_t major = from; major <= to; ++major) {
    const int64_t minor =
        minor1 + int64_t(std::floor(double(major - major1) * minorStep / majorStep + 0.5));
    if (steep) {
      PlotPixel(image, minor, major, rgb);
    } else {
      PlotPixel(image, major, minor, rgb);
    }
  }
}

// The pixels whose centres lie within `radius` of the segment from a to b. Each row of that
// convex shape is one run: the union of the runs of its two end discs and of its middle band.
void FillCapsule(QImage& image, double ax, double ay, double bx, double by, double radius,
                 QRgb rgb) {
  int first = 0;
  int last = 0;
  if (!rowsWithin(image, std::min(ay, by) - radius, std::max(ay, by) + radius, first, last)) {
    return;
  }
  const double dx = bx - ax;
  const double dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  const double across = radius * std::sqrt(length2);
  for (int y = first; y <= last; ++y) {
    double lo = kInfinity;
    double hi = -kInfinity;
    auto add = [&](double from, double to) {
      if (from > to) return;
      lo = std::min(lo, from);
      hi = std::max(hi, to);
    };
    auto disc = [&](double cx, double cy) {
      const double rest = radius * radius - (y - cy) * (y - cy);
      if (rest < 0) return;
      const double half = std::sqrt(rest);
      add(cx - half, cx + half);
    };
    disc(ax, ay);
    disc(bx, by);
    if (length2 > 0) {
      // With u = x - ax and e = y - ay: along the segment 0 <= u dx + e dy <= |d|^2, across
      // it |u dy - e dx| <= radius |d|. Each condition bounds u from both sides.
      const double e = y - ay;
      double uLo = -kInfinity;
      double uHi = kInfinity;
      auto bound = [&](double c, double from, double to) {  // c u in [from, to]
        if (c > 0) {
          uLo = std::max(uLo, from / c);
          uHi = std::min(uHi, to / c);
        } else if (c < 0) {
          uLo = std::max(uLo, to / c);
          uHi = std::min(uHi, from / c);
        } else if (from > 0 || to < 0) {
          uLo = kInfinity;
        }
      };
      bound(dx, -e * dy, length2 - e * dy);
      bound(dy, e * dx - across, e * dx + across);
      add(ax + uLo, ax + uHi);
    }
    if (lo <= hi) fillRange(image, y, lo, hi, rgb);
  }
}

// The pixels whose centre distance d from (cx, cy) satisfies radius - width/2 <= d <=
// radius + width/2. Distances are compared doubled and squared, which is exact for every circle
// that fits a screen; for each row the ring is the run of column offsets kIn..kOut on each side.
void FillRing(QImage& image, int64_t cx, int64_t cy, int64_t radius, int width, QRgb rgb) {
  const int64_t outer = 2 * radius + width;  // twice the outer edge's distance
  const int64_t inner = 2 * radius - width;  // twice the inner edge's distance
  if (outer < 0) return;
  const int64_t reach = outer / 2;
  const int64_t top = std::max<int64_t>(cy - reach, 0);
  const int64_t bottom = std::min<int64_t>(cy + reach, image.height() - 1);
  const double outerD = double(outer);
  const double innerD = double(inner);
  for (int64_t y = top; y <= bottom; ++y) {
    const double t = 2.0 * double(y - cy);
    const double outerRest = (outerD - t) * (outerD + t);  // largest (2k)^2 allowed
    if (outerRest < 0) continue;
    int64_t kOut = int64_t(std::floor(std::sqrt(outerRest) / 2));
    for (int i = 0; i < 2 && kOut > 0 && 4.0 * double(kOut) * double(kOut) > outerRest; ++i) {
      --kOut;
    }
    for (int i = 0; i < 2 && 4.0 * double(kOut + 1) * double(kOut + 1) <= outerRest; ++i) {
      ++kOut;
    }
    int64_t kIn = 0;
    if (inner > 0) {
      const double innerRest = (innerD - t) * (innerD + t);  // smallest (2k)^2 allowed
      if (innerRest > 0) {
        kIn = int64_t(std::ceil(std::sqrt(innerRest) / 2));
        for (int i = 0; i < 2 && kIn > 0 && 4.0 * double(kIn - 1) * double(kIn - 1) >= innerRest;
             ++i) {
          --kIn;
        }
        for (int i = 0; i < 2 && 4.0 * double(kIn) * double(kIn) < innerRest; ++i) ++kIn;
      }
    }
    if (kIn > kOut) continue;
    FillColumns(image, int(y), cx + kIn, cx + kOut, rgb);
    FillColumns(image, int(y), cx - kOut, cx - kIn, rgb);
  }
}

// The pixels whose centre distance d from (cx, cy) satisfies inner <= d <= outer, for centres
// and distances that need not be whole: a ring drawn at a device scale.
void FillScaledRing(QImage& image, double cx, double cy, double inner, double outer, QRgb rgb) {
  int first = 0;
  int last = 0;
  if (outer < 0 || !rowsWithin(image, cy - outer, cy + outer, first, last)) return;
  for (int y = first; y <= last; ++y) {
    const double dy = y - cy;
    const double outerRest = outer * outer - dy * dy;
    if (outerRest < -kEdge) continue;
    const double half = std::sqrt(std::max(outerRest, 0.0));
    const double innerRest = inner > 0 ? inner * inner - dy * dy : -1.0;
    if (innerRest <= 0) {
      fillRange(image, y, cx - half, cx + half, rgb);
      continue;
    }
    const double hole = std::sqrt(innerRest);
    fillRange(image, y, cx - half, cx - hole, rgb);
    fillRange(image, y, cx + hole, cx + half, rgb);
  }
}

// Device pixels belong to what their centres lie in; a centre on an edge belongs to what lies
// before it, as the raster engine fills rectangles of fractional device size. So the device
// pixels of a span from a to b along an axis are those from FirstDevicePixel(a) up to but not
// including FirstDevicePixel(b).
int FirstDevicePixel(double edge) {
  return int(std::floor(edge + 0.5 + kEdge));
}

// Which pixel of the inside each device pixel of a row or column shows: the one its centre lies
// in. `first` is the first device pixel of the inside, `origin` the device position of the
// inside's edge, `size` its size in pixels.
std::vector<int> PixelOfDevice(int first, int count, double origin, qreal ratio, int size) {
  std::vector<int> pixels(std::size_t(std::max(count, 0)));
  for (int k = 0; k < count; ++k) {
    const double at = (first + k + 0.5 - origin) / ratio;
    pixels[std::size_t(k)] = std::clamp(int(std::ceil(at - kEdge)) - 1, 0, size - 1);
  }
  return pixels;
}

// True when the `bytes` at `a` and `b` are the same; a line of a square of 8 pixels is compared
// as four words, without a call.
namespace {

bool sameBytes(const QRgb* a, const QRgb* b, std::size_t bytes) {
  if (bytes != 4 * sizeof(std::uint64_t)) return std::memcmp(a, b, bytes) == 0;
  std::uint64_t x[4];
  std::uint64_t y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

}  // namespace

// The squares of `tile` pixels (cut at the edges) in which `now` differs from `before`, which
// has the same size and format: one rectangle per run of such squares in a band of squares.
QRegion DifferingTiles(const QImage& now, const QImage& before, int tile) {
  std::vector<QRect> rects;
  const int w = now.width();
  const int h = now.height();
  const int tiles = (w + tile - 1) / tile;
  // Rows are reached through their start and the line length, found once: a band of squares
  // is compared line by line, and a square already known to differ is not compared again.
  const uchar* nowBits = now.constBits();
  const uchar* beforeBits = before.constBits();
  const qsizetype nowLine = now.bytesPerLine();
  const qsizetype beforeLine = before.bytesPerLine();
  const std::size_t fullBytes = std::size_t(tile) * sizeof(QRgb);
  const std::size_t lastBytes = std::size_t(w - (tiles - 1) * tile) * sizeof(QRgb);
  std::vector<char> differs(std::size_t(tiles) + 1);
  for (int top = 0; top < h; top += tile) {
    const int rows = std::min(tile, h - top);
    std::fill(differs.begin(), differs.end(), 0);
    int left = tiles;  // squares of the band not yet known to differ
    for (int y = top; y < top + rows && left > 0; ++y) {
      const auto* a = reinterpret_cast<const QRgb*>(nowBits + y * nowLine);
      const auto* b = reinterpret_cast<const QRgb*>(beforeBits + y * beforeLine);
      for (int t = 0; t < tiles; ++t) {
        if (differs[std::size_t(t)]) continue;
        const std::size_t bytes = t + 1 < tiles ? fullBytes : lastBytes;
        if (!sameBytes(a + t * tile, b + t * tile, bytes)) {
          differs[std::size_t(t)] = 1;
          --left;
        }
      }
    }
    int runStart = -1;
    for (int t = 0; t <= tiles; ++t) {
      if (differs[std::size_t(t)] && runStart < 0) runStart = t;
      if (!differs[std::size_t(t)] && runStart >= 0) {
        rects.emplace_back(runStart * tile, top, std::min(t * tile, w) - runStart * tile, rows);
        runStart = -1;
      }
    }
  }
  QRegion region;
  region.setRects(rects.data(), int(rects.size()));
  return region;
}

}  // namespace quillmere
