#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "commands/commands.h"
#include "commands/learnt.h"
#include "fake_panel.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;
using Table = std::array<std::string, 12>;

TEST(Presets, EachPresetRewritesAllTwelveCells) {
  const std::vector<std::pair<Preset, Table>> cases{
      {Preset::And, {"0", "0", "0.1", "0", "1", "0.1", "1", "0", "0.1", "1", "1", "0.9"}},
      {Preset::Or, {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.9"}},
      {Preset::Xor, {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"}},
      {Preset::Nxor, {"0", "0", "0.9", "0", "1", "0.1", "1", "0", "0.1", "1", "1", "0.9"}},
  };
  for (const auto& [preset, expected] : cases) {
    FakePanel panel;
    for (int i = 0; i < 12; ++i) panel.sheet().SetCell(i, "typed by the user");
    ApplyPreset(panel.sheet(), preset);
    EXPECT_EQ(panel.sheet().Cells(), expected);
    ApplyPreset(panel.sheet(), preset);  // twice: the same twelve texts
    EXPECT_EQ(panel.sheet().Cells(), expected);
    EXPECT_TRUE(panel.log.empty());  // no test, no training, no drawing
  }
}

TEST(RandomTrain, ChoosesEveryPresetAboutEquallyOftenAndTouchesNoWeight) {
  Session session;
  session.net.ON.Weight(1) = 0.3;
  session.LearnRate = 2.5;
  FakePanel panel;
  std::map<Preset, int> chosen;
  constexpr int kDraws = 8000;
  for (int i = 0; i < kDraws; ++i) {
    RandomTrain(session, panel);
    ++chosen[panel.presses.back()];
  }
  ASSERT_EQ(chosen.size(), 4u);
  for (const auto& [preset, count] : chosen) {
    // Each preset is expected 2000 times out of 8000, give or take 200.
    EXPECT_NEAR(count, kDraws / 4, kDraws / 4 / 10) << static_cast<int>(preset);
  }
  EXPECT_EQ(session.net.ON.Weight(1), 0.3);
  EXPECT_EQ(session.LearnRate, 2.5);
}

TEST(RandomTrain, NumbersThePresetsAndXorNxorOrInTheirQuarters) {
  // Draws in [0, .25) choose AND, [.25, .5) XOR, [.5, .75) NXOR, [.75, 1) OR.
  Session session;
  // The copy starts from the same state and so yields the same draws, as long as RandomTrain takes
  // exactly one number per call; a second draw would put the two out of step.
  RandomSource mirror = session.random;
  FakePanel panel;
  for (int i = 0; i < 200; ++i) {
    const float r = mirror.Next();
    RandomTrain(session, panel);
    const Preset expected = r < 0.25f   ? Preset::And
                            : r < 0.5f  ? Preset::Xor
                            : r < 0.75f ? Preset::Nxor
                                        : Preset::Or;
    ASSERT_EQ(panel.presses.back(), expected) << r;
  }
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

TEST(Presets, ATableIsNamedByThePresetWhoseTextsItHoldsExactly) {
  for (Preset preset : {Preset::And, Preset::Or, Preset::Xor, Preset::Nxor}) {
    fixtures::FakePanel panel;
    ApplyPreset(panel.sheet(), preset);
    EXPECT_EQ(PresetOfTable(panel.sheet().Cells()), preset) << PresetName(preset);
    for (int cell = 0; cell < 12; ++cell) {
      SCOPED_TRACE(cell);
      fixtures::FakePanel edited = panel;
      edited.sheet().SetCell(cell,
                             edited.sheet().Cell(cell) + " ");  // the same number, another text
      EXPECT_FALSE(PresetOfTable(edited.sheet().Cells()).has_value());
    }
  }
  EXPECT_EQ(PresetName(Preset::Nxor), "NXOR");
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// The registry is the one list of the presets: every other list is read from it, so what it
// holds must name each preset once, by a name the lookups find again.
TEST(PresetRegistry, NamesEveryPresetOnceAndFindsItAgainByName) {
  std::set<Preset> ids;
  std::set<std::string_view> names;
  std::set<std::string_view> buttons;
  for (const PresetInfo& p : kPresets) {
    ids.insert(p.id);
    names.insert(p.name);
    buttons.insert(p.button);
    EXPECT_EQ(&PresetOf(p.id), &p) << p.name;
    EXPECT_EQ(PresetNamed(p.name), p.id) << p.name;
    EXPECT_EQ(PresetName(p.id), p.name);
  }
  EXPECT_EQ(ids.size(), kPresets.size());
  EXPECT_EQ(names.size(), kPresets.size());
  EXPECT_EQ(buttons.size(), kPresets.size());
  EXPECT_EQ(PresetNamed("xor"), std::nullopt);  // names are matched exactly
  EXPECT_EQ(PresetNames("|"), "AND|OR|XOR|NXOR");
}

TEST(PresetRegistry, TrueRowsAreTheRowsOfTargetPointNine) {
  EXPECT_EQ(PresetTrueRows(PresetOf(Preset::Xor)), (std::array{false, true, true, false}));
  EXPECT_EQ(PresetTrueRows(PresetOf(Preset::And)), (std::array{false, false, false, true}));
  EXPECT_EQ(PresetTrueRows(PresetOf(Preset::Nxor)), (std::array{true, false, false, true}));
}

TEST(PresetRegistry, AProblemIsNamedByItsPresetOrAsTheUsersOwn) {
  fixtures::FakePanel panel;
  ApplyPreset(panel.sheet(), Preset::Nxor);
  EXPECT_EQ(ProblemName(panel.sheet().Cells()), "NXOR");
  panel.sheet().SetCell(2, "0.91");
  EXPECT_EQ(ProblemName(panel.sheet().Cells()), "your own table");
}

// The limit is written twice, as the number the rule compares with and as the text that explains
// it: they must say the same.
TEST(Learnt, TheLimitsTextReadsBackAsTheLimitAndTheLimitIsStrict) {
  EXPECT_EQ(ReadShownNumber(kLearntLimitText), kLearntLimit);
  EXPECT_TRUE(IsLearnt(0.0999));
  EXPECT_FALSE(IsLearnt(kLearntLimit));
  EXPECT_FALSE(IsLearnt(std::nan("")));
  Sheet sheet;
  sheet.SetTotalError(".0999");
  EXPECT_TRUE(IsLearnt(sheet));
  sheet.SetTotalError(".1");
  EXPECT_FALSE(IsLearnt(sheet));
  // Before the first run the label shows its own name: nothing is measured, nothing learnt.
  sheet.SetTotalError(std::string(Sheet::kTotalErrorBefore));
  EXPECT_FALSE(IsLearnt(sheet));
  EXPECT_FALSE(IsLearnt(Sheet()));
}

}  // namespace
}  // namespace quillmere
