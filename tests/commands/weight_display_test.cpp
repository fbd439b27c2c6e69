/*
 * Checks two conversions behind the display: a weight to a whole bar position from -50 to 50 and
 * back, and row errors to ranking entries sorted as text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/commands.h"
#include "commands/ranking.h"

namespace quillmere {
namespace {

TEST(WeightPosition, RoundsTheTenfoldHalfToEvenAndRefusesWhatTheBarCannotShow) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Rounding comes before the range check: 5.04 becomes 50.4, then 50, and fits, while 5.1 becomes
  // 51 and is refused. Ties go to the even number, so 2.5 gives 2 but 7.5 gives 8.
  const std::vector<std::pair<double, std::optional<int>>> cases{
      {0.25, 2},  {0.75, 8},   {-0.25, -2},        {1.25, 12},  {0.1234, 1},
      {0.0, 0},   {-0.04, 0},  {5.0, 50},          {-5.0, -50}, {5.04, 50},
      {5.16, {}}, {7.0, {}},   {-5.2, {}},         {5.1, {}},   {1e300, {}},
      {kInf, {}}, {-kInf, {}}, {std::nan(""), {}}, {0.35, 4},   {-0.35, -4},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(WeightPosition(value), expected) << value;
  }
}

TEST(WeightPosition, EveryPositionRoundTripsThroughItsNumber) {
  for (int p = -50; p <= 50; ++p) EXPECT_EQ(WeightPosition(WeightFromPosition(p)), p);
  EXPECT_EQ(WeightFromPosition(50), 5.0);
  EXPECT_EQ(WeightFromPosition(-3), -0.3);
}

TEST(Ranking, SortsByCharacterCode) {
  // A space before a full stop, a full stop before the digits; text order, not value order.
  EXPECT_TRUE(RankingBefore(".8000 0", ".8000 1"));
  EXPECT_TRUE(RankingBefore(".9999 3", "1.0000 0"));
  EXPECT_TRUE(RankingBefore("12.0000 1", "9.0000 0"));
  EXPECT_TRUE(RankingBefore("1 ", "1."));
  EXPECT_TRUE(RankingBefore("NaN 0", "a"));
  // Where char is signed, 0xC3 is negative, so bytes must be compared as unsigned.
  EXPECT_FALSE(RankingBefore("\xC3\xA9", "z"));  // bytes above 127 sort after ASCII
  std::vector<std::string> list;
  for (const char* entry : {"9.0000 0", "12.0000 1", ".0000 2", ".0000 3"}) {
    // Inserting at the returned index keeps the list sorted: "12.0000 1" goes in at 0, ahead of
    // "9.0000 0".
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(RankingInsertIndex(list, entry)), entry);
  }
  EXPECT_EQ(list, (std::vector<std::string>{".0000 2", ".0000 3", "12.0000 1", "9.0000 0"}));
  EXPECT_EQ(RankingEntryText(".1234", 2), ".1234 2");
}

}  // namespace
}  // namespace quillmere
