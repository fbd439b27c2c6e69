#pragma once

// The pictures of the decision-surface window, drawn from a copy of the network's nine numbers
// and of the training table's cells. Plain functions: the window calls them on a worker thread,
// the tests and the benchmark directly.

#include <QImage>
#include <array>
#include <string>

#include "drawing/surface_map.h"
#include "ui/surface/surface_texts.h"

namespace quillmere {

// What the maps are drawn from.
struct SurfaceSnapshot {
  SurfaceParameters parameters{};     // the nine numbers, by Parameter
  std::array<std::string, 12> cells;  // TrainData's texts, row-major

  // The same bits and texts: a network that has become NaN counts as unchanged too.
  bool sameAs(const SurfaceSnapshot& other) const;
};

// One drawing of the three maps: what from, and how large.
struct SurfaceJob {
  SurfaceSnapshot snapshot;
  std::array<int, 3> sides{};  // each map's side in device pixels, by NodeId
  double ratio = 1;            // device pixels per pixel

  bool sameAs(const SurfaceJob& other) const;
};

// The three maps of a job.
struct SurfaceImages {
  SurfaceJob job;
  std::array<QImage, 3> maps;  // by NodeId, each `side` device pixels square
};

// One map, side x side device pixels: the node's output as a colour at every pixel centre, its
// 0.5 line (the exact straight line of a hidden node, the level line of the output), the unit
// square dashed, and the four rows as points: on the output's map filled by their target, on a
// hidden node's by that node's output there; a row beyond the map as an arrow at its edge.
// `scratch` keeps the values' storage between calls.
QImage RenderSurfaceMap(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows,
                        NodeId node, int side, double ratio, SurfaceMap& scratch);

// All three maps of the job.
SurfaceImages RenderSurface(const SurfaceJob& job);

}  // namespace quillmere
