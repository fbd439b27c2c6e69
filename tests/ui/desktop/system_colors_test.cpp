#include "ui/desktop/system_colors.h"

#include <gtest/gtest.h>

#include <QPalette>

namespace quillmere {
namespace {

// A palette whose roles all differ, so that a wrong role shows up as a wrong colour.
QPalette distinctPalette() {
  QPalette palette;
  int shade = 10;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    palette.setColor(QPalette::ColorRole(role), QColor(shade, 255 - shade, 77));
    shade += 9;
  }
  palette.setColor(QPalette::Active, QPalette::Base, QColor(250, 240, 230));
  palette.setColor(QPalette::Active, QPalette::Text, QColor(12, 34, 56));
  palette.setColor(QPalette::Inactive, QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Inactive, QPalette::Text, QColor(4, 5, 6));
  return palette;
}

struct SystemColorCase {
  int number;
  QColor expected;
};

TEST(SystemColor, MapsEachNumberToItsPaletteRoleOrClassicGrey) {
  const QPalette palette = distinctPalette();
  const SystemColorCase cases[] = {
      {5, QColor(250, 240, 230)},   // window background: Base
      {8, QColor(12, 34, 56)},      // window text: Text
      {11, QColor(212, 208, 200)},  // inactive border
      {12, QColor(128, 128, 128)},  // application workspace
      {0, QColor(0, 0, 0)},         // anything else: black
      {-1, QColor(0, 0, 0)},       {9999, QColor(0, 0, 0)},
  };
  for (const SystemColorCase& c : cases) {
    EXPECT_EQ(SystemColor(c.number, palette), c.expected) << "system colour " << c.number;
  }
}

TEST(ToQColor, KeepsRgbTriplesAndResolvesSystemColours) {
  const QPalette palette = distinctPalette();
  EXPECT_EQ(ToQColor(Color::Rgb(64, 64, 64), palette), QColor(64, 64, 64));
  EXPECT_EQ(ToQColor(Color::Rgb(255, 0, 128), palette), QColor(255, 0, 128));
  EXPECT_EQ(ToQColor(Color::System(5), palette), QColor(250, 240, 230));
  EXPECT_EQ(ToQColor(Color::System(8), palette), QColor(12, 34, 56));
  EXPECT_EQ(ToQColor(Color::System(11), palette), QColor(212, 208, 200));
  EXPECT_EQ(ToQColor(Color::System(12), palette), QColor(128, 128, 128));
}

}  // namespace
}  // namespace quillmere
