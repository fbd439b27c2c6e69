/*
 * Holds the write side of the window's texts: a setter stores the new text first and then tells
 * the listener, so a listener that reads the sheet back sees the new value. Marks, row errors and
 * the learning rate stay silent when the value is unchanged. Cells, the total error, the ranking
 * and an assignment from another sheet are told regardless.
 */
#include "commands/sheet.h"

#include "commands/ranking.h"
#include "text/report.h"

namespace quillmere {

std::string CellText(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0) == 0x80) continue;             // a continuation byte adds no unit
    const std::size_t width = byte >= 0xF0 ? 2 : 1;  // beyond the first plane: a surrogate pair
    // Here at is the first byte of a character, so the cut never splits a UTF-8 sequence. With one
    // unit left, a four-byte character needs two and gives way to '?'; with none left, nothing is
    // appended.
    if (units + width > kMaxCellUnits) {
      std::string cut(text.substr(0, at));
      // The cut keeps the first half of the pair, which reads back as '?'.
      if (units < kMaxCellUnits) cut += '?';
      return cut;
    }
    units += width;
  }
  return std::string(text);
}

Sheet& Sheet::operator=(const Sheet& other) {
  if (this != &other) {
    m_texts = other.m_texts;
    tell(SheetParts::All());
  }
  return *this;
}

void Sheet::SetCell(int index, std::string_view text) {
  // An index outside 0 to 11, a negative one included, throws here, before anything is told.
  m_texts.cells.at(std::size_t(index)) = CellText(text);
  tell(SheetPart::Cells, index);
}

void Sheet::Mark(int index, bool notANumber) {
  bool& mark = m_texts.marks.at(std::size_t(index));
  if (mark == notANumber) return;
  mark = notANumber;
  tell(SheetPart::Marks, index);
}

void Sheet::SetRowError(int row, std::string_view text) {
  std::string& shown = m_texts.rowErrors.at(std::size_t(row));
  if (shown == text) return;
  shown = text;
  tell(SheetPart::RowErrors, row);
}

void Sheet::SetTotalError(std::string_view text) {
  // Told also when it stays: each Test command's total is news to the breakdown notice.
  m_texts.totalError = text;
  tell(SheetPart::TotalError);
}

void Sheet::SetLearnRate(std::string_view text) {
  if (m_texts.learnRate == text) return;
  m_texts.learnRate = text;
  tell(SheetPart::LearnRate);
}

void Sheet::ClearRanking() {
  m_texts.ranking.clear();
  tell(SheetPart::Ranking);
}

void Sheet::AddRanking(std::string_view entry) {
  std::vector<std::string>& ranking = m_texts.ranking;
  // The place is searched before the insertion, and the same number is then told as the new
  // entry's index.
  const std::size_t at = RankingInsertIndex(ranking, entry);
  ranking.insert(ranking.begin() + static_cast<std::ptrdiff_t>(at), std::string(entry));
  tell(SheetPart::Ranking, static_cast<int>(at));
}

std::string Sheet::RankingEntry(int index) const {
  const auto at = static_cast<std::size_t>(index);
  return index >= 0 && at < m_texts.ranking.size() ? m_texts.ranking[at] : std::string();
}

void Sheet::tell(SheetParts parts, int index) const {
  if (m_listener) m_listener(SheetChange{parts, index});
}

}  // namespace quillmere
