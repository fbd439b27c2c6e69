#pragma once

#include <QColor>
#include <QPalette>

#include "drawing/picture_area.h"

namespace quillmere {

// The desktop's system colour by number: 5 (window background) is the palette's Base, 8 (window
// text) its Text; 11 (inactive border) is RGB(212, 208, 200) and 12 (application workspace)
// RGB(128, 128, 128), which no palette role matches; any other number gives black.
QColor SystemColor(int number, const QPalette& palette);

// The colour as the widgets paint it, system colours resolved against the palette.
QColor ToQColor(const Color& color, const QPalette& palette);

}  // namespace quillmere
