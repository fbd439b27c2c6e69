#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QWidget;

namespace quillmere {

class Notice;
class Sheet;
struct Network;

// Keeps the notice over the output table, and the description of the largest-error label, saying
// what the user should know about the last runs: that the network has broken down (a weight, a
// bias or the error is no longer a finite number), which cell is the likely cause and that Reset
// Weights starts again; or that a run trained neither of its rows because each has a cell that is
// not a number. The likely cause is looked for among the cells that the run in which the network
// broke down read, for as long as it stays broken: the runs after it rank NaN errors and train
// rows that have nothing to do with it. The notice goes once the network is finite and runs train
// again. It reads the network and the sheet, and changes neither.
class BreakdownWatch {
 public:
  // `window` holds the notice, placed at the top-left of the output table's first error label,
  // `firstRowError`.
  BreakdownWatch(QWidget& window, QLabel& totalError, const QWidget& firstRowError,
                 const Sheet& sheet, const Network& net);

  // The Test command wrote `text` as the total error.
  void errorWritten(std::string_view text);
  // A run ended; `marked` are the cells it could not read as numbers.
  void runEnded(const std::array<bool, 12>& marked);
  // Reset Weights: the error shown is that of the weights before, and no longer counts.
  void resetting() { m_errorBroken = false; }
  // Continuous training has stopped by itself on the broken network.
  void continuousStopped();
  // "Train 400 times" has stopped by itself on the broken network, after `runs` runs.
  void batchStopped(int runs);
  // The weights have been shown anew: says what the network is now.
  void refresh();

 private:
  Notice* m_notice;
  QLabel& m_totalError;
  const QWidget& m_firstRowError;  // the output table's first error label
  const Sheet& m_sheet;
  const Network& m_net;
  bool m_errorBroken = false;  // the last test wrote an error that is not finite
  // While the network is broken: the rows trained by the run in which it broke down.
  std::optional<std::vector<int>> m_brokenRunRows;
  bool m_continuousStopped = false;                   // during this breakdown
  std::optional<int> m_batchStoppedAfter;             // the runs of the batch that stopped
  std::optional<std::array<int, 2>> m_untrainedRows;  // the last run trained neither row
};

}  // namespace quillmere
