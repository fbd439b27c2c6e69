#pragma once

// What the error curve's tests look for in its pictures.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <algorithm>
#include <functional>
#include <vector>

#include "learning/run_history.h"

namespace quillmere {

// The red of the largest error or the blue of the mean error, smoothed or not.
inline bool IsCurveColour(const QColor& c) {
  return c.red() - std::max(c.green(), c.blue()) > 50 ||
         c.blue() - std::max(c.red(), c.green()) > 50;
}

// Any colour at all, however faint: the texts and frames are grey, black or white.
inline bool IsTinted(const QColor& c) {
  return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 10;
}

// The dark of a text's letters, black or grey.
inline bool IsInk(const QColor& c) {
  return c.lightness() < 128 && !IsTinted(c);
}

// The pixels of `region` (in a picture of one device pixel a pixel) that `is` picks out and that
// lie in none of `allowed`.
inline int CountOutside(const QImage& image, const QRect& region,
                        const std::vector<QRectF>& allowed,
                        const std::function<bool(const QColor&)>& is) {
  int count = 0;
  const QRect within = region & image.rect();
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      const QPointF centre(x + 0.5, y + 0.5);
      if (std::any_of(allowed.begin(), allowed.end(),
                      [&](const QRectF& r) { return r.contains(centre); }))
        continue;
      count += is(image.pixelColor(x, y)) ? 1 : 0;
    }
  }
  return count;
}

// `runs` runs of the problem XOR whose largest error is `largest(run)` and mean half of it.
inline void AddRuns(RunHistory& history, int runs, const std::function<double(int)>& largest) {
  if (history.marks().empty()) history.markProblem("XOR");
  const int first = static_cast<int>(history.runs()) + 1;
  for (int run = first; run < first + runs; ++run) {
    history.addRun(largest(run), static_cast<float>(largest(run) / 2));
  }
}

}  // namespace quillmere
