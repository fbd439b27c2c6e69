#include "drawing/level_trace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace quillmere {

namespace {

int addPoint(LevelTrace& trace, double x, double y) {
  trace.points.push_back({x, y});
  trace.links.push_back({-1, -1});
  return static_cast<int>(trace.points.size()) - 1;
}

void link(LevelTrace& trace, int a, int b) {
  std::array<int, 2>& fromA = trace.links[static_cast<std::size_t>(a)];
  (fromA[0] < 0 ? fromA[0] : fromA[1]) = b;
  std::array<int, 2>& fromB = trace.links[static_cast<std::size_t>(b)];
  (fromB[0] < 0 ? fromB[0] : fromB[1]) = a;
}

// The crossings of the edges between neighbouring centres of row `r`, from each edge's left end.
void crossAlong(LevelTrace& trace, const double* v, int r, std::vector<int>& ids) {
  const double level = trace.level;
  for (int c = 0; c + 1 < trace.width; ++c) {
    const auto at = static_cast<std::size_t>(c);
    ids[at] = -1;
    if ((v[at] > level) == (v[at + 1] > level)) continue;
    const double t = (level - v[at]) / (v[at + 1] - v[at]);
    ids[at] = addPoint(trace, c + 0.5 + t, r + 0.5);
  }
}

}  // namespace

void StartLevelTrace(double level, int width, LevelTrace& trace) {
  trace.level = level;
  trace.width = std::max(width, 0);
  trace.rows = 0;
  const auto count = static_cast<std::size_t>(trace.width);
  trace.previous.assign(count, 0);
  trace.above.assign(count, -1);
  trace.below.assign(count, -1);
  trace.highAbove.assign(count, 0);
  trace.highBelow.assign(count, 0);
  trace.points.clear();
  trace.links.clear();
}

void TraceLevelRow(LevelTrace& trace, const double* row) {
  const int r = trace.rows++;
  const double level = trace.level;
  const auto width = static_cast<std::size_t>(trace.width);
  unsigned char* const down = trace.highBelow.data();
  for (std::size_t c = 0; c < width; ++c) down[c] = row[c] > level;
  if (r == 0) {
    crossAlong(trace, row, 0, trace.above);
    std::copy(row, row + width, trace.previous.begin());
    std::swap(trace.highAbove, trace.highBelow);
    return;
  }
  crossAlong(trace, row, r, trace.below);
  const double* top = trace.previous.data();
  const unsigned char* const up = trace.highAbove.data();
  // The crossing of the edge down from the centre of column c of the row above, from its top.
  const auto crossDown = [&](std::size_t c) {
    if (up[c] == down[c]) return -1;
    const double t = (level - top[c]) / (row[c] - top[c]);
    return addPoint(trace, static_cast<double>(c) + 0.5, r - 0.5 + t);
  };
  int left = width > 0 ? crossDown(0) : -1;
  for (std::size_t c = 0; c + 1 < width; ++c) {
    // Most cells have all four corners on one side, and no edge of theirs is crossed.
    const int corners = up[c] + up[c + 1] + down[c + 1] + down[c];
    if (corners == 0 || corners == 4) {
      left = -1;
      continue;
    }
    const int right = crossDown(c + 1);
    // The cell between four pixel centres: top-left, top-right, bottom-right, bottom-left; its
    // edges top, right, bottom and left, edge i from corner i to corner i + 1.
    const std::array<double, 4> v{top[c], top[c + 1], row[c + 1], row[c]};
    const std::array<bool, 4> high{v[0] > level, v[1] > level, v[2] > level, v[3] > level};
    const std::array<int, 4> edge{trace.above[c], right, trace.below[c], left};
    left = right;
    if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); })) continue;
    std::array<int, 4> crossed{};
    std::size_t crossings = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      if (high[i] != high[(i + 1) % 4]) crossed[crossings++] = edge[i];
    }
    if (crossings == 2) {
      link(trace, crossed[0], crossed[1]);
    } else if (crossings == 4) {
      // A saddle: the mean of the corners decides which pair of corners the level joins; the
      // two corners on the other side from the middle are cut off.
      const bool middleAbove = (v[0] + v[1] + v[2] + v[3]) / 4 > level;
      if (high[0] != middleAbove) {
        link(trace, edge[3], edge[0]);  // corner 0 between the left and the top edge
        link(trace, edge[1], edge[2]);  // corner 2 between the right and the bottom edge
      } else {
        link(trace, edge[0], edge[1]);  // corner 1
        link(trace, edge[2], edge[3]);  // corner 3
      }
    }
  }
  std::swap(trace.above, trace.below);
  std::swap(trace.highAbove, trace.highBelow);
  std::copy(row, row + width, trace.previous.begin());
}

std::vector<Polyline> LevelLines(const LevelTrace& trace) {
  std::vector<Polyline> lines;
  std::vector<unsigned char> seen(trace.points.size(), 0);
  const auto walk = [&](int start) {
    Polyline line;
    int before = -1;
    int at = start;
    for (;;) {
      const auto here = static_cast<std::size_t>(at);
      line.push_back(trace.points[here]);
      seen[here] = 1;
      const std::array<int, 2>& next = trace.links[here];
      const int after = next[0] != before ? next[0] : next[1];
      if (after < 0) break;
      if (after == start) {  // round a closed line
        line.push_back(trace.points[static_cast<std::size_t>(start)]);
        break;
      }
      before = at;
      at = after;
    }
    lines.push_back(std::move(line));
  };
  // The open lines from one of their ends, then the closed ones.
  for (std::size_t i = 0; i < trace.points.size(); ++i) {
    const std::array<int, 2>& l = trace.links[i];
    if (!seen[i] && l[0] >= 0 && l[1] < 0) walk(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < trace.points.size(); ++i) {
    if (!seen[i] && trace.links[i][1] >= 0) walk(static_cast<int>(i));
  }
  return lines;
}

namespace {

// The square of how far `p` lies from the straight piece from `a` to `b`.
double squaredDistanceToPiece(const LinePoint& p, const LinePoint& a, const LinePoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
  const double ex = p.x - (a.x + t * dx);
  const double ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}

}  // namespace

Polyline SimplifiedLine(const Polyline& line, double tolerance) {
  if (line.size() <= 2) return line;
  constexpr std::size_t kLongest = 64;
  const double tolerance2 = tolerance * tolerance;
  Polyline kept{line.front()};
  std::size_t anchor = 0;  // the last point kept
  for (std::size_t end = 2; end < line.size(); ++end) {
    bool fits = end - anchor <= kLongest;
    for (std::size_t k = anchor + 1; fits && k < end; ++k) {
      fits = squaredDistanceToPiece(line[k], line[anchor], line[end]) <= tolerance2;
    }
    if (!fits) {
      anchor = end - 1;
      kept.push_back(line[anchor]);
    }
  }
  kept.push_back(line.back());
  return kept;
}

}  // namespace quillmere
