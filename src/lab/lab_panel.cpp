/*
 * Fills the lab's sheet with the twelve cell texts and passes presets to the window's command.
 */
#include "lab/lab_panel.h"

#include "commands/commands.h"

namespace quillmere {

LabPanel::LabPanel(const std::array<std::string, 12>& cells) {
  for (int i = 0; i < 12; ++i) m_sheet.SetCell(i, cells[static_cast<std::size_t>(i)]);
}

void LabPanel::PressPreset(Preset preset) {
  ApplyPreset(m_sheet, preset);
}

}  // namespace quillmere
