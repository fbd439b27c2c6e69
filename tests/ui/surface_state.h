#pragma once

// What a surface window of its own reads and follows, without the main window: a document
// whose network has a snapshot's nine numbers and whose table has its twelve cells, changed as
// the commands change them, so that the document tells of it.
#include <cstddef>

#include "fixtures/network_fixtures.h"
#include "ui/document/document.h"
#include "ui/surface/surface_pictures.h"

namespace quillmere {

struct SurfaceState {
  Document document;

  explicit SurfaceState(const SurfaceSnapshot& snapshot) { set(snapshot); }

  // Takes the snapshot's numbers and cells, and tells of the change.
  void set(const SurfaceSnapshot& snapshot) {
    document.session().net = fixtures::makeNetwork(snapshot.parameters);
    document.ShowWeights();
    for (std::size_t i = 0; i < snapshot.cells.size(); ++i) {
      document.sheet().SetCell(static_cast<int>(i), snapshot.cells[i]);
    }
  }
};

}  // namespace quillmere
