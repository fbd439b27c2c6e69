/*
 * Keeps drawing calls as data and issues them again later. Each drawing override appends one
 * AreaCall to `calls`, and Replay walks that list from the front, turning each entry back into the
 * matching call on another area. Order matters, because pen colour and width affect the shapes
 * that follow them.
 */
#include "drawing/picture_recording.h"

namespace quillmere {

void PictureRecording::Clear() {
  // Earlier entries stay in the list, so a replay repeats what was drawn before the clear too.
  calls.push_back(AreaCall::Clear());
}

void PictureRecording::SetPenColor(Color color) {
  calls.push_back(AreaCall::SetPenColor(color));
}

void PictureRecording::SetDrawWidth(std::int16_t width) {
  calls.push_back(AreaCall::SetDrawWidth(width));
}

void PictureRecording::DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color) {
  calls.push_back(AreaCall::Line(x1, y1, x2, y2, color));
}

void PictureRecording::DrawCircle(int cx, int cy, int radius, std::optional<Color> color) {
  calls.push_back(AreaCall::Circle(cx, cy, radius, color));
}

void PictureRecording::DrawPoint(int x, int y, Color color) {
  calls.push_back(AreaCall::Point(x, y, color));
}

void PictureRecording::ScrollLeft() {
  calls.push_back(AreaCall::ScrollLeft());
}

void PictureRecording::Replay(PictureArea& area) const {
  using Kind = AreaCall::Kind;
  for (const AreaCall& call : calls) {
    switch (call.kind) {
      case Kind::Clear:
        area.Clear();
        break;
      case Kind::SetPenColor:
        // SetPenColor always stores a colour, so the fallback only serves an entry built without
        // one.
        area.SetPenColor(call.color.value_or(Color{}));
        break;
      case Kind::SetDrawWidth:
        area.SetDrawWidth(call.width);
        break;
      case Kind::DrawLine:
        // An empty colour is passed on empty, so the target uses its current pen colour.
        area.DrawLine(call.x1, call.y1, call.x2, call.y2, call.color);
        break;
      case Kind::DrawCircle:
        area.DrawCircle(call.x1, call.y1, call.radius, call.color);
        break;
      case Kind::DrawPoint:
        area.DrawPoint(call.x1, call.y1, call.color.value_or(Color{}));
        break;
      case Kind::ScrollLeft:
        area.ScrollLeft();
        break;
    }
  }
}

}  // namespace quillmere
