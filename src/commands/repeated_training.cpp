#include "commands/commands.h"
#include "commands/learnt.h"
#include "model/parameters.h"
#include "text/number_text.h"

namespace quillmere {

void ContinuousClick(Panel& panel) {
  if (panel.ContinuousTimerEnabled()) {
    panel.SetContinuousTimerEnabled(false);
    panel.SetContinuousCaption("Continuous");
  } else {
    panel.SetContinuousTimerEnabled(true);
    panel.SetContinuousCaption("stop");
  }
}

void RandomTrain(Session& s, Panel& panel) {
  // r < 1, so k runs from 1 to the number of presets, which Preset lists in this order.
  const int k = 1 + static_cast<int>(float(kPresets.size()) * s.random.Next());
  panel.PressPreset(static_cast<Preset>(k - 1));
}

bool ContinuousTick(Session& s, Sheet& sheet, Panel& panel) {
  if (!TrainCommand(s, sheet, panel)) return false;

  // Training cannot bring a broken network back: continuous training stops rather than spin on
  // NaN. Learnt: move on to a new problem from the weights reached so far. A total error that is
  // not a number never counts as learnt.
  const bool stop = !IsFinite(s.net) && panel.ContinuousTimerEnabled();
  if (stop) {
    ContinuousClick(panel);
  } else if (IsLearnt(sheet)) {
    RandomTrain(s, panel);
  }
  return stop;
}

RunsOutcome TrainRuns(Session& s, Sheet& sheet, Panel& panel, const RunPlan& plan) {
  RunsOutcome outcome;
  while (outcome.runs < plan.most) {
    if (panel.StopAsked()) {
      outcome.end = RunsEnd::Stopped;
      return outcome;
    }
    if (!TrainCommand(s, sheet, panel)) {
      outcome.end = RunsEnd::Closing;
      return outcome;
    }
    ++outcome.runs;
    if (plan.untilLearnt && IsLearnt(sheet)) {
      outcome.end = RunsEnd::Learnt;
      return outcome;
    }
    // As continuous training does: the runs after it could only spin on NaN.
    if (plan.untilBroken && !IsFinite(s.net)) {
      outcome.end = RunsEnd::Broken;
      return outcome;
    }
  }
  // A stop asked during the last run still counts as a stop.
  outcome.end = panel.StopAsked() ? RunsEnd::Stopped : RunsEnd::Done;
  return outcome;
}

}  // namespace quillmere
