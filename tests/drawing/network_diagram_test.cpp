/*
 * Pins down the exact calls by which DrawNetwork and its helpers paint a network, using a
 * RecordingArea that keeps each call for comparison. Weights and biases are doubled, negated and
 * rounded to an integer tWeight, whose sign selects the colour and whose size selects the pen
 * width or disc size; deltas use only the size. drawDiagram cuts the recorded calls into delta,
 * link and bias groups by position, so the tests built on it depend on the number and order of
 * calls. Tables cover rounding halves, NaN, infinities and values beyond the 16-bit pen width.
 */
#include "drawing/network_diagram.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "model/whole_number.h"
#include "recording_area.h"

namespace quillmere {
namespace {

using Kind = AreaCall::Kind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The magnitude of this value does not fit in 32 bits with a sign, so code that simply negates it
// would overflow. The tables use it to check that the size is still limited correctly.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

constexpr Color kGreen = Color::Rgb(0, 255, 0);
constexpr Color kRed = Color::Rgb(255, 0, 0);
constexpr Color kBlue = Color::Rgb(0, 0, 255);
constexpr Color kBlack = Color::Rgb(0, 0, 0);
constexpr Color kWorkspace = Color::System(12);

// Every bias, weight and delta of the network set to the same value.
Network uniformNetwork(double value) {
  // Bias, weights and delta all change together, so one drawing exercises the links and both kinds
  // of disc with the same number.
  Network net;
  for (NodeRecord* node : {&net.HN(1), &net.HN(2), &net.ON}) {
    node->Bias = value;
    node->Weight(1) = value;
    node->Weight(2) = value;
    node->Delta = value;
  }
  return net;
}

// The calls DrawNetwork makes, in its three groups.
struct DiagramCalls {
  // The groups are copies of the recorded calls, so they stay valid if the area is cleared or
  // drawn on again.
  std::vector<AreaCall> deltas;  // 3 x (SetDrawWidth, black circle, workspace circle)
  std::vector<AreaCall> links;   // 6 x (SetPenColor, SetDrawWidth, DrawLine)
  std::vector<AreaCall> biases;  // 3 x (SetPenColor, SetDrawWidth, black circle, pen circle)
};

DiagramCalls drawDiagram(RecordingArea& area, const Network& net) {
  DrawNetwork(area, net);
  const std::vector<AreaCall>& calls = area.calls;
  // The slices below use fixed offsets, so a wrong count must stop here or the iterators would run
  // past the end. The count is one Clear, 3 x 3 delta calls, 6 x 3 link calls and 3 x 4 bias
  // calls, 40 in all. After a failure the groups are empty, which the helpers and tests must
  // tolerate.
  if (calls.size() != 1 + 9 + 18 + 12 || calls[0] != AreaCall::Clear()) {
    ADD_FAILURE() << "DrawNetwork made " << calls.size() << " calls, starting with "
                  << testing::PrintToString(calls.empty() ? AreaCall{} : calls[0]);
    return {};
  }
  // The ranges are half open: calls 1 to 9 are deltas, 10 to 27 links and 28 to 39 biases. A new
  // call in one group moves the offsets of the groups after it.
  const auto from = calls.begin();
  return {{from + 1, from + 10}, {from + 10, from + 28}, {from + 28, from + 40}};
}

struct Pen {
  Color color;
  int width;
  // Needed so that EXPECT_EQ can compare whole vectors of pens.
  friend bool operator==(const Pen&, const Pen&) = default;
};

void PrintTo(const Pen& pen, std::ostream* os) {
  *os << pen.color << " width " << pen.width;
}

// The pen each of the six links was drawn with, checking each line takes the pen's colour.
std::vector<Pen> linkPens(const DiagramCalls& diagram) {
  std::vector<Pen> pens;
  // Adding 2 on the left keeps the test correct for an empty group; size() - 2 would wrap round to
  // a huge unsigned number.
  for (std::size_t i = 0; i + 2 < diagram.links.size(); i += 3) {
    const AreaCall& color = diagram.links[i];
    const AreaCall& width = diagram.links[i + 1];
    const AreaCall& line = diagram.links[i + 2];
    EXPECT_EQ(color.kind, Kind::SetPenColor);
    EXPECT_EQ(width.kind, Kind::SetDrawWidth);
    EXPECT_EQ(line.kind, Kind::DrawLine);
    EXPECT_FALSE(line.color.has_value()) << "link " << i / 3 + 1 << " has a colour of its own";
    // The expectations above do not stop the loop, so a call without a colour falls back to a
    // default Color here instead of reading an empty optional.
    pens.push_back({color.color.value_or(Color{}), width.width});
  }
  return pens;
}

// --- Node places -----------------------------------------------------------------------

struct PlaceCase {
  // The places are fractions of the size, rounded with halves going to the even number: columns at
  // 0.1, 0.55 and 0.85 of the width, rows at 0.15, 0.5 and 0.85 of the height. A 400 x 200 area
  // gives columns 40, 220, 340 and rows 30, 100, 170.
  float width;
  float height;
  int inputColumn;
  int hiddenColumn;
  int outputColumn;
  int topRow;
  int middleRow;
  int bottomRow;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height;
}

class NodePlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(NodePlaces, LinksAndDiscsMeetAtTheRoundedPlaces) {
  const PlaceCase c = GetParam();
  RecordingArea area(c.width, c.height);
  const DiagramCalls diagram = drawDiagram(area, Network{});

  const int in = c.inputColumn, hid = c.hiddenColumn, out = c.outputColumn;
  const int top = c.topRow, mid = c.middleRow, bot = c.bottomRow;
  std::vector<AreaCall> lines;
  for (const AreaCall& call : diagram.links) {
    if (call.kind == Kind::DrawLine) lines.push_back(call);
  }
  const std::vector<AreaCall> expectedLines = {
      AreaCall::Line(in, top, hid, bot),   // HN(2).Weight(1): input 1 -> HN(2)
      AreaCall::Line(in, top, hid, top),   // HN(1).Weight(1): input 1 -> HN(1)
      AreaCall::Line(in, bot, hid, top),   // HN(1).Weight(2): input 2 -> HN(1)
      AreaCall::Line(in, bot, hid, bot),   // HN(2).Weight(2): input 2 -> HN(2)
      AreaCall::Line(hid, top, out, mid),  // ON.Weight(1): HN(1) -> ON
      AreaCall::Line(hid, bot, out, mid),  // ON.Weight(2): HN(2) -> ON
  };
  EXPECT_EQ(lines, expectedLines);

  // Rows follow the order in which the nodes are drawn. The rim and the disc inside it share a
  // centre, so circles 2 and 3 both map to row 1, HN(2), through i / 2.
  const int centres[3][2] = {{hid, top}, {hid, bot}, {out, mid}};  // HN(1), HN(2), ON
  for (const std::vector<AreaCall>* discs : {&diagram.deltas, &diagram.biases}) {
    std::vector<AreaCall> circles;
    for (const AreaCall& call : *discs) {
      if (call.kind == Kind::DrawCircle) circles.push_back(call);
    }
    // This has to be an ASSERT: with more than six circles, i / 2 would index past the three
    // centres.
    ASSERT_EQ(circles.size(), 6u);
    for (std::size_t i = 0; i < circles.size(); ++i) {
      EXPECT_EQ(circles[i].x1, centres[i / 2][0]) << "circle " << i;
      EXPECT_EQ(circles[i].y1, centres[i / 2][1]) << "circle " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NodePlaces,
    testing::Values(PlaceCase{400, 200, 40, 220, 340, 30, 100, 170},
                    // 99.5 and 100.5 both round to the even 100.
                    PlaceCase{400, 199, 40, 220, 340, 30, 100, 169},
                    PlaceCase{400, 201, 40, 220, 340, 30, 100, 171},
                    // 40.5 -> 40, 222.75 -> 223, 344.25 -> 344; 8.55 -> 9, 28.5 -> 28.
                    PlaceCase{405, 57, 40, 223, 344, 9, 28, 48},
                    // 170.5 -> 170, 263.5 -> 264; 57.5 -> 58.
                    PlaceCase{310, 115, 31, 170, 264, 17, 58, 98}));

TEST(NodePlaces, StayInsideThePixelLimitForAnyAreaSize) {
  // These sizes cannot be converted to int directly: NaN has no integer value, and the infinite
  // and 1e30 ones are far outside its range. The places must therefore be limited before they
  // become pixels.
  const float sizes[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 0.0f};
  for (const float size : sizes) {
    RecordingArea area(size, size);
    DrawNetwork(area, Network{});
    for (const AreaCall& call : area.calls) {
      // Calls that take no coordinates, such as Clear, go through this loop as well, so their
      // unused fields must read 0 for the NaN size to pass.
      for (const int coordinate : {call.x1, call.y1, call.x2, call.y2}) {
        EXPECT_LE(std::abs(coordinate), kPixelLimit) << call << " for size " << size;
        if (std::isnan(size)) {
          EXPECT_EQ(coordinate, 0) << call;
        }
      }
    }
  }
}

// --- The whole diagram -------------------------------------------------------------------

TEST(DrawNetwork, ClearsThenDrawsDeltasLinksAndBiasesInOrder) {
  // The values give the pens and sizes a varied mix, so that a swapped node, weight or scale shows
  // up. For instance, HN(1).Delta is 0.001 x 2000 = 2, which gives a pen of 4 and circles of
  // radius 3 and 2.
  Network net;
  net.HN(1).Bias = 0.0;        // blue, s = 1
  net.HN(1).Weight(1) = 0.26;  // green, 1
  net.HN(1).Weight(2) = -0.8;  // red, 2
  net.HN(1).Delta = 0.001;     // s = 2
  net.HN(2).Bias = -1.3;       // red, s = 3
  net.HN(2).Weight(1) = 1.3;   // green, 3
  net.HN(2).Weight(2) = 0.25;  // blue, 1
  net.HN(2).Delta = -0.002;    // s = 4
  net.ON.Bias = 1.0;           // green, s = 2
  net.ON.Weight(1) = -0.26;    // red, 1
  net.ON.Weight(2) = 0.75;     // green, 2 (-1.5 rounds to -2)
  net.ON.Delta = 0.01;         // s = 3 (output scale 300)
  RecordingArea area(400, 200);
  DrawNetwork(area, net);

  const std::vector<AreaCall> expected = {
      AreaCall::Clear(),
      // Delta discs: HN(1), HN(2), ON.
      AreaCall::SetDrawWidth(4),
      AreaCall::Circle(220, 30, 3, kBlack),
      AreaCall::Circle(220, 30, 2, kWorkspace),
      AreaCall::SetDrawWidth(8),
      AreaCall::Circle(220, 170, 5, kBlack),
      AreaCall::Circle(220, 170, 4, kWorkspace),
      AreaCall::SetDrawWidth(6),
      AreaCall::Circle(340, 100, 4, kBlack),
      AreaCall::Circle(340, 100, 3, kWorkspace),
      // Links, each in the pen just set.
      AreaCall::SetPenColor(kGreen),
      AreaCall::SetDrawWidth(3),
      AreaCall::Line(40, 30, 220, 170),
      AreaCall::SetPenColor(kGreen),
      AreaCall::SetDrawWidth(1),
      AreaCall::Line(40, 30, 220, 30),
      AreaCall::SetPenColor(kRed),
      AreaCall::SetDrawWidth(2),
      AreaCall::Line(40, 170, 220, 30),
      AreaCall::SetPenColor(kBlue),
      AreaCall::SetDrawWidth(1),
      AreaCall::Line(40, 170, 220, 170),
      AreaCall::SetPenColor(kRed),
      AreaCall::SetDrawWidth(1),
      AreaCall::Line(220, 30, 340, 100),
      AreaCall::SetPenColor(kGreen),
      AreaCall::SetDrawWidth(2),
      AreaCall::Line(220, 170, 340, 100),
      // Bias discs: HN(1), HN(2), ON.
      AreaCall::SetPenColor(kBlue),
      AreaCall::SetDrawWidth(2),
      AreaCall::Circle(220, 30, 2, kBlack),
      AreaCall::Circle(220, 30, 1),
      AreaCall::SetPenColor(kRed),
      AreaCall::SetDrawWidth(6),
      AreaCall::Circle(220, 170, 4, kBlack),
      AreaCall::Circle(220, 170, 3),
      AreaCall::SetPenColor(kGreen),
      AreaCall::SetDrawWidth(4),
      AreaCall::Circle(340, 100, 3, kBlack),
      AreaCall::Circle(340, 100, 2),
  };
  // The whole sequence is compared, because the order carries meaning: a line or an uncoloured
  // circle takes the pen set before it, and later shapes cover earlier ones.
  EXPECT_EQ(area.calls, expected);
}

// --- Link pens ---------------------------------------------------------------------------

struct LinkPenCase {
  double weight;
  Pen pen;
};

void PrintTo(const LinkPenCase& c, std::ostream* os) {
  *os << "weight " << c.weight;
}

class LinkPens : public testing::TestWithParam<LinkPenCase> {};

TEST_P(LinkPens, FollowTheRoundedDoubledWeight) {
  const LinkPenCase c = GetParam();
  RecordingArea area(400, 200);
  // The six weights are equal, so each link must show the same pen, and a link that skipped the
  // common rule would stand out.
  const std::vector<Pen> pens = linkPens(drawDiagram(area, uniformNetwork(c.weight)));
  EXPECT_EQ(pens, std::vector<Pen>(6, c.pen));
}

// The doubled weight is rounded with halves to even: 0.25 gives 0.5 and then 0, so the line is
// blue; 0.75 gives 1.5 and then 2; 1.25 gives 2.5 and also 2. Zero still draws one pixel wide.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkPens,
    testing::Values(LinkPenCase{0.25, {kBlue, 1}}, LinkPenCase{-0.25, {kBlue, 1}},
                    LinkPenCase{0.0, {kBlue, 1}}, LinkPenCase{0.26, {kGreen, 1}},
                    LinkPenCase{-0.26, {kRed, 1}}, LinkPenCase{0.75, {kGreen, 2}},
                    LinkPenCase{1.25, {kGreen, 2}}, LinkPenCase{1.3, {kGreen, 3}},
                    LinkPenCase{-0.8, {kRed, 2}}, LinkPenCase{5.0, {kGreen, 10}},
                    // A NaN weight has neither sign nor size: the thin blue line.
                    LinkPenCase{kNaN, {kBlue, 1}},
                    // Any width beyond the 16-bit pen is the widest pen.
                    LinkPenCase{20000.0, {kGreen, 32767}}, LinkPenCase{-16383.5, {kRed, 32767}},
                    LinkPenCase{1e300, {kGreen, 32767}}, LinkPenCase{-DBL_MAX, {kRed, 32767}},
                    LinkPenCase{kInf, {kGreen, 32767}}, LinkPenCase{-kInf, {kRed, 32767}}));

struct PenCase {
  // The sign is the reverse of the weight's: a negative tWeight is green and stands for a positive
  // weight, so weight 1.3 arrives as -3.
  std::int32_t tWeight;
  Pen pen;
};

void PrintTo(const PenCase& c, std::ostream* os) {
  *os << "tWeight " << c.tWeight;
}

class SetColorAndDrawWidthValues : public testing::TestWithParam<PenCase> {};

TEST_P(SetColorAndDrawWidthValues, SetsColourBySignAndWidthBySize) {
  const PenCase c = GetParam();
  RecordingArea area(400, 200);
  SetColorAndDrawWidth(area, c.tWeight);
  // The cast loses nothing, since no width in the table exceeds 32767.
  const std::vector<AreaCall> expected = {
      AreaCall::SetPenColor(c.pen.color),
      AreaCall::SetDrawWidth(static_cast<std::int16_t>(c.pen.width))};
  EXPECT_EQ(area.calls, expected);
}

// 65537 tells limiting from truncation: cut down to 16 bits it would become 1, a thin line instead
// of the widest one. -32768 fits in 16 bits itself, but its magnitude does not.
INSTANTIATE_TEST_SUITE_P(
    Table, SetColorAndDrawWidthValues,
    testing::Values(PenCase{0, {kBlue, 1}}, PenCase{-1, {kGreen, 1}}, PenCase{1, {kRed, 1}},
                    PenCase{-7, {kGreen, 7}}, PenCase{7, {kRed, 7}},
                    PenCase{-32767, {kGreen, 32767}}, PenCase{32767, {kRed, 32767}},
                    PenCase{-32768, {kGreen, 32767}}, PenCase{65537, {kRed, 32767}},
                    PenCase{kMin, {kGreen, 32767}}, PenCase{kMax, {kRed, 32767}}));

// --- Bias discs --------------------------------------------------------------------------

struct NodeCase {
  std::int32_t tWeight;
  Color color;
  // The size of tWeight held within 1 to 16383. The upper end comes from the pen, which is 2s
  // wide: 2 x 16383 = 32766 fits in 16 bits, while 2 x 16384 = 32768 does not.
  int s;
};

void PrintTo(const NodeCase& c, std::ostream* os) {
  *os << "tWeight " << c.tWeight;
}

// A circle of radius s with a pen 2s wide is filled from its centre out to 2s. The black one is a
// pixel larger and reaches 2s + 1, so drawing it first leaves a rim one pixel wide; in the other
// order black would cover the colour.
std::vector<AreaCall> nodeCalls(Color color, int s, int x, int y) {
  return {AreaCall::SetPenColor(color), AreaCall::SetDrawWidth(static_cast<std::int16_t>(2 * s)),
          AreaCall::Circle(x, y, s + 1, kBlack), AreaCall::Circle(x, y, s)};
}

class DrawNodeValues : public testing::TestWithParam<NodeCase> {};

TEST_P(DrawNodeValues, DrawsABlackRimThenTheDiscInThePenColour) {
  const NodeCase c = GetParam();
  RecordingArea area(400, 200);
  DrawNode(area, c.tWeight, 12, 34);
  EXPECT_EQ(area.calls, nodeCalls(c.color, c.s, 12, 34));
  // The inner circle names no colour of its own, so the disc is right only if the pen holds this
  // one.
  EXPECT_EQ(area.penColor, c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawNodeValues,
    testing::Values(NodeCase{0, kBlue, 1}, NodeCase{-1, kGreen, 1}, NodeCase{1, kRed, 1},
                    NodeCase{-3, kGreen, 3}, NodeCase{3, kRed, 3}, NodeCase{16383, kRed, 16383},
                    // Beyond the widest pen the disc keeps the largest size 2s can draw.
                    NodeCase{16384, kRed, 16383}, NodeCase{-16384, kGreen, 16383},
                    NodeCase{kMin, kGreen, 16383}, NodeCase{kMax, kRed, 16383}));

struct BiasCase {
  // Scaled like a weight: -1.3 doubled and negated is 2.6, which rounds to 3 and gives a red disc
  // with s = 3.
  double bias;
  Color color;
  int s;
};

void PrintTo(const BiasCase& c, std::ostream* os) {
  *os << "bias " << c.bias;
}

class BiasDiscs : public testing::TestWithParam<BiasCase> {};

TEST_P(BiasDiscs, FollowTheRoundedDoubledBias) {
  const BiasCase c = GetParam();
  Network net;
  // Weights and deltas stay at their defaults, as only the bias group is compared.
  for (NodeRecord* node : {&net.HN(1), &net.HN(2), &net.ON}) node->Bias = c.bias;
  RecordingArea area(400, 200);
  const DiagramCalls diagram = drawDiagram(area, net);

  std::vector<AreaCall> expected;
  // The centres of HN(1), HN(2) and ON in a 400 x 200 area, in drawing order; the comparison fails
  // if the nodes are visited differently.
  for (const auto& [x, y] : {std::pair{220, 30}, std::pair{220, 170}, std::pair{340, 100}}) {
    for (const AreaCall& call : nodeCalls(c.color, c.s, x, y)) expected.push_back(call);
  }
  EXPECT_EQ(diagram.biases, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BiasDiscs,
                         testing::Values(BiasCase{0.0, kBlue, 1}, BiasCase{-1.3, kRed, 3},
                                         BiasCase{0.25, kBlue, 1}, BiasCase{-0.25, kBlue, 1},
                                         BiasCase{0.26, kGreen, 1}, BiasCase{2.0, kGreen, 4},
                                         BiasCase{-5.0, kRed, 10},
                                         // A NaN bias counts as 0: the small blue disc.
                                         BiasCase{kNaN, kBlue, 1}, BiasCase{1e300, kGreen, 16383},
                                         BiasCase{-kInf, kRed, 16383}));

// --- Delta discs -------------------------------------------------------------------------

struct DeltaCase {
  std::int32_t tWeight;
  // Only the magnitude counts, so 2 and -2 give the same disc. The limits of 1 and 16383 are those
  // of the bias discs, because the pen is 2s wide here too.
  int s;
};

void PrintTo(const DeltaCase& c, std::ostream* os) {
  *os << "tWeight " << c.tWeight;
}

// Both circles name their colour, unlike the inner circle of a bias disc, so no SetPenColor is
// expected here.
std::vector<AreaCall> deltaCalls(int s, int x, int y) {
  return {AreaCall::SetDrawWidth(static_cast<std::int16_t>(2 * s)),
          AreaCall::Circle(x, y, s + 1, kBlack), AreaCall::Circle(x, y, s, kWorkspace)};
}

class DrawDeltaValues : public testing::TestWithParam<DeltaCase> {};

TEST_P(DrawDeltaValues, DrawsAGreyDiscOfTheSizeAndLeavesThePenColour) {
  const DeltaCase c = GetParam();
  RecordingArea area(400, 200);
  // Red is set first so that a change of pen colour inside DrawDelta would be noticed. Clearing
  // the calls removes this setup from the comparison but leaves the area's pen as it is.
  area.SetPenColor(kRed);
  area.calls.clear();
  DrawDelta(area, c.tWeight, -5, 7);
  EXPECT_EQ(area.calls, deltaCalls(c.s, -5, 7));
  EXPECT_EQ(area.penColor, kRed);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawDeltaValues,
                         testing::Values(DeltaCase{0, 1}, DeltaCase{1, 1}, DeltaCase{-1, 1},
                                         DeltaCase{2, 2}, DeltaCase{-2, 2},
                                         DeltaCase{-16383, 16383}, DeltaCase{16384, 16383},
                                         DeltaCase{kMin, 16383}, DeltaCase{kMax, 16383}));

struct NetworkDeltaCase {
  int node;  // 1 or 2 for HN(node), 3 for ON
  double delta;
  int s;
};

void PrintTo(const NetworkDeltaCase& c, std::ostream* os) {
  *os << (c.node == 3 ? "ON" : c.node == 1 ? "HN(1)" : "HN(2)") << ".Delta " << c.delta;
}

class DeltaDiscs : public testing::TestWithParam<NetworkDeltaCase> {};

TEST_P(DeltaDiscs, ScaleHiddenDeltasBy2000AndTheOutputDeltaBy300) {
  const NetworkDeltaCase c = GetParam();
  Network net;
  (c.node == 3 ? net.ON : net.HN(c.node)).Delta = c.delta;
  RecordingArea area(400, 200);
  const DiagramCalls diagram = drawDiagram(area, net);

  std::vector<AreaCall> expected;
  const int places[3][2] = {{220, 30}, {220, 170}, {340, 100}};
  for (int node = 1; node <= 3; ++node) {
    // The other two deltas are 0 and still draw the smallest disc, so a delta applied to the wrong
    // node fails in two places.
    const int s = node == c.node ? c.s : 1;
    for (const AreaCall& call : deltaCalls(s, places[node - 1][0], places[node - 1][1])) {
      expected.push_back(call);
    }
  }
  EXPECT_EQ(diagram.deltas, expected);
}

// The same delta separates the two scales: 0.001 gives 2 on a hidden node, but 0.3 on ON, which
// rounds to 0 and is raised to size 1. A delta of -0.00075 gives -1.5, which rounds to -2 and so
// to size 2.
INSTANTIATE_TEST_SUITE_P(
    Table, DeltaDiscs,
    testing::Values(NetworkDeltaCase{1, 0.001, 2}, NetworkDeltaCase{2, 0.001, 2},
                    NetworkDeltaCase{3, 0.01, 3}, NetworkDeltaCase{3, -0.01, 3},
                    NetworkDeltaCase{3, 0.001, 1}, NetworkDeltaCase{1, 0.00025, 1},
                    NetworkDeltaCase{1, -0.00075, 2}, NetworkDeltaCase{2, 0.0, 1},
                    // A NaN delta counts as 0, still a disc of size 1.
                    NetworkDeltaCase{1, kNaN, 1}, NetworkDeltaCase{3, kNaN, 1},
                    NetworkDeltaCase{2, 1e300, 16383}, NetworkDeltaCase{3, -kInf, 16383}));

// --- Extreme numbers ---------------------------------------------------------------------

class ExtremeNetwork : public testing::TestWithParam<double> {};

// Huge numbers draw as the widest pen and the largest discs; those must still cover what the
// unclamped drawing would: the whole area, for a disc centred inside it.
TEST_P(ExtremeNetwork, DrawsOnlyCallsAnAreaCanTakeAndCoversTheArea) {
  const double value = GetParam();
  const float width = 400, height = 200;
  RecordingArea area(width, height);
  const DiagramCalls diagram = drawDiagram(area, uniformNetwork(value));

  const bool isNaN = std::isnan(value);
  // The diagonal, about 447 pixels, is an upper bound: no point of the area is farther than this
  // from a centre inside it.
  const double farthest = std::hypot(width, height);  // from any centre inside the area
  // A circle call carries no pen width, so the loop remembers the last one set. This relies on a
  // SetDrawWidth coming before the first circle.
  std::int16_t penWidth = 0;
  for (const AreaCall& call : area.calls) {
    if (call.kind == Kind::SetDrawWidth) {
      penWidth = call.width;
      EXPECT_GE(penWidth, 1);
    }
    if (call.kind == Kind::DrawCircle) {
      EXPECT_GE(call.radius, 1);
      // The stroke covers half the pen width on either side of the radius. At s = 16383 the pen is
      // 32766 wide, so the inner edges lie at 0 for the disc and 1 for the rim, and the outer edge
      // is far beyond the area.
      EXPECT_GE(call.radius - penWidth / 2, 0) << call << ": the stroke reaches the centre";
      // A NaN draws with s = 1, which reaches only 2 or 3 pixels, so it cannot be expected to
      // cover the area.
      if (!isNaN) {
        EXPECT_GE(call.radius + penWidth / 2, farthest) << call;
      }
    }
  }
  for (const Pen& pen : linkPens(diagram)) {
    EXPECT_EQ(pen.width, isNaN ? 1 : 32767);
    // Colour is checked only for NaN here; the LinkPens table covers the colours of large values
    // of either sign.
    if (isNaN) {
      EXPECT_EQ(pen.color, kBlue);
    }
  }
}

// 1e6 passes the pen limit, but even the hidden delta scale keeps it at 2e9, which fits in 32
// bits. 1e300 does not fit, and doubling DBL_MAX overflows to infinity, so these need limiting
// before the conversion to an integer.
INSTANTIATE_TEST_SUITE_P(Table, ExtremeNetwork,
                         testing::Values(kNaN, kInf, -kInf, 1e300, -1e300, DBL_MAX, -DBL_MAX, 1e6,
                                         -1e6));

}  // namespace
}  // namespace quillmere
