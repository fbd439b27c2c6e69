#pragma once

#include <string>

#include "commands/panel.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "text/report.h"

namespace quillmere {

// Restores what a report keeps: the nine weights and biases, the learning rate and the twelve
// training cells, then every delta 0, ShowWeights and DrawNetwork, as Reset Weights does but with
// no random draw. The outputs, the error texts, the ranking, the chart and the learning rate's
// text stay until the next run, as after Reset Weights. Inside a run's yield the run goes on with
// the restored state.
void RestoreCommand(Session& s, Sheet& sheet, Panel& panel, const ReportContents& report);

// The report of the network and the texts as they are now.
std::string SessionReport(const Session& s, const Sheet& sheet);

}  // namespace quillmere
