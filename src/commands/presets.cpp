/*
 * Turns a preset into the texts of the training table and recognises a preset from such texts.
 * Both directions share one table of target texts, but the input texts come from kRowInputs when
 * written and from a list in PresetOfTable when compared, so the two must agree. A random choice
 * only presses a button on the panel and leaves the writing to that click.
 */
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "commands/commands.h"
#include "commands/training_row.h"

namespace quillmere {
namespace {

// Targets of rows (0,0), (0,1), (1,0), (1,1): 0.1 for false, 0.9 for true.
struct PresetTargets {
  Preset preset;
  std::array<std::string_view, 4> targets;
};

// Entries are found by their preset field, so their order need not follow the enum.
constexpr std::array<PresetTargets, 4> kPresets{{
    {Preset::And, {"0.1", "0.1", "0.1", "0.9"}},
    {Preset::Or, {"0.1", "0.9", "0.9", "0.9"}},
    {Preset::Xor, {"0.1", "0.9", "0.9", "0.1"}},
    {Preset::Nxor, {"0.9", "0.1", "0.1", "0.9"}},
}};

}  // namespace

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
  for (const PresetTargets& p : kPresets) {
    if (p.preset != preset) continue;
    for (int row = 0; row < 4; ++row) {
      sheet.SetCell(3 * row + 2, p.targets[static_cast<std::size_t>(row)]);
    }
  }
}

std::optional<Preset> PresetOfTable(const std::array<std::string, 12>& cells) {
  constexpr std::array<std::string_view, 8> kInputTexts{"0", "0", "0", "1", "1", "0", "1", "1"};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      const auto at = static_cast<std::size_t>(2 * row + column);
      // Texts are compared, not numbers: "1.0" in place of "1" already means no preset.
      if (cells[static_cast<std::size_t>(3 * row + column)] != kInputTexts[at]) return std::nullopt;
    }
  }
  for (const PresetTargets& p : kPresets) {
    bool same = true;
    for (int row = 0; row < 4; ++row) {
      same = same && cells[static_cast<std::size_t>(3 * row + 2)] ==
                         p.targets[static_cast<std::size_t>(row)];
    }
    if (same) return p.preset;
  }
  return std::nullopt;
}

std::string_view PresetName(Preset preset) {
  switch (preset) {
    case Preset::And:
      return "AND";
    case Preset::Or:
      return "OR";
    case Preset::Xor:
      return "XOR";
    case Preset::Nxor:
      return "NXOR";
  }
  return "";
}

void RandomTrain(Session& s, Panel& panel) {
  // r < 1, so k runs from 1 to 4.
  const int k = 1 + static_cast<int>(4.0f * s.random.Next());
  // This order decides which draw gives which preset: a draw of 0.3 makes k 2, which is Xor.
  constexpr std::array<Preset, 4> kByNumber{Preset::And, Preset::Xor, Preset::Nxor, Preset::Or};
  panel.PressPreset(kByNumber[static_cast<std::size_t>(k - 1)]);
}

}  // namespace quillmere
