#pragma once

// The preset tables, each written once: its name as its button shows it, the button's object
// name in the layout table, and its four targets. Every list of the presets in the program (the
// buttons, the context menu, the lab's choices, the names of a learnt function) is read from
// kPresets; a new preset is a row here and a button in the layout table.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "commands/sheet.h"

namespace quillmere {

// The presets, in the order RandomTrain numbers them (its draw k chooses the k-th).
enum class Preset { And, Xor, Nxor, Or };

// One preset: how it is named, where its button is, and what its table asks.
struct PresetInfo {
  Preset id;
  std::string_view name;                    // as its button shows it: "AND"
  std::string_view button;                  // the button's object name in the layout table
  std::array<std::string_view, 4> targets;  // rows (0,0), (0,1), (1,0), (1,1): 0.1 or 0.9
};

// The presets in the order of their buttons, left to right.
inline constexpr std::array<PresetInfo, 4> kPresets{{
    {Preset::And, "AND", "btnAND", {"0.1", "0.1", "0.1", "0.9"}},
    {Preset::Or, "OR", "btnOR", {"0.1", "0.9", "0.9", "0.9"}},
    {Preset::Xor, "XOR", "btnXOR", {"0.1", "0.9", "0.9", "0.1"}},
    {Preset::Nxor, "NXOR", "btnNXOR", {"0.9", "0.1", "0.1", "0.9"}},
}};

// The registry's row of `preset`.
const PresetInfo& PresetOf(Preset preset);

// The preset's name as its button shows it: "AND", "OR", "XOR", "NXOR".
std::string_view PresetName(Preset preset);

// The rows a preset's table puts on the true side (a target of 0.9).
std::array<bool, 4> PresetTrueRows(const PresetInfo& preset);

// The presets' names joined by `separator`, in the buttons' order: "AND|OR|XOR|NXOR".
std::string PresetNames(std::string_view separator);

// What the twelve cells hold, by name: the preset's name, or "your own table".
std::string ProblemName(const std::array<std::string, 12>& cells);

// The preset named `name` exactly, if any.
std::optional<Preset> PresetNamed(std::string_view name);

// Writes the eight input cells: rows (0,0), (0,1), (1,0), (1,1).
void SetTrainInputs(Sheet& sheet);

// The preset's click operation: the inputs, then its four targets.
void ApplyPreset(Sheet& sheet, Preset preset);

// The twelve cells as the preset's button fills them.
std::array<std::string, 12> PresetCells(Preset preset);

// The preset whose texts the twelve cells hold exactly, if any.
std::optional<Preset> PresetOfTable(const std::array<std::string, 12>& cells);

}  // namespace quillmere
