/*
 * Lays out the network diagram and finds what lies under a point. DrawNetwork takes its places,
 * paint order and delta scales from the tables here, and DiagramItemAt walks the same tables
 * backwards, so the item found is the one painted on top. The radius and width helpers repeat the
 * scaling and caps of DrawNode, DrawDelta and SetColorAndDrawWidth, so a change to either side
 * needs the same change in the other.
 */
#include "drawing/diagram_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "drawing/network_diagram.h"
#include "model/whole_number.h"

namespace quillmere {
namespace {

double magnitude(std::int32_t t, std::int32_t limit) {
  // The magnitude is taken as a double because negating INT32_MIN as an int would overflow.
  return std::min(std::fabs(double(t)), double(limit));
}

// The outer radius of a disc of size s: the black rim of radius s + 1 is drawn 2s wide.
double discRadius(std::int32_t t) {
  // Zero is drawn as size 1, which gives radius 3; t = -5 gives s = 5 and radius 11.
  const double s = t == 0 ? 1.0 : magnitude(t, kMaxDiscSize);
  return 2.0 * s + 1.0;
}

double linkHalfWidth(double weight) {
  // A weight of 3 gives t = -6, a pen 6 wide that reaches 3 pixels to either side of the line.
  const std::int32_t t = ToWholeNumber(-2.0 * weight);
  return t == 0 ? 0.5 : magnitude(t, kMaxDrawWidth) / 2.0;
}

double distanceToPlace(DiagramPlace place, double x, double y) {
  return std::hypot(x - place.x, y - place.y);
}

double distanceToSegment(DiagramPlace a, DiagramPlace b, double x, double y) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double along = 0.0;
  // The point's projection as a share of the segment, held to 0 to 1 so that beyond an end the
  // distance is to that end. When both ends fall on one pixel the share stays 0, which avoids a
  // division by zero.
  if (length2 > 0) along = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
  return std::hypot(x - (a.x + along * dx), y - (a.y + along * dy));
}

// The item a node or a link is found as.
DiagramItem itemOf(NodeId node) {
  // Right only while NodeId counts from 0 in the order of the three node items.
  return static_cast<DiagramItem>(static_cast<int>(DiagramItem::Hidden1) + static_cast<int>(node));
}

DiagramItem itemOf(Parameter weight) {
  // Likewise, Parameter's weights must count from 0 in the order of the six link items.
  return static_cast<DiagramItem>(static_cast<int>(DiagramItem::Hidden1Weight1) +
                                  static_cast<int>(weight));
}

}  // namespace

DiagramPlaces DiagramNodePlaces(double width, double height) {
  // An inside of 200 x 100 gives columns 20, 110 and 170 and rows 15, 50 and 85.
  const int inputColumn = ToPixel(0.1 * width);
  const int hiddenColumn = ToPixel(0.55 * width);
  const int outputColumn = ToPixel(0.85 * width);
  const int topRow = ToPixel(0.15 * height);
  const int middleRow = ToPixel(0.5 * height);
  const int bottomRow = ToPixel(0.85 * height);
  return DiagramPlaces{{inputColumn, topRow},
                       {inputColumn, bottomRow},
                       {hiddenColumn, topRow},
                       {hiddenColumn, bottomRow},
                       {outputColumn, middleRow}};
}

std::array<DiagramNode, 3> DiagramNodes(const DiagramPlaces& at) {
  // A Delta of 0.01 gives a disc size of 20 at a hidden node but 3 at the output.
  return {{{NodeId::Hidden1, at.hidden1, -2000.0},
           {NodeId::Hidden2, at.hidden2, -2000.0},
           {NodeId::Output, at.output, -300.0}}};
}

std::array<DiagramLink, 6> DiagramLinks(const DiagramPlaces& at) {
  return {{{Parameter::Hidden2Weight1, at.input1, at.hidden2},
           {Parameter::Hidden1Weight1, at.input1, at.hidden1},
           {Parameter::Hidden1Weight2, at.input2, at.hidden1},
           {Parameter::Hidden2Weight2, at.input2, at.hidden2},
           {Parameter::OutputWeight1, at.hidden1, at.output},
           {Parameter::OutputWeight2, at.hidden2, at.output}}};
}

DiagramItem DiagramItemAt(const Network& net, double width, double height, double x, double y) {
  const DiagramPlaces at = DiagramNodePlaces(width, height);
  const std::array<DiagramNode, 3> nodes = DiagramNodes(at);
  const std::array<DiagramLink, 6> links = DiagramLinks(at);
  // Topmost first: the bias discs, the links, then the delta discs, each in reverse paint order.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    const double radius = discRadius(ToWholeNumber(-2.0 * NodeOf(net, node->node).Bias));
    // A bias of 1 has radius 5 but is still found up to 8 pixels away.
    if (distanceToPlace(node->place, x, y) <= std::max(radius, kNodeReach)) {
      return itemOf(node->node);
    }
  }
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const double reach = linkHalfWidth(ValueOf(net, link->weight));
    if (distanceToSegment(link->from, link->to, x, y) <= std::max(reach, kLinkReach)) {
      return itemOf(link->weight);
    }
  }
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    const double radius =
        discRadius(ToWholeNumber(node->deltaScale * NodeOf(net, node->node).Delta));
    // No minimum reach is needed here: the bias pass has already claimed the centre, so a delta
    // disc is found only where it sticks out beyond the bias discs and links.
    if (distanceToPlace(node->place, x, y) <= radius) return itemOf(node->node);
  }
  return DiagramItem::None;
}

}  // namespace quillmere
