#include "drawing/surface_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <tuple>

#include "fixtures/network_fixtures.h"

namespace quillmere {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sigmoid written out again, independently of the model.
double sigmoid(double v) {
  return 1.0 / (1.0 + std::exp(-v));
}

// A pixel centre found another way: the midpoint of the pixel's two edges.
double edgeMidpoint(double low, double high, int index, int count) {
  const double a = low + (high - low) * index / count;
  const double b = low + (high - low) * (index + 1) / count;
  return (a + b) / 2;
}

SurfaceParameters randomParameters(std::mt19937_64& random) {
  std::uniform_real_distribution<double> weight(-9.0, 9.0);
  std::bernoulli_distribution zero(0.1);
  SurfaceParameters p{};
  for (double& v : p) v = zero(random) ? 0.0 : weight(random);
  return p;
}

TEST(SurfaceMap, CopiesTheNineNumbersByTheirOneList) {
  const fixtures::Weights v{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const Network net = fixtures::makeNetwork(v);
  EXPECT_EQ(CopyParameters(net), v);
  const NodeWeights h2 = WeightsOf(v, NodeId::Hidden2);
  EXPECT_EQ(h2.bias, 8);
  EXPECT_EQ(h2.weight1, 3);
  EXPECT_EQ(h2.weight2, 4);
}

TEST(SurfaceMap, PixelCentresRunRightAndUpOverTheSquare) {
  EXPECT_DOUBLE_EQ(ColumnInput1(0, 4), -0.25);
  EXPECT_DOUBLE_EQ(ColumnInput1(3, 4), 1.25);
  EXPECT_DOUBLE_EQ(RowInput2(0, 4), 1.25);  // the top row is the largest input 2
  EXPECT_DOUBLE_EQ(RowInput2(3, 4), -0.25);
  EXPECT_DOUBLE_EQ(ColumnAt(0.5, 200), 100);
  EXPECT_DOUBLE_EQ(RowAt(1.0, 200), 50);
  EXPECT_DOUBLE_EQ(RowAt(-0.5, 200), 200);
}

// Every value of every map is the forward pass's own result at the pixel's centre (Evaluate on a
// network of the same numbers, bit for bit), and agrees with an independent sigmoid at an
// independently found centre.
TEST(SurfaceMap, EveryPixelIsTheForwardPassAtItsCentreForRandomNetworks) {
  std::mt19937_64 random(20261220);
  std::uniform_int_distribution<int> size(1, 48);
  SurfaceMap map;
  for (int trial = 0; trial < 200; ++trial) {
    const SurfaceParameters p = randomParameters(random);
    Network net = fixtures::makeNetwork(p);
    const int width = size(random);
    const int height = size(random);
    for (const NodeInfo& node : kNodes) {
      ComputeSurfaceMap(p, node.id, width, height, map);
      ASSERT_EQ(map.values.size(), std::size_t(width) * std::size_t(height));
      for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
          const double x1 = ColumnInput1(c, width);
          const double x2 = RowInput2(r, height);
          Evaluate(net, x1, x2);
          const double exact =
              OutputOf({net.HN(1).Output, net.HN(2).Output, net.ON.Output}, node.id);
          ASSERT_EQ(map.at(c, r), exact)
              << node.name << " trial " << trial << " at " << c << "," << r;
          const double y1 = edgeMidpoint(-0.5, 1.5, c, width);
          const double y2 = edgeMidpoint(1.5, -0.5, r, height);
          const NodeWeights h1 = WeightsOf(p, NodeId::Hidden1);
          const NodeWeights h2 = WeightsOf(p, NodeId::Hidden2);
          const NodeWeights on = WeightsOf(p, NodeId::Output);
          const double a1 = sigmoid(h1.bias + h1.weight1 * y1 + h1.weight2 * y2);
          const double a2 = sigmoid(h2.bias + h2.weight1 * y1 + h2.weight2 * y2);
          const double o = sigmoid(on.bias + on.weight1 * a1 + on.weight2 * a2);
          const double independent = node.id == NodeId::Hidden1   ? a1
                                     : node.id == NodeId::Hidden2 ? a2
                                                                  : o;
          ASSERT_NEAR(map.at(c, r), independent, 1e-12) << node.name << " trial " << trial;
        }
      }
    }
  }
}

TEST(SurfaceMap, SaturatesWithoutErrorForHugeAndNonFiniteNumbers) {
  SurfaceMap map;
  SurfaceParameters p{};
  p[Index(Parameter::Hidden1Weight1)] = 1e300;
  p[Index(Parameter::OutputWeight1)] = -1e300;
  ComputeSurfaceMap(p, NodeId::Hidden1, 4, 1, map);
  EXPECT_EQ(map.values, (std::vector<double>{0, 1, 1, 1}));  // input 1 = -0.25, 0.25, ...
  ComputeSurfaceMap(p, NodeId::Output, 4, 1, map);
  EXPECT_EQ(map.values, (std::vector<double>{0.5, 0, 0, 0}));
  p[Index(Parameter::Hidden2Bias)] = kNaN;
  ComputeSurfaceMap(p, NodeId::Hidden2, 2, 2, map);
  for (double v : map.values) EXPECT_TRUE(std::isnan(v));
  ComputeSurfaceMap(p, NodeId::Hidden2, 0, 5, map);
  EXPECT_TRUE(map.values.empty());
}

struct BoundaryCase {
  const char* name;
  double bias, w1, w2;
  std::optional<LinePiece> line;  // as the ends come out, in plane coordinates
};

// The hidden node's 0.5 line, exactly where bias + w1 x1 + w2 x2 = 0 meets the square's edges.
TEST(HiddenBoundary, IsTheExactLineCutToTheSquare) {
  const std::vector<BoundaryCase> cases{
      {"x1 = 0.5", -0.5, 1, 0, LinePiece{0.5, 1.5, 0.5, -0.5}},
      {"x1 = 0.5 from larger weights", -2.5, 5, 0, LinePiece{0.5, 1.5, 0.5, -0.5}},
      {"x2 = 0.25, horizontal", -0.5, 0, 2, LinePiece{-0.5, 0.25, 1.5, 0.25}},
      {"x1 + x2 = 1, the diagonal", -1, 1, 1, LinePiece{-0.5, 1.5, 1.5, -0.5}},
      {"on the left edge", 0.5, 1, 0, LinePiece{-0.5, 1.5, -0.5, -0.5}},
      {"beyond the right edge", -1.6, 1, 0, std::nullopt},
      {"across a corner", -2.5, 1, 1, LinePiece{1.0, 1.5, 1.5, 1.0}},
      {"both weights 0", 0, 0, 0, std::nullopt},
      {"both weights 0, bias 2", 2, 0, 0, std::nullopt},
      {"a NaN weight", 0, kNaN, 1, std::nullopt},
      {"an infinite bias", kInf, 1, 1, std::nullopt},
      {"tiny weights, far away", 1, 1e-300, 0, std::nullopt},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceParameters p{};
    p[Index(Parameter::Hidden2Bias)] = c.bias;
    p[Index(Parameter::Hidden2Weight1)] = c.w1;
    p[Index(Parameter::Hidden2Weight2)] = c.w2;
    const std::optional<LinePiece> line = HiddenBoundary(p, NodeId::Hidden2);
    ASSERT_EQ(line.has_value(), c.line.has_value());
    if (!line) continue;
    // The same segment, whichever way round.
    const bool forward = std::fabs(line->xa - c.line->xa) + std::fabs(line->ya - c.line->ya) <
                         std::fabs(line->xa - c.line->xb) + std::fabs(line->ya - c.line->yb);
    const LinePiece want =
        forward ? *c.line : LinePiece{c.line->xb, c.line->yb, c.line->xa, c.line->ya};
    EXPECT_NEAR(line->xa, want.xa, 1e-12);
    EXPECT_NEAR(line->ya, want.ya, 1e-12);
    EXPECT_NEAR(line->xb, want.xb, 1e-12);
    EXPECT_NEAR(line->yb, want.yb, 1e-12);
    // A line parallel to an axis has exactly the coordinate the equation gives.
    if (c.w2 == 0) {
      EXPECT_EQ(line->xa, -c.bias / c.w1);
    }
    if (c.w1 == 0) {
      EXPECT_EQ(line->ya, -c.bias / c.w2);
    }
  }
}

// For random hidden nodes the map is above 0.5 on one side of the line and below on the other;
// when there is no line, the whole map lies on one side.
TEST(HiddenBoundary, SeparatesTheMapsTwoSidesForRandomNetworks) {
  std::mt19937_64 random(7);
  SurfaceMap map;
  constexpr int kSide = 40;
  int withLine = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const SurfaceParameters p = randomParameters(random);
    ComputeSurfaceMap(p, NodeId::Hidden1, kSide, kSide, map);
    const std::optional<LinePiece> line = HiddenBoundary(p, NodeId::Hidden1);
    const NodeWeights n = WeightsOf(p, NodeId::Hidden1);
    std::array<int, 2> sides{};
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) {
        const double x1 = ColumnInput1(c, kSide);
        const double x2 = RowInput2(r, kSide);
        const double v = map.at(c, r);
        ++sides[v > 0.5];
        if (!line) continue;
        // Which side of the segment the centre lies on, by the cross product with the normal
        // (w1, w2) pointing to where the sum grows.
        const double across = (x1 - line->xa) * n.weight1 + (x2 - line->ya) * n.weight2;
        const double distance = std::fabs(across) / std::hypot(n.weight1, n.weight2);
        if (distance < 1e-9) continue;
        ASSERT_EQ(v > 0.5, across > 0) << "trial " << trial << " at " << c << "," << r;
      }
    }
    if (line) {
      ++withLine;
      // The ends lie on the square's edge and on the line.
      for (auto [x, y] : {std::pair{line->xa, line->ya}, std::pair{line->xb, line->yb}}) {
        EXPECT_NEAR(n.bias + n.weight1 * x + n.weight2 * y, 0, 1e-9 * (1 + std::fabs(n.bias)));
        const double edge = std::min(
            {std::fabs(x + 0.5), std::fabs(x - 1.5), std::fabs(y + 0.5), std::fabs(y - 1.5)});
        EXPECT_LT(edge, 1e-12);
      }
    } else {
      EXPECT_TRUE(sides[0] == 0 || sides[1] == 0) << "trial " << trial;
    }
  }
  EXPECT_GT(withLine, 100);  // the random networks did cut the square often
}

// The level line crosses the segment between every two neighbouring centres whose values lie
// on either side of the level exactly once, at the interpolated place, and nowhere else; its
// lines go from cell to neighbouring cell and end only at the map's border.
TEST(LevelLine, CrossesEveryStepAcrossTheLevelOnceForRandomMaps) {
  std::mt19937_64 random(99);
  SurfaceMap map;
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE(trial);
    const SurfaceParameters p = randomParameters(random);
    ComputeSurfaceMap(p, NodeId::Output, 30, 24, map);
    std::multiset<std::tuple<int, int, bool>> crossed;  // (column, row, along x)
    // Where a point lies: on which edge between two centres that straddle the level.
    const auto edgeOf = [&](const LinePoint& point) {
      const double cx = point.x - 0.5;
      const double cy = point.y - 0.5;
      const bool alongX = cy == std::floor(cy);
      EXPECT_TRUE(alongX || cx == std::floor(cx)) << point.x << "," << point.y;
      const int c = static_cast<int>(std::floor(cx));
      const int r = static_cast<int>(std::floor(cy));
      const double a = map.at(c, r);
      const double b = alongX ? map.at(c + 1, r) : map.at(c, r + 1);
      EXPECT_NE(a > 0.5, b > 0.5);
      const double t = alongX ? cx - c : cy - r;
      EXPECT_NEAR(a + t * (b - a), 0.5, 1e-9);
      return std::tuple{c, r, alongX};
    };
    for (const Polyline& line : LevelLines(map, 0.5)) {
      ASSERT_GE(line.size(), 2u);
      const bool closed = line.front() == line.back();
      for (std::size_t i = 0; i + (closed ? 1 : 0) < line.size(); ++i) {
        crossed.insert(edgeOf(line[i]));
      }
      for (std::size_t i = 1; i < line.size(); ++i) {
        // Two points in one cell between four centres.
        EXPECT_LE(std::fabs(line[i].x - line[i - 1].x), 1.0);
        EXPECT_LE(std::fabs(line[i].y - line[i - 1].y), 1.0);
        EXPECT_FALSE(line[i] == line[i - 1]);
      }
      if (closed) continue;
      for (const LinePoint& end : {line.front(), line.back()}) {
        const auto [c, r, alongX] = edgeOf(end);
        EXPECT_TRUE(alongX ? r == 0 || r == map.height - 1 : c == 0 || c == map.width - 1)
            << "an open end inside the map at " << end.x << "," << end.y;
      }
    }
    std::size_t straddling = 0;
    for (int r = 0; r < map.height; ++r) {
      for (int c = 0; c < map.width; ++c) {
        if (c + 1 < map.width && (map.at(c, r) > 0.5) != (map.at(c + 1, r) > 0.5)) {
          ++straddling;
          EXPECT_EQ(crossed.count({c, r, true}), 1u) << "at " << c << "," << r;
        }
        if (r + 1 < map.height && (map.at(c, r) > 0.5) != (map.at(c, r + 1) > 0.5)) {
          ++straddling;
          EXPECT_EQ(crossed.count({c, r, false}), 1u) << "at " << c << "," << r;
        }
      }
    }
    EXPECT_EQ(crossed.size(), straddling);
  }
}

TEST(LevelLine, AStraightLevelAcrossTheMapIsOneLine) {
  // HN(1) = σ(x1 - 0.5) is 0.5 at x1 = 0.5, halfway across.
  SurfaceParameters p{};
  p[Index(Parameter::Hidden1Bias)] = -0.5;
  p[Index(Parameter::Hidden1Weight1)] = 1;
  SurfaceMap map;
  ComputeSurfaceMap(p, NodeId::Hidden1, 20, 16, map);
  const std::vector<Polyline> lines = LevelLines(map, 0.5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 16u);  // from the first row's centre to the last's
  for (const LinePoint& point : lines[0]) EXPECT_NEAR(point.x, 10, 1e-9);
}

TEST(LevelLine, SplitsASaddleByTheCellsMeanAndSkipsNaN) {
  SurfaceMap map{NodeId::Output, 2, 2, {0.9, 0.1, 0.2, 0.7}};  // top row, then bottom row
  // Mean 0.475, below the level: the two high corners (top-left, bottom-right) are cut off.
  std::vector<Polyline> lines = LevelLines(map, 0.5);
  ASSERT_EQ(lines.size(), 2u);
  for (const Polyline& line : lines) {
    ASSERT_EQ(line.size(), 2u);
    const double mx = (line[0].x + line[1].x) / 2;
    const double my = (line[0].y + line[1].y) / 2;
    EXPECT_TRUE((mx < 1 && my < 1) || (mx > 1 && my > 1)) << mx << "," << my;
  }
  map.values = {0.9, 0.1, kNaN, 0.7};
  EXPECT_TRUE(LevelLines(map, 0.5).empty());
  map.values = {0.6, 0.7, 0.8, 0.9};
  EXPECT_TRUE(LevelLines(map, 0.5).empty());
}

// A ring of high values closes on itself; traced row by row it is one line from a point back
// to that point.
TEST(LevelLine, ARingIsOneClosedLine) {
  SurfaceMap map{NodeId::Output, 4, 4, std::vector<double>(16, 0.1)};
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) map.values[std::size_t(r * 4 + c)] = 0.9;
  }
  const std::vector<Polyline> lines = LevelLines(map, 0.5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 9u);  // the eight crossings around the block, and the first again
  EXPECT_TRUE(lines[0].front() == lines[0].back());
}

// The distance from `p` to the straight piece from `a` to `b`, found by sampling the piece.
double distanceBySampling(const LinePoint& p, const LinePoint& a, const LinePoint& b) {
  double nearest = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= 4000; ++i) {
    const double t = i / 4000.0;
    nearest =
        std::min(nearest, std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y))));
  }
  return nearest;
}

// A simplified level line keeps its ends and a subsequence of its points, and every point left
// out lies within the tolerance of the piece that replaces it.
TEST(SimplifiedLine, KeepsTheEndsAndLeavesOutOnlyPointsNearTheKeptPieces) {
  std::mt19937_64 random(404);
  constexpr double kTolerance = 0.05;
  std::size_t before = 0;
  std::size_t after = 0;
  SurfaceMap map;
  for (int trial = 0; trial < 40; ++trial) {
    ComputeSurfaceMap(randomParameters(random), NodeId::Output, 90, 90, map);
    for (const Polyline& line : LevelLines(map, 0.5)) {
      const Polyline kept = SimplifiedLine(line, kTolerance);
      ASSERT_GE(kept.size(), 2u);
      EXPECT_TRUE(kept.front() == line.front());
      EXPECT_TRUE(kept.back() == line.back());
      before += line.size();
      after += kept.size();
      // Walk the line: each kept point is the next of its own points found, the points between
      // lie near the piece.
      std::size_t at = 0;
      for (std::size_t k = 1; k < kept.size(); ++k) {
        const std::size_t from = at;
        do {
          ++at;
          ASSERT_LT(at, line.size()) << "a kept point that is not a point of the line";
        } while (!(line[at] == kept[k]));
        EXPECT_LE(at - from, 64u);
        for (std::size_t i = from + 1; i < at; ++i) {
          EXPECT_LE(distanceBySampling(line[i], kept[k - 1], kept[k]), kTolerance + 1e-6);
        }
      }
    }
  }
  EXPECT_LT(after * 2, before);  // it did leave out most points
}

TEST(SimplifiedLine, KeepsEveryCornerFartherThanTheTolerance) {
  Polyline zigzag;
  for (int i = 0; i < 20; ++i) zigzag.push_back({double(i), i % 2 ? 0.2 : 0.0});
  EXPECT_EQ(SimplifiedLine(zigzag, 0.05), zigzag);
  Polyline straight;
  for (int i = 0; i < 200; ++i) straight.push_back({i * 0.5, 3 + i * 0.25});
  const Polyline kept = SimplifiedLine(straight, 0.05);
  EXPECT_EQ(kept.size(), 5u);  // pieces of at most 64 steps: 199 = 64 + 64 + 64 + 7
  EXPECT_EQ(SimplifiedLine(Polyline{{1, 2}, {3, 4}}, 0.05), (Polyline{{1, 2}, {3, 4}}));
}

// The step of the colour scale a value takes, computed again here: 257 steps from 0.1 to 0.9.
int scaleStep(double value) {
  const double t = std::clamp((value - 0.1) / 0.8, 0.0, 1.0);
  return static_cast<int>(std::floor(t * 256 + 0.5));
}

// The rows drawn for the pictures hold, at every pixel of random networks' maps, nearly the
// value of an independent forward pass: the same colour step or the next.
TEST(MapRows, EveryPixelIsWithinAColourStepOfAnIndependentForwardPass) {
  std::mt19937_64 random(20261221);
  std::uniform_int_distribution<int> size(1, 64);
  MapRows rows;
  std::vector<double> values;
  for (int trial = 0; trial < 300; ++trial) {
    const SurfaceParameters p = randomParameters(random);
    const int width = size(random);
    const int height = size(random);
    for (const NodeInfo& node : kNodes) {
      PrepareMapRows(p, node.id, width, height, rows);
      ASSERT_FALSE(rows.exact) << "trial " << trial;
      values.assign(std::size_t(width), -1);
      for (int r = 0; r < height; ++r) {
        FillMapRow(rows, r, values.data());
        for (int c = 0; c < width; ++c) {
          const double y1 = edgeMidpoint(-0.5, 1.5, c, width);
          const double y2 = edgeMidpoint(1.5, -0.5, r, height);
          const NodeWeights h1 = WeightsOf(p, NodeId::Hidden1);
          const NodeWeights h2 = WeightsOf(p, NodeId::Hidden2);
          const NodeWeights on = WeightsOf(p, NodeId::Output);
          const double a1 = sigmoid(h1.bias + h1.weight1 * y1 + h1.weight2 * y2);
          const double a2 = sigmoid(h2.bias + h2.weight1 * y1 + h2.weight2 * y2);
          const double o = sigmoid(on.bias + on.weight1 * a1 + on.weight2 * a2);
          const double independent = node.id == NodeId::Hidden1   ? a1
                                     : node.id == NodeId::Hidden2 ? a2
                                                                  : o;
          const double v = values[std::size_t(c)];
          ASSERT_NEAR(v, independent, 1e-12)
              << node.name << " trial " << trial << " at " << c << "," << r;
          ASSERT_LE(std::abs(scaleStep(v) - scaleStep(independent)), 1);
        }
      }
    }
  }
}

// Numbers too large to split, or not finite, give the forward pass's own values bit for bit.
TEST(MapRows, HugeAndNonFiniteNumbersTakeTheForwardPassItself) {
  struct Case {
    const char* name;
    Parameter which;
    double value;
  };
  const std::vector<Case> cases{
      {"a hidden weight of 800", Parameter::Hidden1Weight1, 800},
      {"a hidden bias of -2000", Parameter::Hidden2Bias, -2000},
      {"a hidden weight of 1e300", Parameter::Hidden2Weight2, 1e300},
      {"an output weight of 1e7", Parameter::OutputWeight1, 1e7},
      {"an infinite output bias", Parameter::OutputBias, kInf},
      {"a NaN hidden weight", Parameter::Hidden1Weight2, kNaN},
  };
  std::mt19937_64 random(5);
  MapRows rows;
  std::vector<double> values(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceParameters p = randomParameters(random);
    p[Index(c.which)] = c.value;
    PrepareMapRows(p, NodeId::Output, 17, 9, rows);
    EXPECT_TRUE(rows.exact);
    for (int r = 0; r < 9; ++r) {
      FillMapRow(rows, r, values.data());
      for (int col = 0; col < 17; ++col) {
        const double exact = OutputsAt(p, ColumnInput1(col, 17), RowInput2(r, 9)).output;
        const double v = values[std::size_t(col)];
        ASSERT_TRUE(v == exact || (std::isnan(v) && std::isnan(exact))) << col << "," << r;
      }
    }
  }
  // A map that does not use the large number is drawn the fast way.
  SurfaceParameters p{};
  p[Index(Parameter::Hidden2Weight1)] = 1e300;
  PrepareMapRows(p, NodeId::Hidden1, 5, 5, rows);
  EXPECT_FALSE(rows.exact);
}

TEST(FastExp, IsTheExponentialToAFewUnitsInTheLastPlace) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> x(-708, 708);
  for (int i = 0; i < 200000; ++i) {
    const double v = i < 1000 ? (i - 500) / 7.0 : x(random);
    const double want = std::exp(v);
    ASSERT_LE(std::fabs(FastExp(v) - want), 4 * std::numeric_limits<double>::epsilon() * want) << v;
  }
  EXPECT_EQ(FastExp(0), 1);
  EXPECT_EQ(FastExp(-1e9), FastExp(-708));
  EXPECT_EQ(FastExp(kInf), FastExp(708));
  EXPECT_GT(FastExp(-708), 0);
  EXPECT_TRUE(std::isfinite(FastExp(708)));
  EXPECT_TRUE(std::isnan(FastExp(kNaN)));
}

}  // namespace
}  // namespace quillmere
