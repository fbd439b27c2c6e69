#include "commands/commands.h"
#include "commands/learnt.h"
#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

constexpr int kBatchRuns = 400;

}  // namespace

void ContinuousClick(Panel& panel) {
  if (panel.ContinuousTimerEnabled()) {
    panel.SetContinuousTimerEnabled(false);
    panel.SetContinuousCaption("Continuous");
  } else {
    panel.SetContinuousTimerEnabled(true);
    panel.SetContinuousCaption("stop");
  }
}

bool ContinuousTick(Session& s, Sheet& sheet, Panel& panel) {
  // A tick that falls due while an earlier tick's run is yielding starts nothing: ticks never
  // nest inside each other.
  if (s.tickUnderWay) return false;
  s.tickUnderWay = true;
  const bool goOn = TrainCommand(s, sheet, panel);
  s.tickUnderWay = false;
  if (!goOn) return false;

  // Training cannot bring a broken network back: continuous training stops rather than spin on
  // NaN. Learnt: move on to a new problem from the weights reached so far. A total error that is
  // not a number never counts as learnt.
  const bool stop = !IsFinite(s.net) && panel.ContinuousTimerEnabled();
  if (stop) {
    ContinuousClick(panel);
  } else if (IsLearnt(sheet)) {
    RandomTrain(s, panel);
  }
  ++s.ticksCompleted;
  return stop;
}

std::optional<int> BatchClick(Session& s, Sheet& sheet, Panel& panel) {
  // The disabled button keeps a second batch out; so does this.
  if (s.batchUnderWay) return std::nullopt;
  s.batchUnderWay = true;
  s.batchStopAsked = false;
  panel.SetBatchEnabled(false);
  std::optional<int> brokenAfter;
  for (int run = 0; run < kBatchRuns && !s.batchStopAsked; ++run) {
    if (!TrainCommand(s, sheet, panel)) break;
    // As continuous training does: the runs after it could only spin on NaN.
    if (!IsFinite(s.net)) {
      brokenAfter = run + 1;
      break;
    }
  }
  panel.SetBatchEnabled(true);
  s.batchUnderWay = false;
  return brokenAfter;
}

}  // namespace quillmere
