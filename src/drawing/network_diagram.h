#pragma once

#include <cstdint>

#include "drawing/picture_area.h"
#include "model/network.h"

namespace quillmere {

// The widest pen any drawing operation sets: the largest 16-bit DrawWidth.
inline constexpr std::int16_t kMaxDrawWidth = 32767;
// The largest disc size s of DrawNode and DrawDelta, so that their DrawWidth 2s still fits. A disc
// of that size has a radius of 32766 pixels and so covers any area a real window holds.
inline constexpr std::int32_t kMaxDiscSize = kMaxDrawWidth / 2;

// Clears tPic and draws the network from net: a grey disc per node for its Delta, a line per
// weight coloured and widened by it, then a disc per node for its Bias. Node places come from
// the inside size: columns at 0.1, 0.55, 0.85 of the width, rows at 0.15, 0.5, 0.85 of the
// height. Weights, biases and deltas are scaled and rounded to whole numbers saturating at the
// int32 limits; a NaN among them counts as 0 (a blue line of width 1, a blue disc of size 1, a
// delta disc of size 1), as it has neither a sign nor a size.
void DrawNetwork(PictureArea& tPic, const Network& net);

// The pen of one link: tWeight < 0 green, > 0 red, each |tWeight| wide (at most kMaxDrawWidth);
// 0 blue and 1 wide.
void SetColorAndDrawWidth(PictureArea& tPic, std::int32_t tWeight);

// A bias disc at (tX, tY): green for tWeight < 0, red for > 0, each of size s = |tWeight|; blue
// of size 1 for 0. DrawWidth 2s, a black circle of radius s + 1, then one of radius s in the
// pen colour: a disc of radius 2s with a black rim. Leaves PenColor and DrawWidth changed.
void DrawNode(PictureArea& tPic, std::int32_t tWeight, int tX, int tY);

// A delta disc at (tX, tY) of size s = |tWeight|, at least 1: DrawWidth 2s, a black circle of
// radius s + 1, then one of radius s in system colour 12. Leaves PenColor as it was.
void DrawDelta(PictureArea& tPic, std::int32_t tWeight, int tX, int tY);

}  // namespace quillmere
