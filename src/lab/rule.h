#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// The rules the lab can train a start with: the window's own Train command, textbook
// back-propagation online and in full batches, and four training algorithms of the FANN library.
enum class Rule { Window, Online, Batch, FannIncremental, FannBatch, FannRprop, FannQuickprop };

// What the lab knows of a rule.
struct RuleInfo {
  Rule rule;
  std::string_view name;   // as --rule takes it: "window", "online", ...
  std::string_view unit;   // what one unit of its training is called: "runs" or "epochs"
  bool usesEta;            // whether --eta changes what it does
  bool usesMomentum;       // whether --momentum changes what it does
  std::string_view words;  // the rule in a few words, for the help and the lab window
};

// The FANN rules use the rate and momentum as FANN's training does: incremental both, batch and
// quickprop the rate alone (divided by the rows), RPROP neither.
inline constexpr std::array<RuleInfo, 7> kRules{{
    {Rule::Window, "window", "runs", false, false,
     "Quillmere's Train command: ranked rows, 32 + 24 steps, the rate from the error"},
    {Rule::Online, "online", "epochs", true, true, "textbook back-propagation, one update per row"},
    {Rule::Batch, "batch", "epochs", true, true,
     "textbook back-propagation, one update per pass over the rows"},
    {Rule::FannIncremental, "fann-incremental", "epochs", true, true,
     "FANN's incremental training"},
    {Rule::FannBatch, "fann-batch", "epochs", true, false, "FANN's batch training"},
    {Rule::FannRprop, "fann-rprop", "epochs", false, false, "FANN's RPROP, its default"},
    {Rule::FannQuickprop, "fann-quickprop", "epochs", true, false, "FANN's quickprop"},
}};

constexpr const RuleInfo& Info(Rule rule) {
  return kRules[static_cast<std::size_t>(rule)];
}

// A rule with the settings it trains with.
struct RuleSettings {
  Rule rule = Rule::Window;
  double eta = 0.7;       // the learning rate of the rules that use one (FANN's: as a float)
  double momentum = 0.0;  // the momentum of the rules that use one (FANN's: as a float)
};

// The row updates one run of the window's rule makes at most (32 + 24), and the epochs of four
// rows that are the same work: the cap of R runs allows R x 56 row updates to every rule.
inline constexpr long long kStepsPerRun = 56;
inline constexpr long long kEpochsPerRun = kStepsPerRun / 4;

// One rule other than the window's training one start, an epoch (a pass over the trained rows in
// table order) at a time.
class EpochTrainer {
 public:
  virtual ~EpochTrainer() = default;
  // Trains one epoch and returns the row updates it made: one per trained row.
  virtual long long TrainEpoch() = 0;
  // The network now: its six weights and three biases (Output and Delta are not kept).
  virtual Network Net() const = 0;
};

// The trainer of `settings.rule` from the nine start values (by Parameter) on the rows of the
// twelve cells whose three cells read strictly as numbers, in table order; nullptr for
// Rule::Window, which trains by runs of the Train command (RunStart).
std::unique_ptr<EpochTrainer> MakeEpochTrainer(const RuleSettings& settings,
                                               const std::array<std::string, 12>& cells,
                                               const std::array<double, kParameterCount>& start);

}  // namespace quillmere
