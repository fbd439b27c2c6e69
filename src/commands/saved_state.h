#pragma once

#include <cstddef>

#include "commands/panel.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "model/network.h"

namespace quillmere {

// What undo puts back: the network's fifteen numbers (each node's bias, two weights, output and
// error term), the learning rate and the mean error the window keeps, and every text of the
// sheet. The random source is not part of it: undone draws are not drawn again.
struct SavedState {
  Network net;
  double learnRate = 0;
  float meanError = 0;
  Sheet sheet;
};

// The state as it is now.
SavedState SaveState(const Session& s, const Sheet& sheet);

// The bytes the state takes: its own record and the storage of every text it holds (a long
// text's, a short one lives in its string), at the capacity each has.
std::size_t SavedStateBytes(const SavedState& state);

// Whether the two hold the same bits: a NaN is the same as the same NaN, -0 differs from 0.
bool SameState(const SavedState& a, const SavedState& b);

// Puts the saved state back bit for bit, then ShowWeights and DrawNetwork, as a restored report
// is shown. Inside a run's yield the run goes on with the state put back.
void PutBackState(Session& s, Sheet& sheet, Panel& panel, const SavedState& state);

}  // namespace quillmere
