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

std::optional<RunsEnd> TrainNextRun(Session& s, Sheet& sheet, Panel& panel, const RunPlan& plan,
                                    RunsOutcome& outcome) {
  if (panel.StopAsked()) return RunsEnd::Stopped;
  if (outcome.runs >= plan.most) return RunsEnd::Done;  // no run left to make
  if (!TrainCommand(s, sheet, panel)) return RunsEnd::Closing;
  ++outcome.runs;
  if (plan.untilLearnt && IsLearnt(sheet)) return RunsEnd::Learnt;
  // As continuous training does: the runs after it could only spin on NaN.
  if (plan.untilBroken && !IsFinite(s.net)) return RunsEnd::Broken;
  // A stop asked during the last run still counts as a stop.
  if (outcome.runs >= plan.most) return panel.StopAsked() ? RunsEnd::Stopped : RunsEnd::Done;
  return std::nullopt;
}

RunsOutcome TrainRuns(Session& s, Sheet& sheet, Panel& panel, const RunPlan& plan) {
  RunsOutcome outcome;
  for (;;) {
    if (const std::optional<RunsEnd> end = TrainNextRun(s, sheet, panel, plan, outcome)) {
      outcome.end = *end;
      return outcome;
    }
  }
}

}  // namespace quillmere
