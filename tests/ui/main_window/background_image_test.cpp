#include "ui/main_window/background_image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>

namespace quillmere {
namespace {

bool isGridGrey(QRgb c) {
  return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) >= 192 && qRed(c) <= 210;
}

bool isNavy(QRgb c) {
  return std::abs(qRed(c) - 30) <= 12 && std::abs(qGreen(c) - 8) <= 12 &&
         std::abs(qBlue(c) - 116) <= 12;
}

// The pixel under the logical point (x, y), whatever the image's ratio.
QRgb at(const QImage& image, int x, int y) {
  const qreal r = image.devicePixelRatio();
  return image.pixel(int(std::floor((x + 0.5) * r)), int(std::floor((y + 0.5) * r)));
}

class BackgroundImageTest : public ::testing::TestWithParam<qreal> {};

TEST_P(BackgroundImageTest, HasTheWindowsSizeAndTheRequestedRatio) {
  const qreal ratio = GetParam();
  const QImage image = DrawBackgroundImage(ratio);
  EXPECT_EQ(image.size(), QSize(std::lround(694 * ratio), std::lround(492 * ratio)));
  EXPECT_EQ(image.devicePixelRatio(), ratio);
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(694, 492));
}

TEST_P(BackgroundImageTest, GreyGridEvery24PixelsOnWhiteFrom5) {
  const QImage image = DrawBackgroundImage(GetParam());
  // The upper left corner above the loose strokes is plain paper.
  for (int x = 0; x < 90; ++x) {
    for (int y = 0; y < 60; ++y) {
      const bool onGrid = (x - 5) % 24 == 0 || (y - 5) % 24 == 0;
      const QRgb c = at(image, x, y);
      if (onGrid) {
        ASSERT_TRUE(isGridGrey(c)) << x << "," << y << " is " << QColor(c).name().toStdString();
      } else {
        ASSERT_EQ(c, qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  }
  // Grid lines all the way to the far edges.
  EXPECT_TRUE(isGridGrey(at(image, 677, 20)));
  EXPECT_TRUE(isGridGrey(at(image, 20, 485)));
  EXPECT_EQ(at(image, 690, 488), qRgb(255, 255, 255));
}

TEST_P(BackgroundImageTest, GridRunsAcrossTheDrawing) {
  const QImage image = DrawBackgroundImage(GetParam());
  EXPECT_TRUE(isNavy(at(image, 300, 72)));       // the long horizontal stroke
  EXPECT_TRUE(isGridGrey(at(image, 293, 72)));   // crossed by the grid column x = 293
  EXPECT_TRUE(isGridGrey(at(image, 664, 365)));  // and the shadow by the grid row y = 365
}

TEST_P(BackgroundImageTest, NetworkSketchInTheLowerRight) {
  const QImage image = DrawBackgroundImage(GetParam());
  struct Probe {
    int x, y;
    const char* what;
  };
  const Probe strokes[] = {
      {420, 268, "input stroke to hidden 1"},
      {420, 432, "input stroke to hidden 2"},
      {360, 308, "crossing stroke downwards"},
      {470, 309, "crossing stroke upwards"},
      {580, 310, "hidden 1 to output"},
      {584, 391, "hidden 2 to output"},
      {200, 228, "a loose stroke"},
      {205, 150, "the vertical loose stroke"},
  };
  for (const Probe& p : strokes) EXPECT_TRUE(isNavy(at(image, p.x, p.y))) << p.what;

  const Probe balls[] = {{519, 270, "hidden 1"}, {528, 432, "hidden 2"}, {641, 350, "output"}};
  for (const Probe& p : balls) {
    for (int d : {-6, 0, 6}) {
      const QRgb c = at(image, p.x + d, p.y + d);
      EXPECT_GT(qBlue(c), qRed(c) + 60) << p.what << " offset " << d;
      EXPECT_GT(qBlue(c), qGreen(c) + 40) << p.what << " offset " << d;
      EXPECT_FALSE(isNavy(c)) << p.what << " is shaded, not a stroke";
    }
    EXPECT_NE(at(image, p.x - 5, p.y - 5), at(image, p.x + 6, p.y + 6)) << p.what;
  }

  const Probe shadow[] = {{664, 350, "right shadow"},
                          {664, 258, "right shadow, top"},
                          {400, 464, "bottom shadow"},
                          {292, 464, "bottom shadow, left end"}};
  for (const Probe& p : shadow) {
    const QRgb c = at(image, p.x, p.y);
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) < 190 && qRed(c) > 100)
        << p.what << " is " << QColor(c).name().toStdString();
  }
  EXPECT_EQ(at(image, 671, 350), qRgb(255, 255, 255));  // beside the shadow
  EXPECT_EQ(at(image, 400, 471), qRgb(255, 255, 255));
  EXPECT_EQ(at(image, 450, 390), qRgb(255, 255, 255));  // inside the network's outline
}

INSTANTIATE_TEST_SUITE_P(Ratios, BackgroundImageTest, ::testing::Values(1.0, 1.5, 2.0));

TEST(BackgroundImage, TwiceTheRatioIsTwiceThePixelsAndOneDevicePixelGridStaysTwoWide) {
  const QImage image = DrawBackgroundImage(2.0);
  ASSERT_EQ(image.size(), QSize(1388, 984));
  EXPECT_EQ(image.devicePixelRatio(), 2.0);
  // The grid column x = 29 covers device columns 58 and 59, with paper on either side.
  EXPECT_TRUE(isGridGrey(image.pixel(58, 40)));
  EXPECT_TRUE(isGridGrey(image.pixel(59, 40)));
  EXPECT_EQ(image.pixel(57, 40), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(60, 40), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quillmere
