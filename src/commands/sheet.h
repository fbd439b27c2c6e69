#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/report.h"

namespace quillmere {

// The parts of the sheet a change can touch.
enum class SheetPart : std::uint8_t {
  Cells = 1 << 0,      // the twelve training cells
  Marks = 1 << 1,      // which cells a run could not read as numbers
  RowErrors = 1 << 2,  // the four row-error texts
  TotalError = 1 << 3,
  LearnRate = 1 << 4,
  Ranking = 1 << 5,
};

// A set of sheet parts.
class SheetParts {
 public:
  constexpr SheetParts() = default;
  constexpr SheetParts(SheetPart part) : m_bits(static_cast<std::uint8_t>(part)) {}  // NOLINT
  static constexpr SheetParts All() { return SheetParts(std::uint8_t{0x3F}); }

  constexpr bool has(SheetPart part) const {
    return (m_bits & static_cast<std::uint8_t>(part)) != 0;
  }
  constexpr bool empty() const { return m_bits == 0; }
  constexpr SheetParts& operator|=(SheetParts other) {
    m_bits = static_cast<std::uint8_t>(m_bits | other.m_bits);
    return *this;
  }
  friend constexpr SheetParts operator|(SheetParts a, SheetParts b) { return a |= b; }
  // The parts in both.
  friend constexpr SheetParts operator&(SheetParts a, SheetParts b) {
    return SheetParts(static_cast<std::uint8_t>(a.m_bits & b.m_bits));
  }
  friend constexpr bool operator==(SheetParts, SheetParts) = default;

 private:
  explicit constexpr SheetParts(std::uint8_t bits) : m_bits(bits) {}
  std::uint8_t m_bits = 0;
};

// What one write to the sheet changed: the part, and the cell or row it wrote (-1 when the
// write touched the part as a whole).
struct SheetChange {
  SheetParts parts;
  int index = -1;
  friend bool operator==(const SheetChange&, const SheetChange&) = default;
};

// The texts that are the window's state, as plain strings: the twelve training cells and their
// marks, the four row errors, the largest error, the learning rate as shown and the ranking's
// entries. The commands write them here and read them back (the next learning rate is the
// largest error's text read as a number); the windows only show them. Every write tells the one
// listener what it changed, at once.
class Sheet {
 public:
  using Listener = std::function<void(const SheetChange&)>;

  // Before the first run the two status texts are the labels' own names.
  static constexpr std::string_view kTotalErrorBefore = kTotalErrorBeforeFirstRun;
  static constexpr std::string_view kLearnRateBefore = kLearnRateBeforeFirstRun;

  Sheet() = default;
  // A copy holds the same texts and has no listener; an assignment tells this sheet's listener
  // that everything may have changed.
  Sheet(const Sheet& other) : m_texts(other.m_texts) {}
  Sheet& operator=(const Sheet& other);

  // The listener told of every change from now on; an empty one stops the telling.
  void SetListener(Listener listener) { m_listener = std::move(listener); }

  // Training cell `index` (0 to 11, row-major: 3r + c). A cell holds at most kMaxCellUnits
  // UTF-16 code units, as the cell's editor does: a longer text is cut there, and a character
  // beyond the first plane that the cut splits becomes '?'. Every write is told, also one that
  // writes the text the cell has, because the editor puts a written text back as written.
  const std::string& Cell(int index) const { return m_texts.cells.at(std::size_t(index)); }
  const std::array<std::string, 12>& Cells() const { return m_texts.cells; }
  void SetCell(int index, std::string_view text);

  // Whether the last run that read cell `index` could not read it as a number.
  bool Marked(int index) const { return m_texts.marks.at(std::size_t(index)); }
  const std::array<bool, 12>& Marks() const { return m_texts.marks; }
  void Mark(int index, bool notANumber);

  // The error text of row `row` (0 to 3).
  const std::string& RowError(int row) const { return m_texts.rowErrors.at(std::size_t(row)); }
  const std::array<std::string, 4>& RowErrors() const { return m_texts.rowErrors; }
  void SetRowError(int row, std::string_view text);

  // The largest row error and the learning rate, as shown.
  const std::string& TotalError() const { return m_texts.totalError; }
  void SetTotalError(std::string_view text);
  const std::string& LearnRate() const { return m_texts.learnRate; }
  void SetLearnRate(std::string_view text);

  // The ranking: its entries in ascending character-code order; a new entry goes after any
  // equal ones.
  const std::vector<std::string>& Ranking() const { return m_texts.ranking; }
  void ClearRanking();
  void AddRanking(std::string_view entry);
  // Entry `index`, or an empty text past the last entry, as an empty row of a list reads.
  std::string RankingEntry(int index) const;

  friend bool operator==(const Sheet& a, const Sheet& b) { return a.m_texts == b.m_texts; }

 private:
  struct Texts {
    std::array<std::string, 12> cells{};
    std::array<bool, 12> marks{};
    std::array<std::string, 4> rowErrors{};
    std::string totalError{kTotalErrorBefore};
    std::string learnRate{kLearnRateBefore};
    std::vector<std::string> ranking;
    friend bool operator==(const Texts&, const Texts&) = default;
  };

  void tell(SheetParts parts, int index = -1) const;

  Texts m_texts;
  Listener m_listener;
};

// `text` as a training cell holds it: at most kMaxCellUnits UTF-16 code units.
std::string CellText(std::string_view text);

}  // namespace quillmere
