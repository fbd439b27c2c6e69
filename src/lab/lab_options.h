#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/panel.h"
#include "lab/lab_run.h"

namespace quillmere {

// The command line of quillmere-lab.
struct LabOptions {
  std::vector<Preset> presets{Preset::Xor};  // the four for --preset all
  std::string table;                         // --table REPORT; empty for a preset
  std::uint64_t starts = 1000;
  std::uint64_t seed = 1;
  long long maxRuns = 10000;
  float range = 1.0f;
  unsigned threads = 0;  // 0 for every core
  Shard shard;
  std::string csv;
  std::string failures;
  std::string plot;  // ends in .png or .svg
  bool help = false;
  bool version = false;
};

// The options read, or the one line that says what is wrong with them.
struct LabOptionsReading {
  std::optional<LabOptions> options;
  std::string error;
};

// Reads the arguments after the program's name. Each option takes its value as the next argument
// or after '=' (--starts=100).
LabOptionsReading ParseLabOptions(const std::vector<std::string>& arguments);

// The training table of a preset, as its button fills it.
std::array<std::string, 12> PresetCells(Preset preset);

// The training table of a report file, or why it cannot be read.
struct TableReading {
  std::optional<std::array<std::string, 12>> cells;
  std::string problem;  // "cannot be read", "is not a report: line 1 (...): ..."
};
TableReading ReadTableFromReport(const std::string& path);

// Where one preset's output goes when --preset all runs the four: the preset's name before the
// extension ("runs.csv" -> "runs-XOR.csv", "fails" -> "fails-XOR").
std::string PresetFileName(const std::string& path, Preset preset);

// The usage text of --help.
std::string LabUsage();

}  // namespace quillmere
