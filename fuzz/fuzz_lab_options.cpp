// The lab's command line on any arguments (the bytes split at every NUL): it never fails unsafely;
// what it takes lies within every option's documented range, and what it refuses it says in one
// line that names the option or the argument.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "lab/lab_options.h"

namespace {

using quillmere::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments(1);
  for (char c : text) {
    if (c == '\0') {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(c);
    }
  }
  const quillmere::LabOptionsReading reading = quillmere::ParseLabOptions(arguments);
  if (!reading.options) {
    Check(!reading.error.empty(), "a refusal says why", text);
    Check(reading.error.find('\n') == std::string::npos, "in one line", text);
    return 0;
  }
  const quillmere::LabOptions& o = *reading.options;
  Check(o.starts >= 1 && o.starts <= quillmere::kMaxStarts, "--starts within its range", text);
  Check(o.maxRuns >= 1 && o.maxRuns <= quillmere::kMostRuns, "--max-runs within its range", text);
  Check(o.range > 0 && o.range <= 1e6f && std::isfinite(o.range), "--range within its range", text);
  Check(o.threads <= 1024, "--threads within its range", text);
  Check(
      o.shard.part >= 1 && o.shard.part <= o.shard.parts && o.shard.parts <= quillmere::kMaxStarts,
      "--shard within its range", text);
  Check(o.eta > 0 && o.eta <= 100, "--eta within its range", text);
  Check(o.momentum >= 0 && o.momentum < 1, "--momentum within its range", text);
  Check(!o.rules.empty() && !o.presets.empty(), "a rule and a table", text);
  Check(o.plot.empty() || o.plot.ends_with(".png") || o.plot.ends_with(".svg"),
        "a plot of a known kind", text);
  // The figures a run is planned with cannot overflow: the cap in row updates of every rule.
  Check(o.maxRuns <= INT64_MAX / 56, "a cap in row updates that fits", text);
  return 0;
}
