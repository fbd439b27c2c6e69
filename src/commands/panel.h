#pragma once

#include <string_view>

#include "commands/presets.h"

namespace quillmere {

struct RunSteps;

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
  // True once the user has asked the runs under way to stop: a series of runs ends at the end
  // of its run under way.
  virtual bool StopAsked() const { return false; }

  // Where the Train command keeps each run's steps while someone follows them; none otherwise.
  virtual RunSteps* StepLog() { return nullptr; }

  // A training run reached its end: the next learning rate is set. The host's own business
  // (the breakdown notice) follows from here.
  virtual void RunEnded() {}

  // A report's state was restored: the network starts afresh from it.
  virtual void Restored() {}

  // Presses a preset button: its click operation runs at once and to its end.
  virtual void PressPreset(Preset preset) = 0;

  // tmrContinuous and the caption of `continuous`.
  virtual bool ContinuousTimerEnabled() const = 0;
  virtual void SetContinuousTimerEnabled(bool enabled) = 0;
  virtual void SetContinuousCaption(std::string_view caption) = 0;
};

}  // namespace quillmere
