#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/picture_area.h"

namespace quillmere {

// One call made on a picture area, with its arguments. Unused fields stay 0 or empty.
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

// A picture area that draws nothing and keeps every call made on it, in order. Replayed on an
// area of the same inside size it makes the same calls there, which draw the same pixels; two
// equal recordings are the same drawing.
class PictureRecording : public PictureArea {
 public:
  PictureRecording(float width, float height) : m_width(width), m_height(height) {}

  float InnerWidth() const override { return m_width; }
  float InnerHeight() const override { return m_height; }
  void Clear() override;
  void SetPenColor(Color color) override;
  void SetDrawWidth(std::int16_t width) override;
  void DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color = {}) override;
  void DrawCircle(int cx, int cy, int radius, std::optional<Color> color = {}) override;
  void DrawPoint(int x, int y, Color color) override;
  void ScrollLeft() override;

  // Makes every recorded call on `area`, in order.
  void Replay(PictureArea& area) const;

  // The same inside size and the same calls in the same order.
  friend bool operator==(const PictureRecording& a, const PictureRecording& b) {
    return a.m_width == b.m_width && a.m_height == b.m_height && a.calls == b.calls;
  }

  std::vector<AreaCall> calls;  // in the order they were made

 private:
  float m_width;
  float m_height;
};

}  // namespace quillmere
