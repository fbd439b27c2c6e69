#include "lab/start.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "commands/ranking.h"
#include "commands/session.h"
#include "commands/training_row.h"
#include "lab/rule_values.h"
#include "model/random_source.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// Each step can be undone (xor-shifts, odd multipliers), so different inputs give different
// outputs: under one seed, no two indices share a start seed.
std::uint64_t Mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::array<double, kParameterCount> ParametersOf(const Network& net) {
  std::array<double, kParameterCount> values{};
  for (const ParameterInfo& p : kParameters) values[Index(p.id)] = ValueOf(net, p.id);
  return values;
}

// One start under training, a run or an epoch at a time.
class Training {
 public:
  virtual ~Training() = default;
  // Trains one unit; the row updates it made.
  virtual long long train() = 0;
  // The largest error after it, read back as the next run reads it.
  virtual double shownError() const = 0;
  // The texts the window would show now: the row errors and the largest.
  virtual void showTexts(ShownTexts& shown) const = 0;
  virtual Network net() const = 0;
  virtual double learnRate() const { return 0; }
};

// The window's rule: the Train command on a session and a sheet of plain strings.
class WindowTraining final : public Training {
 public:
  WindowTraining(const StartPlan& plan, const std::array<double, kParameterCount>& start)
      : m_panel(plan.cells) {
    m_session.net = NetworkOf(start);
    for (int row = 0; row < 4; ++row) {
      m_complete[std::size_t(row)] = ReadTrainingRow(plan.cells, row).complete();
    }
    m_allComplete = std::all_of(m_complete.begin(), m_complete.end(), [](bool c) { return c; });
  }

  long long train() override {
    TrainCommand(m_session, m_panel.sheet(), m_panel);
    if (m_allComplete) return kStepsPerRun;
    // The worst row trained 32 steps and the second worst 24, each if its cells are numbers.
    long long steps = 0;
    for (int rank = 4; rank >= 3; --rank) {
      const int row = RowOfRankingEntry(m_panel.sheet().RankingEntry(rank - 1));
      if (row >= 0 && m_complete[std::size_t(row)]) steps += 8 * rank;
    }
    return steps;
  }
  double shownError() const override { return ReadShownNumber(m_panel.sheet().TotalError()); }
  void showTexts(ShownTexts& shown) const override {
    shown.rowErrors = m_panel.rowErrors();
    shown.totalError = m_panel.sheet().TotalError();
    shown.learnRate = m_panel.learnRateText();
  }
  Network net() const override { return m_session.net; }
  double learnRate() const override { return m_session.LearnRate; }

 private:
  Session m_session;
  PlainPanel m_panel;
  std::array<bool, 4> m_complete{};
  bool m_allComplete = true;
};

// Any other rule: its trainer, epoch after epoch, judged as the Test command measures.
class EpochTraining final : public Training {
 public:
  EpochTraining(const StartPlan& plan, const std::array<double, kParameterCount>& start)
      : m_trainer(MakeEpochTrainer(plan.rule, plan.cells, start)),
        m_targets(TestTargets(plan.cells)),
        m_net(NetworkOf(start)) {
    measure();
  }

  long long train() override {
    const long long steps = m_trainer->TrainEpoch();
    m_net = m_trainer->Net();
    measure();
    return steps;
  }
  double shownError() const override { return ShownError(m_errors.largest); }
  void showTexts(ShownTexts& shown) const override {
    for (std::size_t row = 0; row < 4; ++row)
      shown.rowErrors[row] = FormatError(m_errors.rows[row]);
    shown.totalError = FormatError(m_errors.largest);
  }
  Network net() const override { return m_net; }

 private:
  void measure() {
    Network measured = m_net;
    m_errors = MeasureRows(measured, m_targets);
  }

  std::unique_ptr<EpochTrainer> m_trainer;
  std::array<double, 4> m_targets;
  Network m_net;
  RowErrors m_errors;
};

std::unique_ptr<Training> MakeTraining(const StartPlan& plan,
                                       const std::array<double, kParameterCount>& start) {
  if (plan.rule.rule == Rule::Window) return std::make_unique<WindowTraining>(plan, start);
  return std::make_unique<EpochTraining>(plan, start);
}

// The inputs of each training row whose two input cells read as numbers.
std::array<std::optional<std::array<double, 2>>, 4> RowInputs(const StartPlan& plan) {
  std::array<std::optional<std::array<double, 2>>, 4> inputs;
  for (int row = 0; row < 4; ++row) {
    const auto input1 = ReadStrictNumber(plan.cells[static_cast<std::size_t>(3 * row)]);
    const auto input2 = ReadStrictNumber(plan.cells[static_cast<std::size_t>(3 * row + 1)]);
    if (input1 && input2) inputs[static_cast<std::size_t>(row)] = {*input1, *input2};
  }
  return inputs;
}

}  // namespace

long long UnitCap(const StartPlan& plan) {
  const long long runs = std::clamp(plan.maxRuns, 1LL, kMostRuns);
  return plan.rule.rule == Rule::Window ? runs : runs * kEpochsPerRun;
}

std::uint64_t StartSeed(std::uint64_t seed, std::uint64_t index) {
  return Mix(Mix(seed) + index);
}

std::array<double, kParameterCount> DrawStart(const StartPlan& plan, std::uint64_t index) {
  RandomSource random(StartSeed(plan.seed, index));
  const double half = 0.5 * static_cast<double>(plan.range);
  std::array<double, kParameterCount> values{};
  // The order of the draws decides which parameter gets which number, so another order changes
  // every start. With range 4, a draw of 0.25 gives 1 - 2 = -1.
  for (Parameter p : kRandomDrawOrder) values[Index(p)] = RandomWeight(random, plan.range) - half;
  return values;
}

double ShownError(float largest) {
  if (!std::isfinite(largest)) return ReadShownNumber(FormatError(largest));
  // A single's 24 bits times 10^4 (14 bits) is exact in a double, so this rounds the exact value
  // to four decimals, a tie to even, as the text does; the text reads back as the nearest double
  // to that decimal, which the division gives.
  return std::nearbyint(static_cast<double>(largest) * 1e4) / 1e4;
}

std::optional<StartResult> RunStart(const StartPlan& plan, std::uint64_t index,
                                    const std::atomic<bool>* stop, const StartFollower* follow) {
  StartResult result;
  StartOutcome& outcome = result.outcome;
  outcome.index = index;
  result.start = DrawStart(plan, index);
  const std::unique_ptr<Training> training = MakeTraining(plan, result.start);

  CapState cap;
  cap.rowInputs = RowInputs(plan);
  const long long units = UnitCap(plan);
  const long long tenthFrom = units - std::max(1LL, units / 10);

  double error = 0;
  for (long long unit = 1; unit <= units; ++unit) {
    if (stop && stop->load(std::memory_order_relaxed)) return std::nullopt;
    outcome.steps += training->train();
    error = training->shownError();
    outcome.units = unit;
    if (follow) (*follow)(outcome.steps, error);
    // Learnt after the first run (or epoch) whose largest error, read back from its text as the
    // next run reads it, is below the limit continuous training moves on by.
    if (IsLearnt(error)) {
      outcome.learnt = true;
      break;
    }
    if (unit == tenthFrom || (tenthFrom == 0 && unit == 1)) {
      cap.tenthBefore = cap.lowest = cap.highest = error;
    } else if (unit > tenthFrom) {
      cap.lowest = std::min(cap.lowest, error);
      cap.highest = std::max(cap.highest, error);
      // A NaN compares false both ways: keep it in sight of the rules.
      if (error != error) cap.lowest = cap.highest = error;
    }
  }

  const Network net = training->net();
  if (!outcome.learnt) {
    cap.net = net;
    cap.last = error;
    outcome.failure = ClassifyFailure(cap);
  }
  result.final = ParametersOf(net);
  result.shown.cells = plan.cells;
  training->showTexts(result.shown);
  outcome.errorText = result.shown.totalError;
  result.learnRate = training->learnRate();
  return result;
}

ReportContents StartContents(const StartPlan& plan, std::uint64_t index) {
  ReportContents contents;
  contents.parameters = DrawStart(plan, index);
  contents.shown.cells = plan.cells;
  contents.shown.totalError = kTotalErrorBeforeFirstRun;
  contents.shown.learnRate = kLearnRateBeforeFirstRun;
  contents.learnRate = 0;  // the first run trains at rate 4
  return contents;
}

std::string StartName(const std::string& table, const StartPlan& plan, std::uint64_t index) {
  std::string name =
      table + " start " + std::to_string(index) + " of seed " + std::to_string(plan.seed);
  if (plan.range != 1.0f) {
    char range[32];
    std::snprintf(range, sizeof range, "%g", static_cast<double>(plan.range));
    name += ", range " + std::string(range);
  }
  return name + ", from the lab";
}

std::string StartReport(const std::string& table, const StartPlan& plan,
                        const StartOutcome& outcome) {
  const RuleInfo& rule = Info(plan.rule.rule);
  char range[32];
  std::snprintf(range, sizeof range, "%g", static_cast<double>(plan.range));
  std::string notes = "# " + StartName(table, plan, outcome.index) + "\n";
  notes += "# range " + std::string(range) + ", cap " + std::to_string(UnitCap(plan)) + " " +
           std::string(rule.unit) + ", rule " + std::string(rule.name) + "\n";
  notes += outcome.learnt
               ? "# learnt after "
               : "# not learnt (" + std::string(FailureClassName(outcome.failure)) + ") after ";
  notes += std::to_string(outcome.units) + " " + std::string(rule.unit) + ", " +
           std::to_string(outcome.steps) + " row updates; largest error " + outcome.errorText +
           "\n";
  return notes + NetworkReport(StartContents(plan, outcome.index));
}

}  // namespace quillmere
