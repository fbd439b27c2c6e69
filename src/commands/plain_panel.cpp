#include "commands/plain_panel.h"

#include "commands/commands.h"

namespace quillmere {

PlainPanel::PlainPanel(const std::array<std::string, 12>& cells) {
  for (int i = 0; i < 12; ++i) m_sheet.SetCell(i, cells[static_cast<std::size_t>(i)]);
}

void PlainPanel::PressPreset(Preset preset) {
  ApplyPreset(m_sheet, preset);
}

}  // namespace quillmere
