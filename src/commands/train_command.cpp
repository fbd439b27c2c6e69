#include <array>
#include <optional>

#include "commands/commands.h"
#include "commands/ranking.h"
#include "commands/run_steps.h"
#include "commands/training_row.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// The three cells of a training row, read strictly; each cell that is not a number is marked in
// the sheet, and an incomplete row gets no steps.
std::optional<std::array<double, 3>> ReadRowToTrain(Sheet& sheet, int row) {
  const TrainingRow read = ReadTrainingRow(sheet.Cells(), row);
  for (int column = 0; column < 3; ++column) {
    sheet.Mark(3 * row + column, !read.cells[std::size_t(column)].has_value());
  }
  if (!read.complete()) return std::nullopt;
  return std::array<double, 3>{*read.cells[0], *read.cells[1], *read.cells[2]};
}

}  // namespace

bool TrainCommand(Session& s, Sheet& sheet, Panel& panel) {
  if (s.LearnRate == 0) s.LearnRate = 4;

  // Rank the rows by their present error: the ranking sorts the entries by text, so its last
  // entry is the worst row, and among equal error texts the higher row sorts later and counts as
  // worse.
  sheet.ClearRanking();
  TestCommand(s, sheet);
  for (int row = 0; row < 4; ++row) sheet.AddRanking(RankingEntryText(sheet.RowError(row), row));

  // The worst row trains 32 steps, the second worst 24, all at the rate set above.
  const double eta = s.LearnRate;
  RunSteps* log = panel.StepLog();
  if (log) {
    log->recorded = true;
    for (int i = 0; i < 4; ++i) log->ranking[static_cast<std::size_t>(i)] = sheet.RankingEntry(i);
    log->worstRow = RowOfRankingEntry(sheet.RankingEntry(3));
    log->secondRow = RowOfRankingEntry(sheet.RankingEntry(2));
    log->learnRate = eta;
    log->start = s.net;
    log->bursts.clear();
  }
  for (int rank = 4; rank >= 3; --rank) {
    const int row = RowOfRankingEntry(sheet.RankingEntry(rank - 1));
    if (row < 0) continue;
    const auto cells = ReadRowToTrain(sheet, row);
    if (!cells) continue;
    const auto [input1, input2, target] = *cells;
    if (log) log->bursts.push_back({row, input1, input2, target, 8 * rank});
    for (int step = 0; step < 8 * rank; ++step) TrainStep(s.net, eta, input1, input2, target);
  }

  panel.ShowWeights();

  // The run's one yield: clicks, ticks and drags waiting now are handled here, each to its end.
  if (!panel.Yield()) return false;

  TestCommand(s, sheet);
  panel.DrawNetwork();
  panel.DrawError();

  // The next rate: the largest row error as shown, plus 0.3.
  const double shownError = ReadShownNumber(sheet.TotalError());
  s.LearnRate = 1.0 * shownError + 0.3;
  sheet.SetLearnRate(FormatLearnRate(s.LearnRate));
  panel.RunEnded();
  return true;
}

}  // namespace quillmere
