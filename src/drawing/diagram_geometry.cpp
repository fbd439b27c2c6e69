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
  return std::min(std::fabs(double(t)), double(limit));
}

// The outer radius of a disc of size s: the black rim of radius s + 1 is drawn 2s wide.
double discRadius(std::int32_t t) {
  const double s = t == 0 ? 1.0 : magnitude(t, kMaxDiscSize);
  return 2.0 * s + 1.0;
}

double linkHalfWidth(double weight) {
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
  if (length2 > 0) along = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
  return std::hypot(x - (a.x + along * dx), y - (a.y + along * dy));
}

struct Node {
  DiagramItem item;
  DiagramPlace place;
  double biasRadius;
  double deltaRadius;
};

struct Link {
  DiagramItem item;
  DiagramPlace from;
  DiagramPlace to;
  double reach;
};

}  // namespace

DiagramPlaces DiagramNodePlaces(double width, double height) {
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

DiagramItem DiagramItemAt(const Network& net, double width, double height, double x, double y) {
  const DiagramPlaces at = DiagramNodePlaces(width, height);
  // Topmost first: the diagram paints HN(1), HN(2), ON and the links in the reverse order.
  const std::array<Node, 3> nodes{{
      {DiagramItem::Output, at.output, discRadius(ToWholeNumber(-2.0 * net.ON.Bias)),
       discRadius(ToWholeNumber(-300.0 * net.ON.Delta))},
      {DiagramItem::Hidden2, at.hidden2, discRadius(ToWholeNumber(-2.0 * net.HN(2).Bias)),
       discRadius(ToWholeNumber(-2000.0 * net.HN(2).Delta))},
      {DiagramItem::Hidden1, at.hidden1, discRadius(ToWholeNumber(-2.0 * net.HN(1).Bias)),
       discRadius(ToWholeNumber(-2000.0 * net.HN(1).Delta))},
  }};
  const std::array<Link, 6> links{{
      {DiagramItem::OutputWeight2, at.hidden2, at.output, linkHalfWidth(net.ON.Weight(2))},
      {DiagramItem::OutputWeight1, at.hidden1, at.output, linkHalfWidth(net.ON.Weight(1))},
      {DiagramItem::Hidden2Weight2, at.input2, at.hidden2, linkHalfWidth(net.HN(2).Weight(2))},
      {DiagramItem::Hidden1Weight2, at.input2, at.hidden1, linkHalfWidth(net.HN(1).Weight(2))},
      {DiagramItem::Hidden1Weight1, at.input1, at.hidden1, linkHalfWidth(net.HN(1).Weight(1))},
      {DiagramItem::Hidden2Weight1, at.input1, at.hidden2, linkHalfWidth(net.HN(2).Weight(1))},
  }};

  for (const Node& node : nodes) {
    if (distanceToPlace(node.place, x, y) <= std::max(node.biasRadius, kNodeReach)) {
      return node.item;
    }
  }
  for (const Link& link : links) {
    if (distanceToSegment(link.from, link.to, x, y) <= std::max(link.reach, kLinkReach)) {
      return link.item;
    }
  }
  for (const Node& node : nodes) {
    if (distanceToPlace(node.place, x, y) <= node.deltaRadius) return node.item;
  }
  return DiagramItem::None;
}

}  // namespace quillmere
