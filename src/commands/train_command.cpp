#include <array>
#include <optional>

#include "commands/commands.h"
#include "commands/ranking.h"
#include "commands/run_steps.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// The three cells of a training row read strictly, as whole numbers; a cell that is not a
// number is marked in the window and the row gets no steps.
std::optional<std::array<double, 3>> ReadTrainingRow(Panel& panel, int row) {
  std::array<double, 3> values{};
  bool complete = true;
  for (int column = 0; column < 3; ++column) {
    const int cell = 3 * row + column;
    const std::optional<double> value = ReadWholeNumber(panel.TrainCell(cell));
    panel.MarkTrainCell(cell, !value.has_value());
    if (value) {
      values[static_cast<std::size_t>(column)] = *value;
    } else {
      complete = false;
    }
  }
  if (!complete) return std::nullopt;
  return values;
}

}  // namespace

bool TrainCommand(Session& s, Panel& panel) {
  if (s.LearnRate == 0) s.LearnRate = 4;

  // Rank the rows by their present error: List1 sorts the entries by text, so its last entry is
  // the worst row, and among equal error texts the higher row sorts later and counts as worse.
  panel.ClearRanking();
  TestCommand(s, panel);
  for (int row = 0; row < 4; ++row) {
    panel.AddRanking(RankingEntryText(panel.RowErrorText(row), row));
  }

  // The worst row trains 32 steps, the second worst 24, all at the rate set above.
  const double eta = s.LearnRate;
  RunSteps* log = s.stepLog;
  if (log) {
    log->recorded = true;
    for (int i = 0; i < 4; ++i) log->ranking[static_cast<std::size_t>(i)] = panel.RankingEntry(i);
    log->worstRow = RowOfRankingEntry(panel.RankingEntry(3));
    log->secondRow = RowOfRankingEntry(panel.RankingEntry(2));
    log->learnRate = eta;
    log->start = s.net;
    log->bursts.clear();
  }
  for (int rank = 4; rank >= 3; --rank) {
    const int row = RowOfRankingEntry(panel.RankingEntry(rank - 1));
    if (row < 0) continue;
    const auto cells = ReadTrainingRow(panel, row);
    if (!cells) continue;
    const auto [input1, input2, target] = *cells;
    if (log) log->bursts.push_back({row, input1, input2, target, 8 * rank});
    for (int step = 0; step < 8 * rank; ++step) TrainStep(s.net, eta, input1, input2, target);
  }

  panel.ShowWeights();

  // The run's one yield: clicks, ticks and drags waiting now are handled here, each to its end.
  // Beyond the nesting bound a run keeps its training but yields no more.
  bool goOn = true;
  if (s.runDepth < Session::kMaxRunDepth) {
    ++s.runDepth;
    if (s.runDepth > s.deepestRun) s.deepestRun = s.runDepth;
    goOn = panel.Yield();
    --s.runDepth;
  }
  if (!goOn) return false;

  TestCommand(s, panel);
  panel.DrawNetwork();
  panel.DrawError();

  // The next rate: the largest row error as shown, plus 0.3.
  const double shownError = ReadShownNumber(panel.TotalErrorText());
  s.LearnRate = 1.0 * shownError + 0.3;
  panel.SetLearnRateText(FormatLearnRate(s.LearnRate));
  ++s.runsCompleted;
  return true;
}

}  // namespace quillmere
