#pragma once

// The decision-surface maps: what each node of the network puts out at every point of the input
// plane. Everything here works on a copy of the nine weights and biases, so the network's own
// records (their Outputs above all) are never read during a pass or written.

#include <array>
#include <optional>
#include <vector>

#include "drawing/level_trace.h"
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

// One map prepared for drawing row by row. A hidden node's sum is linear in the inputs, so
// e^-(bias + w1 x1 + w2 x2) is e^-(bias + w1 x1) e^-(w2 x2): one exponential per column and one
// per row instead of one per pixel; the output node's sigmoid takes a vectorised exponential.
// Each value differs from the forward pass's by a few units in the last place (so it has the
// colour of the forward pass's value, or the next step where that lies on the edge between two
// steps). Numbers too large to split safely (a part beyond e^700, an output weight beyond
// 1e300, or one that is not finite) are drawn by the forward pass itself, pixel by pixel.
struct MapRows {
  SurfaceParameters parameters{};
  NodeId node = NodeId::Output;
  int width = 0;
  int height = 0;
  bool exact = false;  // every value by OutputsAt
  // e^-(bias + w1 x1) by column and e^-(w2 x2) by row, for HN(1) and HN(2) (only the node's own
  // for a hidden map).
  std::array<std::vector<double>, 2> columnFactors;
  std::array<std::vector<double>, 2> rowFactors;
};

// Prepares `rows` for the node's map of width x height pixels, reusing its storage. It first
// clears the upper halves of the vector registers, which drawing with the toolkit leaves in use
// on processors with AVX: the SSE2 arithmetic that follows would run at half its speed.
void PrepareMapRows(const SurfaceParameters& p, NodeId node, int width, int height, MapRows& rows);

// The values of row `row` (0 at the top), `rows.width` of them, into `values`.
void FillMapRow(const MapRows& rows, int row, double* values);

// e^x for every finite x, within a few units in the last place (x below -708 gives e^-708,
// about 3e-308, and above 708 e^708); NaN for NaN. The same formula on every machine.
double FastExp(double x);

// Clears the upper halves of the vector registers where the processor has them (AVX); does
// nothing elsewhere.
void ClearUpperVectorHalves();

// The level line of a whole map, in the same way.
std::vector<Polyline> LevelLines(const SurfaceMap& map, double level);

}  // namespace quillmere
