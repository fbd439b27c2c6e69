#pragma once

#include <array>
#include <vector>

namespace quillmere {

// A point of a line drawn over a map, and a line of several straight pieces.
struct LinePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const LinePoint&, const LinePoint&) = default;
};
using Polyline = std::vector<LinePoint>;

// The level line of a map at `level`, traced in one pass as its rows come: marching squares
// between neighbouring pixel centres, each crossing placed by linear interpolation from the
// edge's top or left end, in pixel coordinates, where the centre of pixel (c, r) is
// (c + 0.5, r + 0.5). Each crossing is one point, shared by the two cells on either side of its
// edge, so the pieces are joined into lines as they are found. A cell with a corner that is
// not a number is skipped; a cell crossed four times (a saddle) is split by the mean of its
// corners.
struct LevelTrace {
  double level = 0.5;
  int width = 0;
  int rows = 0;                           // rows seen so far
  std::vector<double> previous;           // the last row seen
  std::vector<int> above;                 // the crossing on each edge of the last row seen
  std::vector<int> below;                 // ... and of the row being traced
  std::vector<unsigned char> highAbove;   // which values of the last row seen exceed the level
  std::vector<unsigned char> highBelow;   // ... and of the row being traced
  std::vector<LinePoint> points;          // every crossing found
  std::vector<std::array<int, 2>> links;  // each point's neighbours along the line, or -1
};

// Starts `trace` afresh for rows of `width` values, reusing its storage.
void StartLevelTrace(double level, int width, LevelTrace& trace);

// Adds the next row of values, `trace.width` of them, from the top.
void TraceLevelRow(LevelTrace& trace, const double* row);

// The lines traced so far, each from one open end to the other; a closed line ends at the
// point it starts from.
std::vector<Polyline> LevelLines(const LevelTrace& trace);

// `line` with the points left out that lie within `tolerance` of the straight piece between
// the points kept on either side of them, so that it is drawn with fewer joins; its ends and
// every point kept are points of `line`. A straight piece spans at most 64 points of `line`.
Polyline SimplifiedLine(const Polyline& line, double tolerance);

}  // namespace quillmere
