#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// List1's order: ascending by character code, whatever the user's locale, so a space sorts
// before a full stop and a full stop before the digits.
bool RankingBefore(std::string_view a, std::string_view b);

// Where `entry` goes in the ascending list `entries` so that it stays sorted; after any equal
// entries.
std::size_t RankingInsertIndex(const std::vector<std::string>& entries, std::string_view entry);

// The entry for row `row` (0 to 3): the row's error text, one space, the row number.
std::string RankingEntryText(std::string_view errorText, int row);

// The row an entry stands for: its last character as a row number, or -1 when that is no row.
inline int RowOfRankingEntry(std::string_view entry) {
  const int row = entry.empty() ? -1 : entry.back() - '0';
  return row >= 0 && row < 4 ? row : -1;
}

}  // namespace quillmere
