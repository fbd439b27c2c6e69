#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "drawing/picture_area.h"

namespace quillmere {

inline void PrintTo(const Color& color, std::ostream* os) {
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

// One call made on a RecordingArea, with its arguments. Unused fields stay 0 or empty.
struct AreaCall {
  enum class Kind { Clear, SetPenColor, SetDrawWidth, DrawLine, DrawCircle, DrawPoint, ScrollLeft };

  Kind kind = Kind::Clear;
  int x1 = 0;  // DrawLine start, DrawCircle centre, DrawPoint place
  int y1 = 0;
  int x2 = 0;  // DrawLine end
  int y2 = 0;
  int radius = 0;              // DrawCircle
  std::int16_t width = 0;      // SetDrawWidth
  std::optional<Color> color;  // SetPenColor, DrawPoint, and the colour of a line or circle

  static AreaCall Clear() { return {}; }
  static AreaCall ScrollLeft() { return Of(Kind::ScrollLeft); }
  static AreaCall SetPenColor(Color c) {
    AreaCall call = Of(Kind::SetPenColor);
    call.color = c;
    return call;
  }
  static AreaCall SetDrawWidth(std::int16_t w) {
    AreaCall call = Of(Kind::SetDrawWidth);
    call.width = w;
    return call;
  }
  static AreaCall Line(int x1, int y1, int x2, int y2, std::optional<Color> c = {}) {
    AreaCall call = Of(Kind::DrawLine);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    call.color = c;
    return call;
  }
  static AreaCall Circle(int cx, int cy, int r, std::optional<Color> c = {}) {
    AreaCall call = Of(Kind::DrawCircle);
    call.x1 = cx;
    call.y1 = cy;
    call.radius = r;
    call.color = c;
    return call;
  }
  static AreaCall Point(int x, int y, Color c) {
    AreaCall call = Of(Kind::DrawPoint);
    call.x1 = x;
    call.y1 = y;
    call.color = c;
    return call;
  }

  friend bool operator==(const AreaCall&, const AreaCall&) = default;

 private:
  static AreaCall Of(Kind kind) {
    AreaCall call;
    call.kind = kind;
    return call;
  }
};

inline void PrintTo(const AreaCall& call, std::ostream* os) {
  using Kind = AreaCall::Kind;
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
class RecordingArea : public PictureArea {
 public:
  static constexpr Color kStartPenColor = Color::Rgb(64, 64, 64);

  RecordingArea(float width, float height) : m_width(width), m_height(height) {}

  float InnerWidth() const override { return m_width; }
  float InnerHeight() const override { return m_height; }

  void Clear() override { calls.push_back(AreaCall::Clear()); }
  void SetPenColor(Color color) override {
    penColor = color;
    calls.push_back(AreaCall::SetPenColor(color));
  }
  void SetDrawWidth(std::int16_t width) override {
    drawWidth = width;
    calls.push_back(AreaCall::SetDrawWidth(width));
  }
  void DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color) override {
    calls.push_back(AreaCall::Line(x1, y1, x2, y2, color));
  }
  void DrawCircle(int cx, int cy, int radius, std::optional<Color> color) override {
    calls.push_back(AreaCall::Circle(cx, cy, radius, color));
  }
  void DrawPoint(int x, int y, Color color) override {
    calls.push_back(AreaCall::Point(x, y, color));
  }
  void ScrollLeft() override { calls.push_back(AreaCall::ScrollLeft()); }

  // The calls of one kind, in order.
  std::vector<AreaCall> CallsOf(AreaCall::Kind kind) const {
    std::vector<AreaCall> found;
    for (const AreaCall& call : calls) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

  std::vector<AreaCall> calls;
  Color penColor = kStartPenColor;
  std::int16_t drawWidth = 1;

 private:
  float m_width;
  float m_height;
};

}  // namespace quillmere
