#include "commands/restore_command.h"

namespace quillmere {

void RestoreCommand(Session& s, Panel& panel, const ReportContents& report) {
  for (const ParameterInfo& p : kParameters) ValueOf(s.net, p.id) = report.parameters[Index(p.id)];
  s.LearnRate = report.learnRate;
  s.net.HN(1).Delta = 0;
  s.net.HN(2).Delta = 0;
  s.net.ON.Delta = 0;
  for (int i = 0; i < 12; ++i)
    panel.SetTrainCell(i, report.shown.cells[static_cast<std::size_t>(i)]);
  panel.ShowWeights();
  panel.DrawNetwork();
}

}  // namespace quillmere
