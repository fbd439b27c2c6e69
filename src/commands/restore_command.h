#pragma once

#include "commands/panel.h"
#include "commands/session.h"
#include "text/report.h"

namespace quillmere {

// Restores what a report keeps: the nine weights and biases, the learning rate and the twelve
// training cells, then every delta 0, ShowWeights and DrawNetwork, as Reset Weights does but with
// no random draw. The outputs, the error texts, List1, the chart and lblLearnRate stay until the
// next run, as after Reset Weights. Inside a run's yield the run goes on with the restored state.
void RestoreCommand(Session& s, Panel& panel, const ReportContents& report);

}  // namespace quillmere
