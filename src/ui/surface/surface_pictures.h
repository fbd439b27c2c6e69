#pragma once

// The pictures of the decision-surface window, drawn from a copy of the network's nine numbers
// and of the training table's cells. Plain functions: the window calls them on a worker thread,
// the tests and the benchmark directly.

#include <QImage>
#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "drawing/surface_map.h"
#include "ui/surface/surface_texts.h"

class QPainter;
class QRectF;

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

// How a drawing of the maps under way is watched and stopped from another thread.
struct SurfaceProgress {
  std::atomic<bool> stop{false};   // set to abandon the drawing under way at its next row
  std::atomic<long long> rows{0};  // map rows drawn, over every drawing
};

// What drawing the maps keeps from one refresh to the next: the storage of the rows, of their
// values and of the level line, and the images to draw into again.
struct SurfaceScratch {
  // What is drawn over a map and changes only with its size, the training table or its points'
  // colours: the dashed unit square (under the 0.5 line) and the rows' points (over it), each in
  // a transparent image of the map's size.
  struct Overlay {
    int side = 0;
    double ratio = 0;
    std::array<SurfaceRow, 4> rows{};
    std::array<QRgb, 4> fills{};  // the points' colours: on a hidden map they follow the node
    QImage under;
    QImage over;
  };
  std::array<Overlay, 3> overlays;  // by NodeId
  MapRows rows;
  LevelTrace trace;
  std::vector<double> values;
  std::array<QImage, 3> images;  // by NodeId: none yet, or a set handed back after being shown
};

// One map, side x side device pixels, drawn into `image` (made anew only when it is missing or
// of another size): the node's output as a colour at every pixel centre, its 0.5 line (the
// exact straight line of a hidden node, the level line of the output), the unit square dashed,
// and the four rows as points: on the output's map filled by their target, on a hidden node's by
// that node's output there; a row beyond the map as an arrow at its edge. False when `progress` was
// told to stop before it was done; the image then holds part of a map.
bool RenderSurfaceMap(const SurfaceParameters& p, const std::array<SurfaceRow, 4>& rows,
                      NodeId node, int side, double ratio, SurfaceScratch& scratch, QImage& image,
                      SurfaceProgress* progress = nullptr);

// All three maps of the job, drawn into the scratch's images, which move into the result;
// nothing when `progress` was told to stop first.
std::optional<SurfaceImages> RenderSurface(const SurfaceJob& job, SurfaceScratch& scratch,
                                           SurfaceProgress* progress = nullptr);

// All three maps of the job, in new images.
SurfaceImages RenderSurface(const SurfaceJob& job);

}  // namespace quillmere
