#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/panel.h"
#include "commands/presets.h"
#include "lab/lab_run.h"

namespace quillmere {

// The command line of quillmere-lab.
struct LabOptions {
  std::vector<Preset> presets{Preset::Xor};  // the four for --preset all
  std::string table;                         // --table REPORT; empty for a preset
  std::vector<Rule> rules{Rule::Window};     // every rule for --rule all
  double eta = 0.7;                          // the learning rate of the rules that use one
  double momentum = 0.0;                     // the momentum of the rules that use one
  std::uint64_t starts = 1000;
  std::uint64_t seed = 1;
  long long maxRuns = 10000;
  float range = 1.0f;
  unsigned threads = 0;  // 0 for every core
  Shard shard;
  std::string csv;  // "-" or /dev/stdout for the standard output
  std::string failures;
  bool clearFailures = false;  // the lab's own report files of an earlier run go first
  std::string plot;            // ends in .png or .svg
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

// The training table of a report file, or why it cannot be read.
struct TableReading {
  std::optional<std::array<std::string, 12>> cells;
  std::string problem;  // "cannot be read: there is no such file", "is not a report: line 1 ..."
};
TableReading ReadTableFromReport(const std::string& path);

// Where one table's or rule's output goes when several run: their names before the extension
// ("runs.csv" with XOR -> "runs-XOR.csv", with XOR and online -> "runs-XOR-online.csv",
// "fails" -> "fails-XOR"). The standard output stays itself.
std::string JobFileName(const std::string& path, const std::vector<std::string>& names);

// The usage text of --help.
std::string LabUsage();

}  // namespace quillmere
