#pragma once

// The decision-surface maps: what each node of the network puts out at every point of the input
// plane. Everything here works on a copy of the nine weights and biases, so the network's own
// records (their Outputs above all) are never read during a pass or written.

#include <array>
#include <optional>
#include <vector>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// The nine numbers, by Parameter.
using SurfaceParameters = std::array<double, kParameterCount>;

// The nine numbers of `net`, copied.
SurfaceParameters CopyParameters(const Network& net);

// The square of the input plane that every map shows, on both axes: input 1 along x to the
// right, input 2 along y upwards.
inline constexpr double kPlaneLow = -0.5;
inline constexpr double kPlaneHigh = 1.5;
inline constexpr double kPlaneSpan = kPlaneHigh - kPlaneLow;

// A point of the input plane.
struct PlanePoint {
  double x1 = 0;  // input 1
  double x2 = 0;  // input 2
};

// Input 1 at the centre of column `column` of a map `width` pixels wide:
// -0.5 + 2 (column + 0.5) / width.
double ColumnInput1(int column, int width);

// Input 2 at the centre of row `row` (0 at the top) of a map `height` pixels high:
// 1.5 - 2 (row + 0.5) / height.
double RowInput2(int row, int height);

// Where input 1 = x1 lies across a map `width` pixels wide, from its left edge (not rounded).
double ColumnAt(double x1, double width);

// Where input 2 = x2 lies down a map `height` pixels high, from its top edge (not rounded).
double RowAt(double x2, double height);

// A node's three numbers.
struct NodeWeights {
  double bias = 0;
  double weight1 = 0;  // Weight(1)
  double weight2 = 0;  // Weight(2)
};
NodeWeights WeightsOf(const SurfaceParameters& p, NodeId node);

// The weighted sum a node's sigmoid takes, left to right as the forward pass forms it:
// bias + Weight(1) a + Weight(2) b, where a and b are the inputs (a hidden node) or the two
// hidden outputs (the output node).
double NodeSum(const SurfaceParameters& p, NodeId node, double a, double b);

// The three outputs of a forward pass at (x1, x2), with the forward pass's own formula.
struct NodeOutputs {
  double hidden1 = 0;  // HN(1).Output
  double hidden2 = 0;  // HN(2).Output
  double output = 0;   // ON.Output
};
NodeOutputs OutputsAt(const SurfaceParameters& p, double x1, double x2);

// The one of the three that belongs to `node`.
double OutputOf(const NodeOutputs& outputs, NodeId node);

// One map: a node's output at every pixel centre, row by row from the top.
struct SurfaceMap {
  NodeId node = NodeId::Output;
  int width = 0;
  int height = 0;
  std::vector<double> values;  // width x height, row-major

  double at(int column, int row) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(column)];
  }
};

// Fills `map` with the node's output over a width x height map, reusing its storage; each value
// is bit for bit what OutputsAt gives at that pixel's centre.
void ComputeSurfaceMap(const SurfaceParameters& p, NodeId node, int width, int height,
                       SurfaceMap& map);

// A straight piece of line from (xa, ya) to (xb, yb).
struct LinePiece {
  double xa = 0;
  double ya = 0;
  double xb = 0;
  double yb = 0;
};

// Where a hidden node's output is exactly 0.5, in plane coordinates: the straight line
// bias + w1 x1 + w2 x2 = 0 (the sigmoid is 0.5 where its sum is 0), cut to the plane's square.
// Nothing when the line misses the square, when both weights are 0 (the output is the same
// everywhere) or when a number is not finite.
std::optional<LinePiece> HiddenBoundary(const SurfaceParameters& p, NodeId hidden);

// The level line of the map's values at `level`, by marching squares between neighbouring
// pixel centres, each crossing placed by linear interpolation; in pixel coordinates, where the
// centre of pixel (c, r) is (c + 0.5, r + 0.5). Two pieces that meet share their end exactly.
std::vector<LinePiece> LevelLine(const SurfaceMap& map, double level);

// A point of a line drawn over a map, and a line of several straight pieces.
struct LinePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const LinePoint&, const LinePoint&) = default;
};
using Polyline = std::vector<LinePoint>;

// The pieces joined end to end where they meet, so that a line is drawn in one stroke.
std::vector<Polyline> JoinPieces(const std::vector<LinePiece>& pieces);

}  // namespace quillmere
