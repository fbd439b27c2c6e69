#include "lab/lab_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "commands/commands.h"
#include "files/regular_file.h"
#include "files/write_target.h"
#include "text/number_text.h"
#include "text/report.h"

namespace quillmere {
namespace {

// Takes the text only when all of it is one number in T's range and not below least. from_chars
// skips no spaces and takes no plus sign, and for an unsigned T no minus sign either.
template <typename T>
std::optional<T> ReadCount(std::string_view text, T least) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An empty or overflowing text sets error; "12x" sets none but stops at the x, so the end is
  // compared too.
  if (error != std::errc() || end != text.data() + text.size() || value < least) {
    return std::nullopt;
  }
  return value;
}

std::optional<Shard> ReadShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto part = ReadCount<std::uint64_t>(text.substr(0, slash), 1);
  const auto parts = ReadCount<std::uint64_t>(text.substr(slash + 1), 1);
  if (!part || !parts || *part > *parts || *parts > kMaxStarts) return std::nullopt;
  return Shard{*part, *parts};
}

std::optional<std::vector<Rule>> ReadRules(std::string_view text) {
  std::vector<Rule> rules;
  for (const RuleInfo& rule : kRules) {
    if (text == "all" || text == rule.name) rules.push_back(rule.rule);
  }
  if (rules.empty()) return std::nullopt;
  return rules;
}

std::string RuleNames() {
  std::string names;
  for (const RuleInfo& rule : kRules) names += std::string(rule.name) + ", ";
  return names + "or all";
}

std::optional<std::vector<Preset>> ReadPresets(std::string_view text) {
  std::vector<Preset> presets;
  for (const PresetInfo& preset : kPresets) {
    if (text == "all" || text == preset.name) presets.push_back(preset.id);
  }
  if (presets.empty()) return std::nullopt;
  return presets;
}

// An argument as a message can show it on one line: control characters as \xNN.
std::string Printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else {
      shown += c;
    }
  }
  return shown;
}

// The size is compared first: with a text shorter than the ending, the subtraction would wrap
// round and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The option that takes no value that `name` is, as the flag it sets; nothing for any other.
bool* FlagOf(const std::string& name, LabOptions& o) {
  if (name == "-h" || name == "--help") return &o.help;
  if (name == "-v" || name == "--version") return &o.version;
  if (name == "--clear-failures") return &o.clearFailures;
  return nullptr;
}

// An option that takes a value: its name, and how it reads the value into the options; the
// reader says what is wanted when the value will not do, and nothing when it does.
struct ValuedOption {
  std::string_view name;
  std::string (*read)(const std::string& v, LabOptions& o);
};

// A number read strictly and kept within [low, high] (above low when `aboveLow`), or nothing.
std::optional<double> NumberWithin(const std::string& v, double low, double high, bool aboveLow) {
  const auto x = ReadStrictNumber(v);
  if (!x || !(aboveLow ? *x > low : *x >= low) || !(*x <= high)) return std::nullopt;
  return x;
}

constexpr std::array<ValuedOption, 14> kValuedOptions{{
    {"--preset",
     [](const std::string& v, LabOptions& o) {
       const auto presets = ReadPresets(v);
       if (!presets) return "not " + PresetNames(", ") + " or all";
       o.presets = *presets;
       return std::string();
     }},
    {"--table",
     [](const std::string& v, LabOptions& o) {
       o.table = v;
       return std::string(v.empty() ? "a report file is needed" : "");
     }},
    {"--rule",
     [](const std::string& v, LabOptions& o) {
       const auto rules = ReadRules(v);
       if (!rules) return "not " + RuleNames();
       o.rules = *rules;
       return std::string();
     }},
    {"--eta",
     [](const std::string& v, LabOptions& o) {
       const auto x = NumberWithin(v, 0, 100, true);
       o.eta = x.value_or(o.eta);
       return std::string(x ? "" : "a number above 0 and at most 100 is needed");
     }},
    {"--momentum",
     [](const std::string& v, LabOptions& o) {
       const auto x = NumberWithin(v, 0, std::nextafter(1.0, 0.0), false);
       o.momentum = x.value_or(o.momentum);
       return std::string(x ? "" : "a number from 0 to below 1 is needed");
     }},
    {"--starts",
     [](const std::string& v, LabOptions& o) {
       const auto n = ReadCount<std::uint64_t>(v, 1);
       if (!n || *n > kMaxStarts)
         return std::string("a whole number from 1 to 100000000 is needed");
       o.starts = *n;
       return std::string();
     }},
    {"--seed",
     [](const std::string& v, LabOptions& o) {
       const auto n = ReadCount<std::uint64_t>(v, 0);
       if (!n) return std::string("a whole number from 0 to 18446744073709551615 is needed");
       o.seed = *n;
       return std::string();
     }},
    {"--max-runs",
     [](const std::string& v, LabOptions& o) {
       const auto n = ReadCount<long long>(v, 1);
       if (!n || *n > kMostRuns)
         return std::string("a whole number from 1 to 1000000000 is needed");
       o.maxRuns = *n;
       return std::string();
     }},
    {"--range",
     [](const std::string& v, LabOptions& o) {
       // The range is kept as a float: a number so small that it becomes 0 there is refused.
       const auto x = NumberWithin(v, 0, 1e6, true);
       const float range = x ? static_cast<float>(*x) : 0.0f;
       if (range > 0) o.range = range;
       return std::string(range > 0 ? "" : "a number above 0 and at most 1000000 is needed");
     }},
    {"--threads",
     [](const std::string& v, LabOptions& o) {
       const auto n = ReadCount<unsigned>(v, 1);
       if (!n || *n > 1024) return std::string("a whole number from 1 to 1024 is needed");
       o.threads = *n;
       return std::string();
     }},
    {"--shard",
     [](const std::string& v, LabOptions& o) {
       const auto shard = ReadShard(v);
       if (!shard) return std::string("K/M with K from 1 to M and M at most 100000000 is needed");
       o.shard = *shard;
       return std::string();
     }},
    {"--csv",
     [](const std::string& v, LabOptions& o) {
       o.csv = v;
       return std::string(v.empty() ? "a file name is needed" : "");
     }},
    {"--failures",
     [](const std::string& v, LabOptions& o) {
       o.failures = v;
       return std::string(v.empty() ? "a folder name is needed" : "");
     }},
    {"--plot",
     [](const std::string& v, LabOptions& o) {
       o.plot = v;
       return std::string(EndsWith(v, ".png") || EndsWith(v, ".svg")
                              ? ""
                              : "a file ending in .png or .svg is needed");
     }},
}};

}  // namespace

LabOptionsReading ParseLabOptions(const std::vector<std::string>& arguments) {
  LabOptions o;
  bool presetGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    if (bool* flag = FlagOf(name, o)) {
      *flag = true;
      continue;
    }
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto option = std::find_if(kValuedOptions.begin(), kValuedOptions.end(),
                                     [&](const ValuedOption& known) { return known.name == name; });
    if (option == kValuedOptions.end()) {
      return {std::nullopt, "unknown option: " + Printable(arguments[i])};
    }
    if (!value) {
      if (i + 1 >= arguments.size()) return {std::nullopt, name + " needs a value"};
      value = arguments[++i];
    }
    if (const std::string wanted = option->read(*value, o); !wanted.empty()) {
      return {std::nullopt, name + " " + Printable(*value) + ": " + wanted};
    }
    presetGiven = presetGiven || name == "--preset";
  }
  if (presetGiven && !o.table.empty()) {
    return {std::nullopt, "--preset and --table: choose one training table"};
  }
  return {o, ""};
}

TableReading ReadTableFromReport(const std::string& path) {
  const FileReading file = ReadRegularFile(path, kMaxReportBytes);
  switch (file.status) {
    case FileReading::Status::CannotOpen:
    case FileReading::Status::CannotRead:
      return {std::nullopt, path + ": cannot be read: " + file.reason};
    case FileReading::Status::NotRegular:
      return {std::nullopt, path + ": cannot be read: it is " + FileTypeWords(file.mode) +
                                ", not a regular file"};
    case FileReading::Status::TooLarge:
      return {std::nullopt, path + ": is not a report: larger than a report can be"};
    case FileReading::Status::Read:
      break;
  }
  const ReportReading reading = ReadReport(file.bytes);
  if (!reading.contents) {
    return {std::nullopt, path + ": is not a report: " + DescribeReportError(reading.error)};
  }
  return {reading.contents->shown.cells, ""};
}

std::string JobFileName(const std::string& path, const std::vector<std::string>& names) {
  if (names.empty() || path == "-" || path == "/dev/stdout") return path;
  const std::filesystem::path given(path);
  std::filesystem::path name = given.stem();
  for (const std::string& part : names) name += "-" + part;
  name += given.extension();
  return (given.parent_path() / name).string();
}

std::string LabUsage() {
  std::string rules;
  for (const RuleInfo& rule : kRules) {
    char line[160];
    std::snprintf(line, sizeof line, "      %-18s %s\n", std::string(rule.name).c_str(),
                  std::string(rule.words).c_str());
    rules += line;
  }
  return "Usage: quillmere-lab [OPTION]...\n"
         "Trains the network from many random starts and measures how often, and how fast, "
         "it learns.\n"
         "\n"
         "  --preset " +
         PresetNames("|") +
         "|all  the training table (default XOR); all runs\n"
         "                      every preset\n"
         "  --table REPORT      the training table of a report file instead\n"
         "  --rule RULE|all     how the starts train (default window); all runs every rule:\n" +
         rules +
         "  --eta X             the learning rate of the rules that use one, above 0 and at\n"
         "                      most 100 (default 0.7)\n"
         "  --momentum A        their momentum, from 0 to below 1 (default 0)\n"
         "  --starts N          how many starts, 1 to 100000000 (default 1000)\n"
         "  --seed S            the seed every start's own seed comes from, 0 to\n"
         "                      18446744073709551615 (default 1)\n"
         "  --max-runs R        the cap: R of the window's runs, 1 to 1000000000 (default\n"
         "                      10000); the other rules get the same work, R x 14 epochs\n"
         "  --range X           start values in [-X/2, X/2), X above 0 and at most 1000000\n"
         "                      (default 1)\n"
         "  --threads T         worker threads, 1 to 1024 (default: one per core)\n"
         "  --shard K/M         only the starts K-1, K-1+M, K-1+2M, ... (M at most 100000000)\n"
         "  --csv FILE          one line per start; - or /dev/stdout for standard output\n"
         "  --failures DIR      a report file per start not learnt, in a folder that holds\n"
         "                      none of an earlier run\n"
         "  --clear-failures    remove the report files of an earlier run from DIR first\n"
         "  --plot FILE         a histogram of the runs to learn, .png or .svg\n"
         "  -h, --help          show this and exit\n"
         "  -v, --version       show the version and exit\n"
         "\n"
         "Exit status: 0 when done, 1 for a table or file that cannot be read or written (or\n"
         "too little memory), 2 for a bad option, 130 when stopped by Ctrl+C and 143 by\n"
         "SIGTERM (what was done is written).\n";
}

}  // namespace quillmere
