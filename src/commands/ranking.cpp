/*
 * Builds the ranking's entries and finds their places by comparing texts, not numbers; between
 * equal error texts the row digit at the end decides.
 */
#include "ranking.h"

#include <algorithm>
#include <cassert>

namespace quillmere {

bool RankingBefore(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char: plain character-code order.
  return a.compare(b) < 0;
}

std::size_t RankingInsertIndex(const std::vector<std::string>& entries, std::string_view entry) {
  // The binary search needs entries already sorted by RankingBefore.
  const auto at = std::upper_bound(entries.begin(), entries.end(), entry,
                                   [](std::string_view value, const std::string& element) {
                                     return RankingBefore(value, element);
                                   });
  return static_cast<std::size_t>(at - entries.begin());
}

std::string RankingEntryText(std::string_view errorText, int row) {
  assert(row >= 0 && row <= 3);
  std::string entry(errorText);
  entry += ' ';
  // One digit is enough for rows 0 to 3, and RowOfRankingEntry reads just this last character.
  entry += static_cast<char>('0' + row);
  return entry;
}

}  // namespace quillmere
