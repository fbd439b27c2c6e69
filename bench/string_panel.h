#pragma once

// The real training run without a window: the Train command through a Panel that keeps only the
// strings the commands write, with the XOR table in its cells.
#include "commands/commands.h"
#include "commands/session.h"
#include "fixtures/string_panel.h"
#include "model/random_source.h"

namespace quillmere::bench {

struct StringPanel : fixtures::StringPanel {
  StringPanel() { ApplyPreset(sheet, Preset::Xor); }
};

// A session with the start-up's weights: two randomisations, as the window makes them.
inline void StartSession(Session& session) {
  session = Session{};
  RandomizeWeights(session.net, session.random);
  RandomizeWeights(session.net, session.random);
}

}  // namespace quillmere::bench
