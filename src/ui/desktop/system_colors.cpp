/*
 * Turns a picture's colour into one that widgets can paint with: a system colour is resolved by
 * its number, any other is built from its r, g and b.
 */
#include "system_colors.h"

namespace quillmere {

QColor SystemColor(int number, const QPalette& palette) {
  switch (number) {
    case 5:
      // The Active group is named outright, so the colour stays the same when the window loses
      // focus.
      return palette.color(QPalette::Active, QPalette::Base);
    case 8:
      return palette.color(QPalette::Active, QPalette::Text);
    case 11:
      return QColor(212, 208, 200);
    case 12:
      return QColor(128, 128, 128);
    default:
      return QColor(0, 0, 0);
  }
}

QColor ToQColor(const Color& color, const QPalette& palette) {
  if (color.isSystem()) return SystemColor(color.system, palette);
  return QColor(color.r, color.g, color.b);
}

}  // namespace quillmere
