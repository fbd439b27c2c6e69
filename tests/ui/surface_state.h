#pragma once

// What a surface window of its own reads and follows, without the main window: a session with
// the network of a snapshot's nine numbers, a sheet with its twelve cells, and the news of their
// changes, told as the main window tells them.
#include <cstddef>

#include "commands/session.h"
#include "commands/sheet.h"
#include "fixtures/network_fixtures.h"
#include "ui/surface/surface_pictures.h"
#include "ui/widgets/state_changes.h"

namespace quillmere {

struct SurfaceState {
  Session session;
  Sheet sheet;
  StateChanges changes;

  explicit SurfaceState(const SurfaceSnapshot& snapshot) {
    sheet.SetListener([this](const SheetChange& change) { changes.tellSheet(change); });
    set(snapshot);
  }
  ~SurfaceState() { sheet.SetListener({}); }
  SurfaceState(const SurfaceState&) = delete;
  SurfaceState& operator=(const SurfaceState&) = delete;

  // Takes the snapshot's numbers and cells, and tells of the change.
  void set(const SurfaceSnapshot& snapshot) {
    session.net = fixtures::makeNetwork(snapshot.parameters);
    changes.tellNetwork();
    for (std::size_t i = 0; i < snapshot.cells.size(); ++i) {
      sheet.SetCell(static_cast<int>(i), snapshot.cells[i]);
    }
  }
};

}  // namespace quillmere
