#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/string_panel.h"

namespace quillmere::fixtures {

// A window made of plain strings, recording what the commands ask of it.
struct FakePanel : StringPanel {
  std::array<bool, 12> marked{};
  std::vector<std::string> log;  // "ShowWeights", "Yield", "DrawNetwork", "DrawError", ...
  std::vector<Preset> presses;
  bool timer = false;
  std::string caption = "Continuous";
  bool batchEnabled = true;
  std::function<bool()> onYield;  // what the events waiting in a yield do; true = go on

  void MarkTrainCell(int index, bool notANumber) override { marked.at(index) = notANumber; }
  void SetTotalErrorText(std::string_view text) override {
    StringPanel::SetTotalErrorText(text);
    log.push_back("Test");
  }
  void SetLearnRateText(std::string_view text) override {
    StringPanel::SetLearnRateText(text);
    log.push_back("LearnRate");
  }
  void ShowWeights() override { log.push_back("ShowWeights"); }
  void DrawNetwork() override { log.push_back("DrawNetwork"); }
  void DrawError() override { log.push_back("DrawError"); }
  bool Yield() override {
    log.push_back("Yield");
    return onYield ? onYield() : true;
  }
  void PressPreset(Preset preset) override {
    presses.push_back(preset);
    StringPanel::PressPreset(preset);
  }
  bool ContinuousTimerEnabled() const override { return timer; }
  void SetContinuousTimerEnabled(bool enabled) override { timer = enabled; }
  void SetContinuousCaption(std::string_view text) override { caption = text; }
  void SetBatchEnabled(bool enabled) override { batchEnabled = enabled; }

  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& entry : log) n += entry == what ? 1 : 0;
    return n;
  }
};

}  // namespace quillmere::fixtures
