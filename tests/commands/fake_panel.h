#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/panel.h"
#include "commands/ranking.h"

namespace quillmere::fixtures {

// A window made of plain strings, recording what the commands ask of it.
struct FakePanel : Panel {
  std::array<std::string, 12> cells{};
  std::array<bool, 12> marked{};
  std::array<std::string, 4> rowErrors{};
  std::string totalError = "lblTotError";
  std::string learnRate = "lblLearnRate";
  std::vector<std::string> ranking;
  std::vector<std::string> log;  // "ShowWeights", "Yield", "DrawNetwork", "DrawError", ...
  std::vector<Preset> presses;
  bool timer = false;
  std::string caption = "Continuous";
  bool batchEnabled = true;
  std::function<bool()> onYield;  // what the events waiting in a yield do; true = go on

  std::string TrainCell(int index) const override { return cells.at(index); }
  void SetTrainCell(int index, std::string_view text) override { cells.at(index) = text; }
  void MarkTrainCell(int index, bool notANumber) override { marked.at(index) = notANumber; }
  std::string RowErrorText(int row) const override { return rowErrors.at(row); }
  void SetRowErrorText(int row, std::string_view text) override { rowErrors.at(row) = text; }
  std::string TotalErrorText() const override { return totalError; }
  void SetTotalErrorText(std::string_view text) override {
    totalError = text;
    log.push_back("Test");
  }
  void SetLearnRateText(std::string_view text) override {
    learnRate = text;
    log.push_back("LearnRate");
  }
  void ClearRanking() override { ranking.clear(); }
  void AddRanking(std::string_view entry) override {
    ranking.insert(
        ranking.begin() + static_cast<std::ptrdiff_t>(RankingInsertIndex(ranking, entry)),
        std::string(entry));
  }
  std::string RankingEntry(int index) const override { return ranking.at(index); }
  void ShowWeights() override { log.push_back("ShowWeights"); }
  void DrawNetwork() override { log.push_back("DrawNetwork"); }
  void DrawError() override { log.push_back("DrawError"); }
  bool Yield() override {
    log.push_back("Yield");
    return onYield ? onYield() : true;
  }
  void PressPreset(Preset preset) override {
    presses.push_back(preset);
    ApplyPreset(*this, preset);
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
