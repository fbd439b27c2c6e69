#include "lab/lab_panel.h"

#include <cstddef>

#include "commands/commands.h"
#include "commands/ranking.h"

namespace quillmere {

LabPanel::LabPanel(const std::array<std::string, 12>& cells) : m_cells(cells) {
  m_ranking.reserve(4);
}

std::string LabPanel::TrainCell(int index) const {
  return m_cells.at(static_cast<std::size_t>(index));
}

void LabPanel::SetTrainCell(int index, std::string_view text) {
  m_cells.at(static_cast<std::size_t>(index)) = text;
}

std::string LabPanel::RowErrorText(int row) const {
  return m_rowErrors.at(static_cast<std::size_t>(row));
}

void LabPanel::SetRowErrorText(int row, std::string_view text) {
  m_rowErrors.at(static_cast<std::size_t>(row)) = text;
}

void LabPanel::AddRanking(std::string_view entry) {
  // List1 keeps its entries sorted: the new one goes where the window's list would put it.
  const auto at = static_cast<std::ptrdiff_t>(RankingInsertIndex(m_ranking, entry));
  m_ranking.insert(m_ranking.begin() + at, std::string(entry));
}

std::string LabPanel::RankingEntry(int index) const {
  return m_ranking.at(static_cast<std::size_t>(index));
}

void LabPanel::PressPreset(Preset preset) {
  ApplyPreset(*this, preset);
}

}  // namespace quillmere
