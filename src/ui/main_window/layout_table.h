#pragma once

#include <optional>
#include <span>

#include "model/parameters.h"

namespace quillmere {

// What kind of widget a layout row makes.
enum class ControlKind { Label, Button, TextBox, ScrollBar, ListBox, Picture };

// The text styles of the window's labels and cells.
enum class TextStyle {
  Default,       // the toolkit's label colours, the window's font (also buttons and the list)
  TableTitle,    // Arial 9.75 pt bold, flat
  TableHeading,  // Arial 8.25 pt bold
  RowInput,      // Arial 8.25 pt bold, flat
  NodeName,      // Arial 9.75 pt bold, text RGB(192, 64, 0)
  LinkCaption,   // Arial 9 pt bold, text RGB(0, 0, 255)
  Value,         // Tahoma 8.25 pt
  Status,        // the window's default font
  Cell,          // Arial 9 pt bold: the training table's text cells
};

// One control of the window: its name (and item number within its array, or -1), kind, place
// and size in twips from the top-left of the client area, caption and style; a weight or bias
// bar and its value label also name the parameter they show.
struct ControlEntry {
  const char* name;
  int index;
  ControlKind kind;
  int left;
  int top;
  int width;
  int height;
  const char* caption;
  TextStyle style;
  std::optional<Parameter> parameter = std::nullopt;
};

// Every control of the main window, in creation order.
std::span<const ControlEntry> LayoutTable();

// The window's client area: the size of its background image, in pixels.
inline constexpr int kClientWidth = 694;
inline constexpr int kClientHeight = 492;

// The window's layout unit: twips at 15 per pixel.
inline constexpr int kTwipsPerPixel = 15;

// A length in twips as whole pixels, rounded to nearest.
constexpr int TwipsToPixels(int twips) {
  return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -(kTwipsPerPixel / 2))) / kTwipsPerPixel;
}

}  // namespace quillmere
