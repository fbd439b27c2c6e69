#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "commands/panel.h"
#include "commands/session.h"
#include "commands/sheet.h"

namespace quillmere {

// The Test command: evaluates the four rows at the inputs (0,0), (0,1), (1,0), (1,1) against
// the targets of the training table, writes the row errors, the largest of them into the
// total-error text, and their mean into MeanError.
void TestCommand(Session& s, Sheet& sheet);

// What the Test command measures: each row's error, 2 x |target - output| in single precision,
// and the largest of them (not a number when any row's is not).
struct RowErrors {
  std::array<float, 4> rows{};
  float largest = 0;
};

// The Test command's measure of the network at the four logical inputs against the targets; it
// leaves each node's Output as Evaluate does.
RowErrors MeasureRows(Network& net, const std::array<double, 4>& targets);

// The four targets as the Test command reads them: each target cell's leading number, 0 if none.
std::array<double, 4> TestTargets(const std::array<std::string, 12>& cells);

// One training run: rate 4 if none is set, Test, rank the rows in the ranking, 32 steps on the
// worst row and 24 on the second (kept in the host's step log, if it has one), ShowWeights, one
// yield, Test, draw both pictures, the next rate from the total-error text plus 0.3, and
// RunEnded. False once the program is closing: the run stopped at its yield and the caller stops
// too.
bool TrainCommand(Session& s, Sheet& sheet, Panel& panel);

// The click of `continuous`: switches continuous training on or off.
void ContinuousClick(Panel& panel);

// One tick of tmrContinuous: a training run, then a new random preset once the table is learnt.
// A run that leaves the network broken down (a weight or a bias NaN or infinite) switches
// continuous training off, as a click of `continuous` would; true when this tick did so. The
// host keeps ticks from nesting.
bool ContinuousTick(Session& s, Sheet& sheet, Panel& panel);

// Chooses one of the presets with equal chance and presses its button.
void RandomTrain(Session& s, Panel& panel);

// How a series of training runs ended.
enum class RunsEnd {
  Done,     // it made all its runs
  Learnt,   // the table was learnt
  Broken,   // a run left the network broken down (a weight or a bias NaN or infinite)
  Stopped,  // the host was asked to stop
  Closing,  // the program is closing
};

// A series of training runs: at most `most`, ending early once the table is learnt or once a
// run leaves the network broken down, where it says so.
struct RunPlan {
  int most = 0;
  bool untilLearnt = false;
  bool untilBroken = false;
};

// The click of Command1: 400 runs, ending after a run that breaks the network down.
inline constexpr RunPlan kBatchPlan{400, false, true};
// "Train until learnt": runs until the table is learnt, 10,000 at the most.
inline constexpr RunPlan kUntilLearntPlan{10000, true, false};

// What a series of runs did: the runs that reached their end, and why it ended.
struct RunsOutcome {
  int runs = 0;
  RunsEnd end = RunsEnd::Done;
};

// Trains run after run as `plan` says, each a TrainCommand, checking after each run whether
// it is learnt, broken down, or asked to stop (Panel::StopAsked).
RunsOutcome TrainRuns(Session& s, Sheet& sheet, Panel& panel, const RunPlan& plan);

// The next run of a series that `outcome` counts so far, for a host that spaces the runs out
// (TrainRuns makes them back to back): nothing when the series goes on, otherwise why it ended,
// by the same rule, a stop asked before the run making none.
std::optional<RunsEnd> TrainNextRun(Session& s, Sheet& sheet, Panel& panel, const RunPlan& plan,
                                    RunsOutcome& outcome);

// Reset Weights: rate 0, deltas 0, new random weights, shown and drawn.
void ResetWeightsCommand(Session& s, Panel& panel);

// Halve Net: the whole network times 0.75; nothing is refreshed.
void HalveNetCommand(Session& s);

// A weight scroll bar runs from -kWeightPositionLimit to kWeightPositionLimit, in tenths.
inline constexpr int kWeightPositionLimit = 50;

// The scroll-bar position that shows value (value x 10, rounded half to even), or nothing when
// it lies outside the bar's range or is not a number.
std::optional<int> WeightPosition(double value);

// The number a weight scroll bar at position p stands for.
double WeightFromPosition(int position);

}  // namespace quillmere
