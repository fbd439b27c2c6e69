#pragma once

// The real training run without a window: the Train command through a Panel that keeps only the
// strings the commands write, with the XOR table in its cells.
#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "commands/run_steps.h"
#include "commands/session.h"
#include "model/random_source.h"

namespace quillmere::bench {

struct StringPanel : PlainPanel {
  StringPanel() { ApplyPreset(sheet(), Preset::Xor); }
  RunSteps* StepLog() override { return stepLog; }
  RunSteps* stepLog = nullptr;  // where the Train command keeps each run's steps, if anywhere
};

// A session with the start-up's weights: two randomisations, as the window makes them.
inline void StartSession(Session& session) {
  session = Session{};
  RandomizeWeights(session.net, session.random);
  RandomizeWeights(session.net, session.random);
}

}  // namespace quillmere::bench
