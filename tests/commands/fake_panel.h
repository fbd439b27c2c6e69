#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "commands/ranking.h"
#include "commands/run_steps.h"

namespace quillmere::fixtures {

using quillmere::PlainPanel;

// A host with a sheet of plain strings, recording what the commands ask of it.
struct FakePanel : PlainPanel {
  std::vector<std::string> log;  // "Test", "ShowWeights", "Yield", "DrawNetwork", "RunEnded", ...
  std::vector<Preset> presses;
  bool timer = false;
  std::string caption = "Continuous";
  bool stopAsked = false;
  RunSteps* stepLog = nullptr;    // where the Train command keeps each run's steps, if anywhere
  std::function<bool()> onYield;  // what the events waiting in a yield do; true = go on

  FakePanel() { listen(); }
  // A copy records on its own from its copy of the texts on.
  FakePanel(const FakePanel& other)
      : PlainPanel(other),
        log(other.log),
        presses(other.presses),
        timer(other.timer),
        caption(other.caption),
        stopAsked(other.stopAsked),
        stepLog(other.stepLog),
        onYield(other.onYield) {
    listen();
  }
  FakePanel& operator=(const FakePanel&) = delete;

  void ShowWeights() override { log.push_back("ShowWeights"); }
  void DrawNetwork() override { log.push_back("DrawNetwork"); }
  void DrawError() override { log.push_back("DrawError"); }
  bool Yield() override {
    log.push_back("Yield");
    return onYield ? onYield() : true;
  }
  void RunEnded() override { log.push_back("RunEnded"); }
  void Restored() override { log.push_back("Restored"); }
  void PressPreset(Preset preset) override {
    presses.push_back(preset);
    PlainPanel::PressPreset(preset);
  }
  bool ContinuousTimerEnabled() const override { return timer; }
  void SetContinuousTimerEnabled(bool enabled) override { timer = enabled; }
  void SetContinuousCaption(std::string_view text) override { caption = text; }
  bool StopAsked() const override { return stopAsked; }
  RunSteps* StepLog() override { return stepLog; }

  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& entry : log) n += entry == what ? 1 : 0;
    return n;
  }

 private:
  // Each Test command ends by writing the total error.
  void listen() {
    sheet().SetListener([this](const SheetChange& change) {
      if (change.parts.has(SheetPart::TotalError)) log.push_back("Test");
    });
  }
};

}  // namespace quillmere::fixtures
