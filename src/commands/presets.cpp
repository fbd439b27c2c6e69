#include "commands/presets.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "commands/training_row.h"

namespace quillmere {
namespace {

constexpr std::string_view kTrueTarget = "0.9";

}  // namespace

const PresetInfo& PresetOf(Preset preset) {
  for (const PresetInfo& p : kPresets) {
    if (p.id == preset) return p;
  }
  return kPresets.front();
}

std::string_view PresetName(Preset preset) {
  return PresetOf(preset).name;
}

std::array<bool, 4> PresetTrueRows(const PresetInfo& preset) {
  std::array<bool, 4> rows{};
  for (std::size_t row = 0; row < rows.size(); ++row)
    rows[row] = preset.targets[row] == kTrueTarget;
  return rows;
}

std::string PresetNames(std::string_view separator) {
  std::string names;
  for (const PresetInfo& p : kPresets) {
    if (!names.empty()) names += separator;
    names += p.name;
  }
  return names;
}

std::optional<Preset> PresetNamed(std::string_view name) {
  for (const PresetInfo& p : kPresets) {
    if (p.name == name) return p.id;
  }
  return std::nullopt;
}

void SetTrainInputs(Sheet& sheet) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      const int input = kRowInputs[std::size_t(row)][std::size_t(column)];
      // Each row takes three cells, the two inputs and then the target: row 2 has its inputs in
      // cells 6 and 7 and its target in 8.
      sheet.SetCell(3 * row + column, input == 0 ? "0" : "1");
    }
  }
}

void ApplyPreset(Sheet& sheet, Preset preset) {
  SetTrainInputs(sheet);
  const PresetInfo& p = PresetOf(preset);
  for (int row = 0; row < 4; ++row) {
    sheet.SetCell(3 * row + 2, p.targets[static_cast<std::size_t>(row)]);
  }
}

std::optional<Preset> PresetOfTable(const std::array<std::string, 12>& cells) {
  constexpr std::array<std::string_view, 8> kInputTexts{"0", "0", "0", "1", "1", "0", "1", "1"};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      const auto at = static_cast<std::size_t>(2 * row + column);
      if (cells[static_cast<std::size_t>(3 * row + column)] != kInputTexts[at]) return std::nullopt;
    }
  }
  for (const PresetInfo& p : kPresets) {
    bool same = true;
    for (int row = 0; row < 4; ++row) {
      same = same && cells[static_cast<std::size_t>(3 * row + 2)] ==
                         p.targets[static_cast<std::size_t>(row)];
    }
    if (same) return p.id;
  }
  return std::nullopt;
}

std::string ProblemName(const std::array<std::string, 12>& cells) {
  const std::optional<Preset> preset = PresetOfTable(cells);
  return preset ? std::string(PresetName(*preset)) : std::string("your own table");
}

std::array<std::string, 12> PresetCells(Preset preset) {
  Sheet sheet;
  ApplyPreset(sheet, preset);
  return sheet.Cells();
}

}  // namespace quillmere
