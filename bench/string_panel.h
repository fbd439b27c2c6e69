#pragma once

// The real training run without a window: the Train command through a Panel that keeps only the
// strings the commands write, with the XOR table in its cells.
#include <array>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/panel.h"
#include "commands/ranking.h"
#include "commands/session.h"
#include "model/random_source.h"

namespace quillmere::bench {

class StringPanel : public Panel {
 public:
  StringPanel() { ApplyPreset(*this, Preset::Xor); }

  std::string TrainCell(int index) const override { return m_cells[std::size_t(index)]; }
  void SetTrainCell(int index, std::string_view text) override {
    m_cells[std::size_t(index)] = text;
  }
  void MarkTrainCell(int, bool) override {}
  std::string RowErrorText(int row) const override { return m_rowErrors[std::size_t(row)]; }
  void SetRowErrorText(int row, std::string_view text) override {
    m_rowErrors[std::size_t(row)] = text;
  }
  std::string TotalErrorText() const override { return m_totalError; }
  void SetTotalErrorText(std::string_view text) override { m_totalError = text; }
  void SetLearnRateText(std::string_view text) override { m_learnRate = text; }
  void ClearRanking() override { m_ranking.clear(); }
  void AddRanking(std::string_view entry) override {
    m_ranking.insert(m_ranking.begin() + std::ptrdiff_t(RankingInsertIndex(m_ranking, entry)),
                     std::string(entry));
  }
  std::string RankingEntry(int index) const override { return m_ranking[std::size_t(index)]; }
  void ShowWeights() override {}
  void DrawNetwork() override {}
  void DrawError() override {}
  bool Yield() override { return true; }
  void PressPreset(Preset preset) override { ApplyPreset(*this, preset); }
  bool ContinuousTimerEnabled() const override { return false; }
  void SetContinuousTimerEnabled(bool) override {}
  void SetContinuousCaption(std::string_view) override {}
  void SetBatchEnabled(bool) override {}

  const std::string& learnRateText() const { return m_learnRate; }

 private:
  std::array<std::string, 12> m_cells;
  std::array<std::string, 4> m_rowErrors;
  std::string m_totalError;
  std::string m_learnRate;
  std::vector<std::string> m_ranking;
};

// A session with the start-up's weights: two randomisations, as the window makes them.
inline void StartSession(Session& session) {
  session = Session{};
  RandomizeWeights(session.net, session.random);
  RandomizeWeights(session.net, session.random);
}

}  // namespace quillmere::bench
