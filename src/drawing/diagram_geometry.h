#pragma once

#include <array>

#include "model/network.h"
#include "model/parameters.h"

namespace quillmere {

// A pixel of a picture area's inside: (0, 0) is the top-left pixel.
struct DiagramPlace {
  int x = 0;
  int y = 0;
  friend bool operator==(const DiagramPlace&, const DiagramPlace&) = default;
};

// Where the network diagram puts its five nodes in an inside of width x height pixels: columns at
// round(0.1 W), round(0.55 W), round(0.85 W), rows at round(0.15 H), round(0.5 H), round(0.85 H).
struct DiagramPlaces {
  DiagramPlace input1;
  DiagramPlace input2;
  DiagramPlace hidden1;
  DiagramPlace hidden2;
  DiagramPlace output;
};

DiagramPlaces DiagramNodePlaces(double width, double height);

// A node of the diagram: where it sits, and how many pixels of disc size a unit of its Delta
// gives (the sign is dropped).
struct DiagramNode {
  NodeId node;
  DiagramPlace place;
  double deltaScale;
};

// HN(1), HN(2) and ON, in the order the diagram paints their discs.
std::array<DiagramNode, 3> DiagramNodes(const DiagramPlaces& at);

// A link of the diagram: the weight it shows and the places of its two ends.
struct DiagramLink {
  Parameter weight;
  DiagramPlace from;
  DiagramPlace to;
};

// The six links in the order the diagram paints them: what comes later lies on top.
std::array<DiagramLink, 6> DiagramLinks(const DiagramPlaces& at);

// What the diagram shows at a point: one of the three nodes, one of the six links (in the order
// of the parameters they show), or nothing.
enum class DiagramItem {
  None,
  Hidden1,
  Hidden2,
  Output,
  Hidden1Weight1,  // input 1 -> HN(1)
  Hidden1Weight2,  // input 2 -> HN(1)
  Hidden2Weight1,  // input 1 -> HN(2)
  Hidden2Weight2,  // input 2 -> HN(2)
  OutputWeight1,   // HN(1) -> ON
  OutputWeight2,   // HN(2) -> ON
};

// Nearer than this to a node's centre always finds the node, however small its disc.
inline constexpr double kNodeReach = 8.0;
// Nearer than this to a link's line always finds the link, however thin it is drawn.
inline constexpr double kLinkReach = 4.0;

// The item of net's diagram, drawn in an inside of width x height pixels, that lies on top at
// pixel (x, y): the bias discs (within their radius or kNodeReach), then the links (within half
// their width or kLinkReach), then the delta discs, each group topmost first as the diagram
// paints them.
DiagramItem DiagramItemAt(const Network& net, double width, double height, double x, double y);

}  // namespace quillmere
