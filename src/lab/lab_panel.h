#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "commands/panel.h"

namespace quillmere {

// The window as the lab sees it: the texts the commands write and read, kept as plain strings,
// and nothing else (no pictures, a yield that lets the run go on, no timer). The Train command
// run on it reads and writes exactly the texts it does in the window.
class LabPanel : public Panel {
 public:
  // The texts of a window that has not trained yet, with these twelve training cells.
  explicit LabPanel(const std::array<std::string, 12>& cells);

  std::string TrainCell(int index) const override;
  void SetTrainCell(int index, std::string_view text) override;
  void MarkTrainCell(int, bool) override {}
  std::string RowErrorText(int row) const override;
  void SetRowErrorText(int row, std::string_view text) override;
  std::string TotalErrorText() const override { return m_totalError; }
  void SetTotalErrorText(std::string_view text) override { m_totalError = text; }
  void SetLearnRateText(std::string_view text) override { m_learnRate = text; }
  void ClearRanking() override { m_ranking.clear(); }
  void AddRanking(std::string_view entry) override;
  std::string RankingEntry(int index) const override;
  void ShowWeights() override {}
  void DrawNetwork() override {}
  void DrawError() override {}
  bool Yield() override { return true; }
  void PressPreset(Preset preset) override;
  bool ContinuousTimerEnabled() const override { return false; }
  void SetContinuousTimerEnabled(bool) override {}
  void SetContinuousCaption(std::string_view) override {}
  void SetBatchEnabled(bool) override {}

  const std::array<std::string, 12>& cells() const { return m_cells; }
  const std::array<std::string, 4>& rowErrors() const { return m_rowErrors; }
  const std::string& learnRateText() const { return m_learnRate; }

 private:
  std::array<std::string, 12> m_cells;
  std::array<std::string, 4> m_rowErrors{};
  std::string m_totalError = "lblTotError";
  std::string m_learnRate = "lblLearnRate";
  std::vector<std::string> m_ranking;
};

}  // namespace quillmere
