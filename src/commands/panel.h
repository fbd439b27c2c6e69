#pragma once

#include <string_view>

#include "commands/presets.h"

namespace quillmere {

// What the commands need of the window beyond the session and the sheet: the host's duties.
// The texts that are the program's state live in the sheet (commands/sheet.h); the window
// shows them, and implements this with its widgets, the tests with plain records.
class Panel {
 public:
  virtual ~Panel() = default;

  // ShowWeights, DrawNetwork with picNetork, DrawError with picError.
  virtual void ShowWeights() = 0;
  virtual void DrawNetwork() = 0;
  virtual void DrawError() = 0;

  // Handles every pending window event, then returns; false once the program is closing,
  // and then the caller stops what it is doing at once.
  virtual bool Yield() = 0;
  // True once the program is closing: nothing new starts.
  virtual bool Closing() const { return false; }

  // A training run reached its end: the next learning rate is set. The host's own business
  // (the breakdown notice) follows from here.
  virtual void RunEnded() {}

  // A report's state was restored: the network starts afresh from it.
  virtual void Restored() {}

  // Presses a preset button: its click operation runs at once and to its end.
  virtual void PressPreset(Preset preset) = 0;

  // tmrContinuous and the caption of `continuous`; Command1's enabled state.
  virtual bool ContinuousTimerEnabled() const = 0;
  virtual void SetContinuousTimerEnabled(bool enabled) = 0;
  virtual void SetContinuousCaption(std::string_view caption) = 0;
  virtual void SetBatchEnabled(bool enabled) = 0;
};

}  // namespace quillmere
