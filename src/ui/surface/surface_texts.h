#pragma once

// What the decision-surface window says in words: the read-out with the sums plugged in, the
// maps' names and descriptions, and the training rows as the maps place them. Plain functions of
// the copied numbers and cell texts.

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "drawing/surface_map.h"

namespace quillmere {

// A training row as the maps show it.
struct SurfaceRow {
  double input1 = 0;  // where the point lies; a cell that is not a number reads leniently
  double input2 = 0;
  std::optional<double> target;  // the target, when its cell is a number
  bool complete = false;         // all three cells are numbers: the point is filled
};

// The four rows of the twelve cell texts (row-major, 3r + c), each cell read strictly.
std::array<SurfaceRow, 4> ReadSurfaceRows(const std::array<std::string, 12>& cells);

// A coordinate with at most four decimals, trailing zeros dropped: "1", "0.5", "−0.3127".
QString CoordinateText(double value);

// A weight or bias with three decimals: "0.213", "−3.239".
QString WeightText(double value);

// A node output with four decimals: "0.9905".
QString OutputText(double value);

// What the network computes at (x1, x2), one line each for the point and the three nodes:
// "HN(1) = σ(0.213 + 4.650 × 1 − 3.239 × 0) = 0.9922".
QString SurfaceReadOut(const SurfaceParameters& p, double x1, double x2);

// The map's accessible name: "Output map", "HN(1) map", "HN(2) map".
QString SurfaceMapName(NodeId node);

// The map's title above it.
QString SurfaceMapTitle(NodeId node);

// Which rows the node puts above 0.5, as a sentence: "Output above 0.5 for rows 1 and 2 (Train 2
// and Train 3): XOR learnt"; for a hidden node also where its 0.5 line runs.
QString SurfaceMapDescription(NodeId node, const SurfaceParameters& p,
                              const std::array<SurfaceRow, 4>& rows);

// Where the hidden plane puts the rows and how the output's line parts them: "The output's line
// separates rows 1 and 2 (Train 2 and Train 3) from rows 0 and 3 (Train 1 and Train 4), as
// their targets ask. Row 0 (Train 1) at HN(1) 0.0213, HN(2) 0.9855; ...".
QString HiddenSpaceDescription(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows);

}  // namespace quillmere
