#include "commands/restore_command.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "fake_panel.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;

// A report whose numbers differ from anything a session starts with.
ReportContents keptReport() {
  ReportContents report;
  const double values[] = {-0.0,     1e-300, -4.5, std::numeric_limits<double>::infinity(),
                           0.3,      -7,     2.5,  std::numeric_limits<double>::denorm_min(),
                           0.1 + 0.2};
  for (std::size_t i = 0; i < kParameterCount; ++i) report.parameters[i] = values[i];
  report.shown.cells = {"0", "0", " 0.1", "", "1", "0.9", "1", "\t0", "x", "1", "1", "été"};
  report.shown.rowErrors = {"9", "9", "9", "9"};
  report.shown.totalError = "9.0000";
  report.shown.learnRate = "9.000";
  report.learnRate = 1.2345678901234567;
  return report;
}

TEST(RestoreCommand, SetsTheKeptStateAndRedrawsWithoutARandomDraw) {
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet(), Preset::Xor);
  TrainCommand(session, panel.sheet(), panel);
  const Network trained = session.net;
  const FakePanel before = panel;
  panel.log.clear();
  RandomSource untouched = session.random;

  const ReportContents report = keptReport();
  RestoreCommand(session, panel.sheet(), panel, report);

  for (const ParameterInfo& p : kParameters) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ValueOf(session.net, p.id)),
              std::bit_cast<std::uint64_t>(report.parameters[Index(p.id)]))
        << p.name;
  }
  EXPECT_EQ(session.LearnRate, report.learnRate);
  for (const NodeRecord* node : {&session.net.hidden[0], &session.net.hidden[1], &session.net.ON}) {
    EXPECT_EQ(node->Delta, 0.0);
  }
  EXPECT_EQ(session.net.ON.Output, trained.ON.Output);  // outputs stay, as after Reset Weights
  EXPECT_EQ(panel.sheet().Cells(), report.shown.cells);
  EXPECT_EQ(panel.log, (std::vector<std::string>{"ShowWeights", "DrawNetwork", "Restored"}));
  // The texts the report only shows stay as the window had them.
  EXPECT_EQ(panel.sheet().RowErrors(), before.sheet().RowErrors());
  EXPECT_EQ(panel.sheet().TotalError(), before.sheet().TotalError());
  EXPECT_EQ(panel.sheet().LearnRate(), before.sheet().LearnRate());
  EXPECT_EQ(panel.sheet().Ranking(), before.sheet().Ranking());
  // No draw was taken: the source gives what it would have given.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(session.random.Next(), untouched.Next());
}

TEST(RestoreCommand, DuringARunsYieldTheRunGoesOnWithTheRestoredNetwork) {
  Session session;
  FakePanel panel;
  ApplyPreset(panel.sheet(), Preset::And);
  ReportContents restored = keptReport();
  restored.parameters = {0.5, -0.5, 0.25, -0.25, 1, -1, 0.125, -0.125, 0};
  restored.shown.cells = {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"};
  panel.onYield = [&] {
    RestoreCommand(session, panel.sheet(), panel, restored);
    return true;
  };
  TrainCommand(session, panel.sheet(), panel);

  // The run's second Test and its drawing measured the restored network, and its end replaced
  // the restored rate as it replaces the rate of a Reset Weights in the yield.
  Session expected;
  FakePanel reference;
  for (const ParameterInfo& p : kParameters) {
    ValueOf(expected.net, p.id) = restored.parameters[Index(p.id)];
  }
  for (int i = 0; i < 12; ++i) reference.sheet().SetCell(i, restored.shown.cells[std::size_t(i)]);
  TestCommand(expected, reference.sheet());
  EXPECT_EQ(panel.sheet().RowErrors(), reference.sheet().RowErrors());
  EXPECT_EQ(panel.sheet().TotalError(), reference.sheet().TotalError());
  EXPECT_EQ(session.LearnRate, ReadShownNumber(reference.sheet().TotalError()) + 0.3);
}

}  // namespace
}  // namespace quillmere
