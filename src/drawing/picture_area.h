#pragma once

#include <cstdint>
#include <optional>

namespace quillmere {

// A colour: either a fixed RGB triple or one of the desktop's system colours by number
// (5 window background, 8 window text, 11 inactive border, 12 application workspace).
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  int system = -1;  // the system colour's number, or -1 for the RGB triple

  static constexpr Color Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color{red, green, blue, -1};
  }
  static constexpr Color System(int number) { return Color{0, 0, 0, number}; }
  bool isSystem() const { return system >= 0; }
  friend bool operator==(const Color&, const Color&) = default;
};

// One of the window's two drawing areas. Pixel coordinates: (0, 0) is the top-left pixel of
// the inside, x to the right, y downwards. Whatever falls outside the inside is cut off.
// The pen is solid and replaces the pixels under it; shapes are outlines only.
class PictureArea {
 public:
  virtual ~PictureArea() = default;

  virtual float InnerWidth() const = 0;   // the inside's width in pixels
  virtual float InnerHeight() const = 0;  // the inside's height in pixels

  // Fills the whole inside with the background colour.
  virtual void Clear() = 0;
  // The colour of later lines and circles drawn without a colour of their own.
  virtual void SetPenColor(Color color) = 0;
  // The pen width in pixels for later lines, circles and points; at least 1.
  virtual void SetDrawWidth(std::int16_t width) = 0;
  // A straight line of the pen's width from (x1, y1) to (x2, y2), the start point painted.
  virtual void DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color = {}) = 0;
  // A circle outline; the stroke is centred on the radius: radius r at width w covers the
  // distances r - w/2 to r + w/2 from the centre. The inside stays as it was.
  virtual void DrawCircle(int cx, int cy, int radius, std::optional<Color> color = {}) = 0;
  // The point (x, y) in the colour, as wide as the pen: one pixel at width 1.
  virtual void DrawPoint(int x, int y, Color color) = 0;
  // Moves every pixel one column to the left; column 0 is lost, the last column keeps its pixels.
  virtual void ScrollLeft() = 0;
  // The same as `columns` ScrollLeft calls in a row; an area may do it at once.
  virtual void ScrollLeftBy(int columns) {
    for (int i = 0; i < columns; ++i) ScrollLeft();
  }
};

}  // namespace quillmere
