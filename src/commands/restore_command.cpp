/*
 * Moves a session's state into a report and back; restoring changes the session and sheet first,
 * so the panel redraws from the new values.
 */
#include "commands/restore_command.h"

namespace quillmere {

void RestoreCommand(Session& s, Sheet& sheet, Panel& panel, const ReportContents& report) {
  for (const ParameterInfo& p : kParameters) ValueOf(s.net, p.id) = report.parameters[Index(p.id)];
  s.LearnRate = report.learnRate;
  // A report carries no deltas, and the old ones belong to the replaced network.
  ClearDeltas(s.net);
  for (int i = 0; i < 12; ++i) sheet.SetCell(i, report.shown.cells[static_cast<std::size_t>(i)]);
  panel.ShowWeights();
  panel.DrawNetwork();
  panel.Restored();
}

std::string SessionReport(const Session& s, const Sheet& sheet) {
  ShownTexts shown;
  for (int i = 0; i < 12; ++i) shown.cells[static_cast<std::size_t>(i)] = sheet.Cell(i);
  for (int row = 0; row < 4; ++row)
    shown.rowErrors[static_cast<std::size_t>(row)] = sheet.RowError(row);
  shown.totalError = sheet.TotalError();
  shown.learnRate = sheet.LearnRate();
  // The rate goes in twice, as shown text and as exact number.
  return NetworkReport(s.net, shown, s.LearnRate);
}

}  // namespace quillmere
