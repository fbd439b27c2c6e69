/*
 * Records the drawing calls made on a picture area and turns them into readable text for test
 * failure messages. Calls reach the recorder through the overridden area methods, and a test then
 * reads the list, a filtered copy of it or the current pen. The stream operators forward to
 * PrintTo, so streamed values and GoogleTest's own messages read alike.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "drawing/picture_area.h"
#include "drawing/picture_recording.h"

namespace quillmere {

inline void PrintTo(const Color& color, std::ostream* os) {
  // The channels go through int because a byte-sized type would be streamed as a character.
  if (color.isSystem()) {
    *os << "System(" << color.system << ")";
  } else {
    *os << "Rgb(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ")";
  }
}

inline std::ostream& operator<<(std::ostream& os, const Color& color) {
  PrintTo(color, &os);
  return os;
}

inline void PrintTo(const AreaCall& call, std::ostream* os) {
  using Kind = AreaCall::Kind;
  // An optional colour: DrawLine(1, 2, 3, 4) without one, DrawLine(1, 2, 3, 4, Rgb(255, 0, 0))
  // with one.
  const auto colorSuffix = [&] {
    if (call.color) *os << ", " << *call.color;
  };
  switch (call.kind) {
    case Kind::Clear:
      *os << "Clear()";
      return;
    case Kind::ScrollLeft:
      *os << "ScrollLeft()";
      return;
    // The colour is dereferenced unchecked here and for DrawPoint, so calls of these kinds must
    // hold one.
    case Kind::SetPenColor:
      *os << "SetPenColor(" << *call.color << ")";
      return;
    case Kind::SetDrawWidth:
      *os << "SetDrawWidth(" << call.width << ")";
      return;
    case Kind::DrawLine:
      *os << "DrawLine(" << call.x1 << ", " << call.y1 << ", " << call.x2 << ", " << call.y2;
      colorSuffix();
      *os << ")";
      return;
    case Kind::DrawCircle:
      *os << "DrawCircle(" << call.x1 << ", " << call.y1 << ", r " << call.radius;
      colorSuffix();
      *os << ")";
      return;
    case Kind::DrawPoint:
      *os << "DrawPoint(" << call.x1 << ", " << call.y1 << ", " << *call.color << ")";
      return;
  }
}

inline std::ostream& operator<<(std::ostream& os, const AreaCall& call) {
  PrintTo(call, &os);
  return os;
}

// A picture area that draws nothing and lists every call made on it, in order. It also keeps
// the pen as an area would, starting from the set-up every area gets.
class RecordingArea : public PictureRecording {
 public:
  static constexpr Color kStartPenColor = Color::Rgb(64, 64, 64);

  using PictureRecording::PictureRecording;

  void SetPenColor(Color color) override {
    penColor = color;
    // This override only updates the field; listing the call is left to the base.
    PictureRecording::SetPenColor(color);
  }
  void SetDrawWidth(std::int16_t width) override {
    drawWidth = width;
    PictureRecording::SetDrawWidth(width);
  }

  // The calls of one kind, in order.
  std::vector<AreaCall> CallsOf(AreaCall::Kind kind) const {
    // Copies, so later recording leaves the result unchanged; empty when no call matches.
    std::vector<AreaCall> found;
    for (const AreaCall& call : calls) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

  // Inherited constructors apply these initial values too.
  Color penColor = kStartPenColor;
  std::int16_t drawWidth = 1;
};

}  // namespace quillmere
