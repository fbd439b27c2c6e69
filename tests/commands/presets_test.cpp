/*
 * Checks the four presets and the random choice among them against a recording FakePanel. The
 * preset tests write a table and compare its exact texts, in both directions: from preset to cells
 * and from cells back to preset. The random tests read the last press the panel recorded, once for
 * how often each preset comes up and once for which draw leads to which preset.
 */
#include <gtest/gtest.h>

#include <map>

#include "commands/commands.h"
#include "fake_panel.h"

namespace quillmere {
namespace {

using fixtures::FakePanel;
using Table = std::array<std::string, 12>;

TEST(Presets, EachPresetRewritesAllTwelveCells) {
  // Each group of three texts is a row's two inputs and its target, so the second group of XOR,
  // "0", "1", "0.9", asks for a high output at inputs 0 and 1.
  const std::vector<std::pair<Preset, Table>> cases{
      {Preset::And, {"0", "0", "0.1", "0", "1", "0.1", "1", "0", "0.1", "1", "1", "0.9"}},
      {Preset::Or, {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.9"}},
      {Preset::Xor, {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"}},
      {Preset::Nxor, {"0", "0", "0.9", "0", "1", "0.1", "1", "0", "0.1", "1", "1", "0.9"}},
  };
  for (const auto& [preset, expected] : cases) {
    FakePanel panel;
    // Filling every cell beforehand makes a cell that the preset skipped show up in the
    // comparison.
    for (int i = 0; i < 12; ++i) panel.sheet.SetCell(i, "typed by the user");
    ApplyPreset(panel.sheet, preset);
    EXPECT_EQ(panel.sheet.Cells(), expected);
    ApplyPreset(panel.sheet, preset);  // twice: the same twelve texts
    EXPECT_EQ(panel.sheet.Cells(), expected);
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
    ApplyPreset(panel.sheet, preset);
    EXPECT_EQ(PresetOfTable(panel.sheet.Cells()), preset) << PresetName(preset);
    for (int cell = 0; cell < 12; ++cell) {
      SCOPED_TRACE(cell);
      // A fresh copy for each cell keeps the edits apart, so every check sees one changed text and
      // eleven original ones.
      fixtures::FakePanel edited = panel;
      edited.sheet.SetCell(cell, edited.sheet.Cell(cell) + " ");  // the same number, another text
      EXPECT_FALSE(PresetOfTable(edited.sheet.Cells()).has_value());
    }
  }
  EXPECT_EQ(PresetName(Preset::Nxor), "NXOR");
}

}  // namespace
}  // namespace quillmere
