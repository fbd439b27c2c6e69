#include "drawing/surface_map.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <utility>

namespace quillmere {
namespace {

// A hidden node's sum splits into a part for each column and a part for each row:
// (bias + w1 x1) + w2 x2 is the forward pass's own order of additions, so the sum of the two
// parts is bit for bit the sum it forms.
struct SplitSums {
  std::vector<double> columns;  // bias + w1 x1, by column
  std::vector<double> rows;     // w2 x2, by row
};

void splitSums(const NodeWeights& n, int width, int height, SplitSums& sums) {
  sums.columns.resize(static_cast<std::size_t>(width));
  sums.rows.resize(static_cast<std::size_t>(height));
  for (int c = 0; c < width; ++c) {
    sums.columns[static_cast<std::size_t>(c)] = n.bias + n.weight1 * ColumnInput1(c, width);
  }
  for (int r = 0; r < height; ++r) {
    sums.rows[static_cast<std::size_t>(r)] = n.weight2 * RowInput2(r, height);
  }
}

// Where a line parametrised as start + t direction enters and leaves [low, high] along one
// axis; false when it runs beside the range.
bool clipAxis(double start, double direction, double& tFirst, double& tLast) {
  if (direction == 0) return start >= kPlaneLow && start <= kPlaneHigh;
  double t1 = (kPlaneLow - start) / direction;
  double t2 = (kPlaneHigh - start) / direction;
  if (t1 > t2) std::swap(t1, t2);
  tFirst = std::max(tFirst, t1);
  tLast = std::min(tLast, t2);
  return true;
}

}  // namespace

NodeWeights WeightsOf(const SurfaceParameters& p, NodeId node) {
  NodeWeights n;
  for (const ParameterInfo& info : kParameters) {
    if (info.node != node) continue;
    const double value = p[Index(info.id)];
    if (info.isBias()) {
      n.bias = value;
    } else if (info.weight == 1) {
      n.weight1 = value;
    } else {
      n.weight2 = value;
    }
  }
  return n;
}

double OutputOf(const NodeOutputs& outputs, NodeId node) {
  switch (node) {
    case NodeId::Hidden1:
      return outputs.hidden1;
    case NodeId::Hidden2:
      return outputs.hidden2;
    case NodeId::Output:
      break;
  }
  return outputs.output;
}

SurfaceParameters CopyParameters(const Network& net) {
  SurfaceParameters p{};
  for (const ParameterInfo& info : kParameters) p[Index(info.id)] = ValueOf(net, info.id);
  return p;
}

double ColumnInput1(int column, int width) {
  return kPlaneLow + kPlaneSpan * (column + 0.5) / width;
}

double RowInput2(int row, int height) {
  return kPlaneHigh - kPlaneSpan * (row + 0.5) / height;
}

double ColumnAt(double x1, double width) {
  return (x1 - kPlaneLow) / kPlaneSpan * width;
}

double RowAt(double x2, double height) {
  return (kPlaneHigh - x2) / kPlaneSpan * height;
}

double NodeSum(const SurfaceParameters& p, NodeId node, double a, double b) {
  const NodeWeights n = WeightsOf(p, node);
  return n.bias + n.weight1 * a + n.weight2 * b;
}

NodeOutputs OutputsAt(const SurfaceParameters& p, double x1, double x2) {
  NodeOutputs out;
  out.hidden1 = Activation(NodeSum(p, NodeId::Hidden1, x1, x2));
  out.hidden2 = Activation(NodeSum(p, NodeId::Hidden2, x1, x2));
  out.output = Activation(NodeSum(p, NodeId::Output, out.hidden1, out.hidden2));
  return out;
}

void ComputeSurfaceMap(const SurfaceParameters& p, NodeId node, int width, int height,
                       SurfaceMap& map) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  map.node = node;
  map.width = width;
  map.height = height;
  map.values.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  double* value = map.values.data();
  if (node != NodeId::Output) {
    SplitSums sums;
    splitSums(WeightsOf(p, node), width, height, sums);
    for (const double rowPart : sums.rows) {
      for (const double columnPart : sums.columns) *value++ = Activation(columnPart + rowPart);
    }
    return;
  }
  SplitSums first;
  SplitSums second;
  splitSums(WeightsOf(p, NodeId::Hidden1), width, height, first);
  splitSums(WeightsOf(p, NodeId::Hidden2), width, height, second);
  const NodeWeights on = WeightsOf(p, NodeId::Output);
  for (std::size_t r = 0; r < first.rows.size(); ++r) {
    const double row1 = first.rows[r];
    const double row2 = second.rows[r];
    for (std::size_t c = 0; c < first.columns.size(); ++c) {
      const double h1 = Activation(first.columns[c] + row1);
      const double h2 = Activation(second.columns[c] + row2);
      *value++ = Activation(on.bias + on.weight1 * h1 + on.weight2 * h2);
    }
  }
}

std::optional<LinePiece> HiddenBoundary(const SurfaceParameters& p, NodeId hidden) {
  const NodeWeights n = WeightsOf(p, hidden);
  if (!std::isfinite(n.bias) || !std::isfinite(n.weight1) || !std::isfinite(n.weight2)) {
    return std::nullopt;
  }
  // Scaled by the larger weight, the line keeps its place and no square overflows.
  const double scale = std::max(std::fabs(n.weight1), std::fabs(n.weight2));
  if (scale == 0) return std::nullopt;
  const double w1 = n.weight1 / scale;
  const double w2 = n.weight2 / scale;
  const double b = n.bias / scale;
  if (!std::isfinite(b)) return std::nullopt;
  // The foot of the perpendicular from the origin, -b (w1, w2) / |w|^2, and the line's
  // direction (w2, -w1).
  const double length2 = w1 * w1 + w2 * w2;
  const double x0 = -b * w1 / length2;
  const double y0 = -b * w2 / length2;
  double tFirst = -std::numeric_limits<double>::infinity();
  double tLast = std::numeric_limits<double>::infinity();
  if (!clipAxis(x0, w2, tFirst, tLast) || !clipAxis(y0, -w1, tFirst, tLast)) return std::nullopt;
  if (!(tFirst <= tLast)) return std::nullopt;
  LinePiece piece{x0 + tFirst * w2, y0 - tFirst * w1, x0 + tLast * w2, y0 - tLast * w1};
  // Exactly on the square's edges where the line is parallel to an axis.
  if (w2 == 0) piece.xa = piece.xb = -b / w1;
  if (w1 == 0) piece.ya = piece.yb = -b / w2;
  return piece;
}

std::vector<LinePiece> LevelLine(const SurfaceMap& map, double level) {
  std::vector<LinePiece> pieces;
  struct Point {
    double x;
    double y;
  };
  // Which centres lie above the level, row by row; most cells have all four on one side.
  std::vector<unsigned char> above(map.values.size());
  for (std::size_t i = 0; i < map.values.size(); ++i) above[i] = map.values[i] > level;
  const auto width = static_cast<std::size_t>(map.width);
  for (int r = 0; r + 1 < map.height; ++r) {
    const unsigned char* top = above.data() + static_cast<std::size_t>(r) * width;
    const unsigned char* bottom = top + width;
    for (int c = 0; c + 1 < map.width; ++c) {
      const auto at = static_cast<std::size_t>(c);
      const int side = top[at] + top[at + 1] + bottom[at + 1] + bottom[at];
      if (side == 0 || side == 4) continue;
      // The cell between four pixel centres: top-left, top-right, bottom-right, bottom-left.
      const std::array<double, 4> v{map.at(c, r), map.at(c + 1, r), map.at(c + 1, r + 1),
                                    map.at(c, r + 1)};
      if (std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); })) continue;
      const std::array<Point, 4> corner{Point{c + 0.5, r + 0.5}, Point{c + 1.5, r + 0.5},
                                        Point{c + 1.5, r + 1.5}, Point{c + 0.5, r + 1.5}};
      const std::array<bool, 4> high{top[at] != 0, top[at + 1] != 0, bottom[at + 1] != 0,
                                     bottom[at] != 0};
      // Edge i runs from corner i to corner i + 1: top, right, bottom, left.
      std::array<std::optional<Point>, 4> cross;
      int crossings = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        if (high[i] == high[j]) continue;
        // From the edge's top or left end, as the neighbouring cell does for the same edge.
        const std::size_t from = i < 2 ? i : j;
        const std::size_t to = i < 2 ? j : i;
        const double t = (level - v[from]) / (v[to] - v[from]);
        cross[i] = Point{corner[from].x + t * (corner[to].x - corner[from].x),
                         corner[from].y + t * (corner[to].y - corner[from].y)};
        ++crossings;
      }
      const auto join = [&](std::size_t a, std::size_t b) {
        pieces.push_back({cross[a]->x, cross[a]->y, cross[b]->x, cross[b]->y});
      };
      if (crossings == 2) {
        std::array<std::size_t, 2> edges{};
        std::size_t found = 0;
        for (std::size_t i = 0; i < 4; ++i) {
          if (cross[i]) edges[found++] = i;
        }
        join(edges[0], edges[1]);
      } else if (crossings == 4) {
        // A saddle: the mean of the corners decides which pair of corners the level joins.
        const bool middleAbove = (v[0] + v[1] + v[2] + v[3]) / 4 > level;
        // Cut off the two corners that are on the other side from the middle.
        if (high[0] != middleAbove) {
          join(3, 0);  // corner 0 between the left and the top edge
          join(1, 2);  // corner 2 between the right and the bottom edge
        } else {
          join(0, 1);  // corner 1
          join(2, 3);  // corner 3
        }
      }
    }
  }
  return pieces;
}

std::vector<Polyline> JoinPieces(const std::vector<LinePiece>& pieces) {
  // Where each end lies: the pieces that have an end exactly there.
  std::map<std::pair<double, double>, std::vector<std::size_t>> ends;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ends[{pieces[i].xa, pieces[i].ya}].push_back(i);
    ends[{pieces[i].xb, pieces[i].yb}].push_back(i);
  }
  std::vector<bool> used(pieces.size(), false);
  // The other end of an unused piece that has an end at `at`, marking it used.
  const auto next = [&](const LinePoint& at) -> std::optional<LinePoint> {
    for (std::size_t i : ends[{at.x, at.y}]) {
      if (used[i]) continue;
      used[i] = true;
      const LinePiece& p = pieces[i];
      return p.xa == at.x && p.ya == at.y ? LinePoint{p.xb, p.yb} : LinePoint{p.xa, p.ya};
    }
    return std::nullopt;
  };
  std::vector<Polyline> lines;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::deque<LinePoint> line{{pieces[i].xa, pieces[i].ya}, {pieces[i].xb, pieces[i].yb}};
    while (const std::optional<LinePoint> after = next(line.back())) line.push_back(*after);
    while (const std::optional<LinePoint> before = next(line.front())) line.push_front(*before);
    lines.emplace_back(line.begin(), line.end());
  }
  return lines;
}

}  // namespace quillmere
