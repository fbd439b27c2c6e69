/*
 * Checks that the node places and the item reported at a point both agree with what DrawNetwork
 * paints. One test records DrawNetwork's calls on a RecordingArea and compares their line ends and
 * circle centres with DiagramNodePlaces, so a layout change on one side alone fails. The hit tests
 * use a 400 x 200 area and probe points just inside and just outside a reach. What counts as
 * topmost follows the drawing order: delta discs, then links, then bias discs.
 */
#include "drawing/diagram_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "drawing/network_diagram.h"
#include "recording_area.h"

namespace quillmere {

// Found by GoogleTest through the types' namespace.
static void PrintTo(const DiagramPlace& place, std::ostream* os) {
  *os << "(" << place.x << ", " << place.y << ")";
}

// Prints the enumerator's number, so a failure message has to be matched against the enum. Inside
// the unnamed namespace below, argument-dependent lookup would no longer find this overload.
static void PrintTo(DiagramItem item, std::ostream* os) {
  *os << "DiagramItem " << int(item);
}

namespace {

using Kind = AreaCall::Kind;

TEST(DiagramNodePlaces, PutsTheNodesWhereTheDiagramIsDrawn) {
  const DiagramPlaces at = DiagramNodePlaces(400, 200);
  EXPECT_EQ(at.input1, (DiagramPlace{40, 30}));
  EXPECT_EQ(at.input2, (DiagramPlace{40, 170}));
  EXPECT_EQ(at.hidden1, (DiagramPlace{220, 30}));
  EXPECT_EQ(at.hidden2, (DiagramPlace{220, 170}));
  EXPECT_EQ(at.output, (DiagramPlace{340, 100}));
  // Heights 199 and 201 put the middle row at 99.5 and 100.5. Halves go to the even number, so
  // both give 100; rounding halves upwards would give 101 for the second.
  EXPECT_EQ(DiagramNodePlaces(400, 199).output.y, 100);
  EXPECT_EQ(DiagramNodePlaces(400, 201).output.y, 100);
}

TEST(DiagramNodePlaces, AgreeWithEveryLineAndDiscDrawNetworkDraws) {
  Network net;
  net.HN(1).Weight(1) = 1;
  // The sizes include halves that must round alike on both sides, such as a tenth of 395, which is
  // 39.5, and an empty area, where all five nodes fall on (0, 0).
  for (auto [w, h] : std::vector<std::pair<float, float>>{
           {389, 199}, {400, 200}, {395, 205}, {15, 7}, {1, 1}, {0, 0}, {1e6f, 3}}) {
    RecordingArea area(w, h);
    DrawNetwork(area, net);
    const DiagramPlaces at = DiagramNodePlaces(w, h);
    std::vector<std::pair<DiagramPlace, DiagramPlace>> lines;
    std::vector<DiagramPlace> centres;
    for (const AreaCall& call : area.calls) {
      if (call.kind == Kind::DrawLine) lines.push_back({{call.x1, call.y1}, {call.x2, call.y2}});
      if (call.kind == Kind::DrawCircle) centres.push_back({call.x1, call.y1});
    }
    // Comparing whole vectors checks the drawing order too, and that order decides which link is
    // on top where two cross.
    const std::vector<std::pair<DiagramPlace, DiagramPlace>> expectedLines{
        {at.input1, at.hidden2}, {at.input1, at.hidden1}, {at.input2, at.hidden1},
        {at.input2, at.hidden2}, {at.hidden1, at.output}, {at.hidden2, at.output}};
    EXPECT_EQ(lines, expectedLines) << w << " x " << h;
    // A disc is two circles on one centre, and the three nodes are visited twice: six delta
    // circles before the links, then six bias circles after them.
    const std::vector<DiagramPlace> expectedCentres{at.hidden1, at.hidden1, at.hidden2, at.hidden2,
                                                    at.output,  at.output,  at.hidden1, at.hidden1,
                                                    at.hidden2, at.hidden2, at.output,  at.output};
    EXPECT_EQ(centres, expectedCentres) << w << " x " << h;
  }
}

struct HitCase {
  const char* what;
  double x;
  double y;
  DiagramItem item;
};

// In a 400 x 200 inside: input 1 (40, 30), input 2 (40, 170), HN(1) (220, 30), HN(2) (220, 170),
// ON (340, 100).
TEST(DiagramItemAt, FindsWhatLiesOnTopAtAPoint) {
  const Network net;  // all zero: blue links one pixel wide, blue bias discs of radius 3
  // The reach is wider than the paint: a zero bias paints only 3 pixels around a node, yet a point
  // 8 pixels above HN(1) still hits it and one 9 pixels above does not.
  const std::vector<HitCase> cases{
      {"HN(1) centre", 220, 30, DiagramItem::Hidden1},
      {"HN(2) centre", 220, 170, DiagramItem::Hidden2},
      {"ON centre", 340, 100, DiagramItem::Output},
      {"within the node reach above HN(1)", 220, 22, DiagramItem::Hidden1},
      {"beyond the node reach above HN(1)", 220, 21, DiagramItem::None},
      {"middle of input 1 -> HN(1)", 130, 30, DiagramItem::Hidden1Weight1},
      {"4 px off input 1 -> HN(1)", 130, 34, DiagramItem::Hidden1Weight1},
      {"5 px off input 1 -> HN(1)", 130, 35, DiagramItem::None},
      {"middle of input 2 -> HN(2)", 130, 170, DiagramItem::Hidden2Weight2},
      {"near input 1 on input 1 -> HN(2)", 58, 44, DiagramItem::Hidden2Weight1},
      {"near input 2 on input 2 -> HN(1)", 58, 156, DiagramItem::Hidden1Weight2},
      {"where the crossing links meet, the later one lies on top", 130, 100,
       DiagramItem::Hidden1Weight2},
      {"middle of HN(1) -> ON", 280, 65, DiagramItem::OutputWeight1},
      {"middle of HN(2) -> ON", 280, 135, DiagramItem::OutputWeight2},
      {"past the end of a link", 30, 22, DiagramItem::None},
      {"an empty corner", 395, 5, DiagramItem::None},
      {"outside the inside", -50, -50, DiagramItem::None},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(DiagramItemAt(net, 400, 200, c.x, c.y), c.item) << c.what;
  }
}

TEST(DiagramItemAt, WideLinksAndLargeDiscsReachAsFarAsTheyArePainted) {
  Network net;
  net.ON.Weight(2) = -2.5;  // 5 pixels wide: pixel centres within 2.5 of the line are painted
  // The direction across HN(2) -> ON (120, -70) is (0.5025, 0.8614).
  const double acrossX = 70 / std::hypot(120.0, 70.0);
  const double acrossY = 120 / std::hypot(120.0, 70.0);
  // Both offsets lie outside the painted 2.5 pixels, so only kLinkReach decides the result. They
  // start from (280, 135), the middle of the link, which keeps both nodes out of reach.
  for (double off : {3.9, 4.4}) {
    EXPECT_EQ(DiagramItemAt(net, 400, 200, 280 + off * acrossX, 135 + off * acrossY),
              off <= kLinkReach ? DiagramItem::OutputWeight2 : DiagramItem::None)
        << off;
  }
  net.ON.Weight(2) = -5;  // 10 pixels wide: it now reaches 5 pixels
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 280 + 4.9 * acrossX, 135 + 4.9 * acrossY),
            DiagramItem::OutputWeight2);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 280 + 5.2 * acrossX, 135 + 5.2 * acrossY),
            DiagramItem::None);

  // A bias of -5 makes s = 10: a disc of radius 21 that covers the links near its node.
  net.HN(1).Bias = -5;
  // This point is 20 pixels from the centre, inside the radius of 21. The next one is 22 pixels
  // away, where the link shows again.
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 200, 30), DiagramItem::Hidden1);  // on input 1 -> HN(1)
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 198, 30), DiagramItem::Hidden1Weight1);
  // A delta disc lies under the links: it is found only off them.
  net.HN(2).Delta = 0.01;  // s = 20, radius 41
  // Both this point and the next are 30 pixels from HN(2), inside the radius of 41. This one is
  // clear of the links, while (190, 170) lies on input 2 -> HN(2), which is drawn over the delta
  // disc.
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 220, 140), DiagramItem::Hidden2);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 190, 170), DiagramItem::Hidden2Weight2);
  // Taking the delta away makes the same point miss, which proves that the delta disc alone caused
  // the hit.
  net.HN(2).Delta = 0;
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 220, 140), DiagramItem::None);
}

TEST(DiagramItemAt, TreatsNumbersWithoutASizeAsTheDiagramDrawsThem) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  Network net;
  net.HN(1).Weight(1) = kNaN;  // a blue line one pixel wide
  net.ON.Bias = kNaN;          // a blue disc of radius 3
  // A comparison with NaN is false, so a reach computed from NaN could not work as a limit. These
  // four points show that the ordinary reaches of 4 and 8 pixels still apply.
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 130, 34), DiagramItem::Hidden1Weight1);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 130, 35), DiagramItem::None);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 340, 108), DiagramItem::Output);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 340, 109), DiagramItem::None);
  net.HN(2).Bias = -kInf;  // the largest disc, over the whole area
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 395, 5), DiagramItem::Hidden2);
  // The same point found the link before the bias changed. Bias discs are drawn after the links,
  // so the huge disc now hides it.
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 130, 34), DiagramItem::Hidden2);
  EXPECT_EQ(DiagramItemAt(net, 400, 200, 340, 100), DiagramItem::Output);  // drawn later, on top
}

}  // namespace
}  // namespace quillmere
