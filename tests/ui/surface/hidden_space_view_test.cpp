// The rows' labels in the hidden plane: named as the training table names the rows, wholly inside
// the plane's square, clear of each other, of the points and of the output's line where there is
// room, and never cut at the square's edge where there is none.
#include "ui/surface/hidden_space_view.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <QStringList>

#include "commands/presets.h"
#include "ui/surface/surface_texts.h"

namespace quillmere {
namespace {

// The parameters in the order of Parameter: HN(1) w1 w2, HN(2) w1 w2, ON w1 w2, then the biases.
// XOR solved: HN(1) is OR, HN(2) is AND, the output HN(1) and not HN(2); rows 1 and 2 fall on
// one spot.
constexpr SurfaceParameters kXorSolved{6, 6, 6, 6, 8, -8, -3, -9, -4};
// Saturated hidden nodes that put the rows at the plane's corners, and a line near one of them.
constexpr SurfaceParameters kCorners{40, -40, -40, 40, 3, 3, -20, -20, -5.5};

struct LabelCase {
  const char* name;
  SurfaceParameters parameters;
  QSize size;
  bool roomy;  // large enough for every caption
};

class HiddenPlaneLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(HiddenPlaneLabels, NameTheRowsInsideTheSquareAndHideNothing) {
  const LabelCase& c = GetParam();
  HiddenSpaceView view;
  view.resize(c.size);
  view.setState(c.parameters, ReadSurfaceRows(PresetCells(Preset::Xor)));
  const std::vector<HiddenSpaceView::RowLabel> labels = view.rowLabels();
  ASSERT_FALSE(labels.empty());
  const QRectF area = view.mapArea();
  QStringList rows;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& [text, rect] = labels[i];
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(area.contains(rect)) << "cut at the edge";
    if (c.roomy) {
      EXPECT_TRUE(text.startsWith(QStringLiteral("Train "))) << "named as the table names it";
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(rect.intersects(labels[j].rect));
    }
    rows << QString(text).remove(QStringLiteral("Train ")).split(QStringLiteral(", "));
  }
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"1", "2", "3", "4"})) << "every row, numbered from 1, once";
}

INSTANTIATE_TEST_SUITE_P(
    States, HiddenPlaneLabels,
    ::testing::Values(LabelCase{"XorSolved", kXorSolved, {420, 380}, true},
                      LabelCase{"Corners", kCorners, {420, 380}, true},
                      LabelCase{"XorSolvedSmall", kXorSolved, {156, 135}, false},
                      LabelCase{"CornersSmall", kCorners, {156, 135}, false}),
    [](const ::testing::TestParamInfo<LabelCase>& param) { return std::string(param.param.name); });

TEST(HiddenPlaneLabelsShared, RowsOnOneSpotShareOneLabel) {
  HiddenSpaceView view;
  view.resize(420, 380);
  view.setState(kXorSolved, ReadSurfaceRows(PresetCells(Preset::Xor)));
  QStringList texts;
  for (const auto& label : view.rowLabels()) texts << label.text;
  EXPECT_TRUE(texts.contains(QStringLiteral("Train 2, 3"))) << texts.join(" | ").toStdString();
}

}  // namespace
}  // namespace quillmere
