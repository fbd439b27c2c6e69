/*
 * Paints the network in layers on a cleared area: delta discs, then links, then bias discs, so a
 * delta disc shows only where it reaches beyond what lies on it. Each value is first scaled to a
 * whole number, whose magnitude sets the size and, for links and biases, whose sign picks the
 * colour. Because their factor is -2, positive weights and biases come out green and negative ones
 * red.
 */
#include "drawing/network_diagram.h"

#include <algorithm>

#include "drawing/diagram_geometry.h"
#include "model/whole_number.h"

namespace quillmere {
namespace {

constexpr Color kGreen = Color::Rgb(0, 255, 0);
constexpr Color kRed = Color::Rgb(255, 0, 0);
constexpr Color kBlue = Color::Rgb(0, 0, 255);
constexpr Color kBlack = Color::Rgb(0, 0, 0);
constexpr Color kDeltaColor = Color::System(12);

// |t| capped at limit, also for INT32_MIN.
std::int32_t cappedMagnitude(std::int32_t t, std::int32_t limit) {
  // Negating in 64 bits gives 2147483648 for INT32_MIN, which int32 cannot hold; the cap then
  // brings it back into range.
  const std::int64_t magnitude = t < 0 ? -static_cast<std::int64_t>(t) : t;
  return static_cast<std::int32_t>(std::min<std::int64_t>(magnitude, limit));
}

std::int16_t drawWidth(std::int32_t width) {
  // The cast does not clamp, so callers cap first: links at 32767, discs at 2 x 16383 = 32766.
  return static_cast<std::int16_t>(width);
}

// Either end of a link lies at a node inside the area; a pen of kMaxDrawWidth already covers
// everything of the area within 16383 pixels of the line, as any wider pen would.
std::int16_t linkWidth(std::int32_t t) {
  return drawWidth(cappedMagnitude(t, kMaxDrawWidth));
}

}  // namespace

void DrawNetwork(PictureArea& tPic, const Network& net) {
  const DiagramPlaces at = DiagramNodePlaces(tPic.InnerWidth(), tPic.InnerHeight());
  const std::array<DiagramNode, 3> nodes = DiagramNodes(at);

  tPic.Clear();
  for (const DiagramNode& node : nodes) {
    DrawDelta(tPic, ToWholeNumber(node.deltaScale * NodeOf(net, node.node).Delta), node.place.x,
              node.place.y);
  }
  for (const DiagramLink& link : DiagramLinks(at)) {
    // The pen must be set before each line, which draws with it. A weight of 1.5 gives -3, green
    // and 3 wide; 0.2 gives -0.4, which rounds to 0, so blue and 1 wide.
    SetColorAndDrawWidth(tPic, ToWholeNumber(-2.0 * ValueOf(net, link.weight)));
    tPic.DrawLine(link.from.x, link.from.y, link.to.x, link.to.y);
  }
  for (const DiagramNode& node : nodes) {
    DrawNode(tPic, ToWholeNumber(-2.0 * NodeOf(net, node.node).Bias), node.place.x, node.place.y);
  }
}

void SetColorAndDrawWidth(PictureArea& tPic, std::int32_t tWeight) {
  if (tWeight < 0) {
    tPic.SetPenColor(kGreen);
    tPic.SetDrawWidth(linkWidth(tWeight));
  } else if (tWeight > 0) {
    tPic.SetPenColor(kRed);
    tPic.SetDrawWidth(linkWidth(tWeight));
  } else {
    tPic.SetPenColor(kBlue);
    tPic.SetDrawWidth(1);
  }
}

void DrawNode(PictureArea& tPic, std::int32_t tWeight, int tX, int tY) {
  Color color = kBlue;
  std::int32_t s = 1;
  if (tWeight < 0) {
    color = kGreen;
    s = cappedMagnitude(tWeight, kMaxDiscSize);
  } else if (tWeight > 0) {
    color = kRed;
    s = cappedMagnitude(tWeight, kMaxDiscSize);
  }
  tPic.SetPenColor(color);
  tPic.SetDrawWidth(drawWidth(2 * s));
  // The black circle goes first so that the second covers all but its edge: for s = 5 the black
  // reaches radius 11 and the colour radius 10, leaving a rim of one pixel.
  tPic.DrawCircle(tX, tY, s + 1, kBlack);
  tPic.DrawCircle(tX, tY, s);
}

void DrawDelta(PictureArea& tPic, std::int32_t tWeight, int tX, int tY) {
  // Only the size of the value shows, not its sign: -20 and 20 both give s = 20, a disc of radius
  // 40 inside its rim.
  const std::int32_t s = tWeight == 0 ? 1 : cappedMagnitude(tWeight, kMaxDiscSize);
  tPic.SetDrawWidth(drawWidth(2 * s));
  tPic.DrawCircle(tX, tY, s + 1, kBlack);
  tPic.DrawCircle(tX, tY, s, kDeltaColor);
}

}  // namespace quillmere
