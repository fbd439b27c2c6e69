// The lab window's rules: the rule chosen trains Run and Compare with the rate and momentum of
// its fields, which are open only for the rules that use them and hold what quillmere-lab takes;
// Compare rules trains the table by every rule with the same starts and draws them in row
// updates, one axis for all, beside their summaries.
#include "commands/commands.h"
#include "lab/lab_options.h"
#include "lab/start.h"
#include "lab_window_fixture.h"
#include "ui/lab/histogram_view.h"

namespace quillmere {
namespace {

using LabRulesFixture = LabWindowFixture;

struct RuleCase {
  std::string_view rule;
  double eta;
  double momentum;
};

TEST_F(LabRulesFixture, TheChosenRuleTrainsTheRunWithItsRateAndMomentum) {
  const std::array<RuleCase, 4> cases{{
      {"online", 0.9, 0.3},
      {"fann-quickprop", 1.5, 0},
      {"fann-rprop", 0.7, 0},
      {"window", 0.7, 0},
  }};
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.rule));
    setRule(c.rule);
    const RuleInfo& info =
        Info(kRules[std::size_t(labControl<QComboBox>("rule")->currentIndex())].rule);
    ASSERT_EQ(info.name, c.rule);
    auto* eta = labControl<QDoubleSpinBox>("eta");
    auto* momentum = labControl<QDoubleSpinBox>("momentum");
    EXPECT_EQ(eta->isEnabled(), info.usesEta);
    EXPECT_EQ(momentum->isEnabled(), info.usesMomentum);
    EXPECT_EQ(
        labControl<QComboBox>("rule")->toolTip().toLower().toStdString(),
        QString::fromUtf8(info.words.data(), qsizetype(info.words.size())).toLower().toStdString());
    eta->setValue(c.eta);
    momentum->setValue(c.momentum);
    setPlan(16, 150, 3);
    runToTheEnd("run");

    ASSERT_EQ(lab->plans().size(), 1u);
    const LabPlan& plan = lab->plans()[0];
    EXPECT_EQ(plan.start.rule.rule, info.rule);
    EXPECT_EQ(plan.start.rule.eta, c.eta);
    EXPECT_EQ(plan.start.rule.momentum, c.momentum);
    const LabResults expected = RunLab(plan);
    EXPECT_EQ(Kept(plan, lab->results()[0]), Kept(plan, expected));
    EXPECT_EQ(summaryText().toStdString(),
              QString::fromStdString(
                  SummaryText(SummaryTitle("XOR", plan), Summarize(expected, info.unit)))
                  .trimmed()
                  .toStdString());
    const auto* histogram = labControl<HistogramView>("histogram");
    ASSERT_EQ(histogram->panels().size(), 1u);
    EXPECT_EQ(histogram->panels()[0].histogram.axis, std::string(info.unit) + " to learn");
    EXPECT_GE(histogram->panels()[0].histogram.bars.back().high, UnitCap(plan.start));
  }
  // Compare trains the four presets by the rule chosen last.
  setRule("batch");
  runToTheEnd("compare");
  ASSERT_EQ(lab->plans().size(), 4u);
  for (const LabPlan& plan : lab->plans()) EXPECT_EQ(plan.start.rule.rule, Rule::Batch);
}

TEST_F(LabRulesFixture, TheRateAndMomentumFieldsHoldWhatQuillmereLabTakes) {
  auto* eta = labControl<QDoubleSpinBox>("eta");
  auto* momentum = labControl<QDoubleSpinBox>("momentum");
  const LabOptions defaults = *ParseLabOptions({}).options;
  EXPECT_EQ(eta->value(), defaults.eta);
  EXPECT_EQ(momentum->value(), defaults.momentum);
  // The ends of each field are values the program takes; a step beyond them it refuses.
  const auto takes = [](const char* option, double value) {
    return ParseLabOptions({option, QString::number(value, 'g', 17).toStdString()})
        .options.has_value();
  };
  EXPECT_TRUE(takes("--eta", eta->minimum()));
  EXPECT_TRUE(takes("--eta", eta->maximum()));
  EXPECT_FALSE(takes("--eta", eta->minimum() - eta->minimum()));
  EXPECT_FALSE(takes("--eta", eta->maximum() + eta->singleStep()));
  EXPECT_TRUE(takes("--momentum", momentum->minimum()));
  EXPECT_TRUE(takes("--momentum", momentum->maximum()));
  EXPECT_FALSE(takes("--momentum", momentum->maximum() + momentum->singleStep()));
  EXPECT_FALSE(takes("--momentum", momentum->minimum() - momentum->singleStep()));
  // Every rule is offered by its name, with its words.
  auto* rule = labControl<QComboBox>("rule");
  ASSERT_EQ(rule->count(), int(kRules.size()));
  for (std::size_t r = 0; r < kRules.size(); ++r) {
    EXPECT_EQ(rule->itemText(int(r)).toStdString(), kRules[r].name);
    EXPECT_FALSE(rule->itemData(int(r), Qt::ToolTipRole).toString().isEmpty());
  }
}

TEST_F(LabRulesFixture, CompareRulesDrawsEveryRuleInRowUpdatesOnOneAxisBesideItsSummary) {
  setRule("fann-incremental");
  labControl<QDoubleSpinBox>("eta")->setValue(1.2);
  labControl<QDoubleSpinBox>("momentum")->setValue(0.2);
  labControl<QSpinBox>("seed")->setValue(9);
  setPlan(12, 120, 4);  // NXOR
  runToTheEnd("compareRules");

  ASSERT_EQ(lab->plans().size(), kRules.size());
  ASSERT_EQ(lab->results().size(), kRules.size());
  const auto* histogram = labControl<HistogramView>("histogram");
  ASSERT_EQ(histogram->panels().size(), kRules.size());
  EXPECT_EQ(histogram->columns(), 4u);
  std::string summaries;
  for (std::size_t r = 0; r < kRules.size(); ++r) {
    SCOPED_TRACE(std::string(kRules[r].name));
    const LabPlan& plan = lab->plans()[r];
    EXPECT_EQ(plan.start.rule.rule, kRules[r].rule);
    EXPECT_EQ(plan.start.rule.eta, 1.2);
    EXPECT_EQ(plan.start.rule.momentum, 0.2);
    EXPECT_EQ(plan.start.cells, PresetCells(Preset::Nxor));
    EXPECT_EQ(plan.start.seed, 9u);
    EXPECT_EQ(plan.start.maxRuns, 120);
    EXPECT_EQ(plan.starts, 12u);
    const LabResults expected = RunLab(plan);
    EXPECT_EQ(Kept(plan, lab->results()[r]), Kept(plan, expected));
    summaries += SummaryText(SummaryTitle("NXOR", plan), Summarize(expected, kRules[r].unit));

    // In row updates, up to the same work for every rule.
    const HistogramPanel& panel = histogram->panels()[r];
    EXPECT_EQ(panel.title, "NXOR, " + std::string(kRules[r].name));
    const Histogram steps = MakeHistogram(expected.tally.learntSteps, expected.tally.unlearnt,
                                          120 * kStepsPerRun, "steps to learn");
    EXPECT_EQ(panel.histogram.axis, "steps to learn");
    ASSERT_EQ(panel.histogram.bars.size(), steps.bars.size());
    for (std::size_t b = 0; b < steps.bars.size(); ++b) {
      EXPECT_EQ(panel.histogram.bars[b].low, steps.bars[b].low);
      EXPECT_EQ(panel.histogram.bars[b].count, steps.bars[b].count);
    }
    EXPECT_EQ(panel.histogram.unlearnt, expected.tally.unlearnt);
  }
  EXPECT_EQ(summaryText().toStdString(), QString::fromStdString(summaries).trimmed().toStdString());
  // The cap's tooltip says what the other rules get for it.
  EXPECT_TRUE(labControl<QSpinBox>("cap")->toolTip().contains(QStringLiteral("14 epochs")));
}

}  // namespace
}  // namespace quillmere
