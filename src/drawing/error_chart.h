#pragma once

#include "drawing/picture_area.h"

namespace quillmere {

// Advances the error chart in tPic by one column: scrolls everything one pixel to the left, then
// paints the last column, from the curve at row H - (totalError + 0.01) x 34 down in the pen
// colour and up in a colour from green (no error) to red (1.1 or more), and a white point at
// row H - meanError x 45. totalError is the number the total-error text shows. Never writes
// PenColor or DrawWidth.
//
// Rows beyond the inside are clamped to -1 and H, which paints the same column. A NaN or
// infinitely large totalError counts as an error above the scale: the whole column in the pen
// colour. A meanError of NaN draws no point.
void DrawError(PictureArea& tPic, double totalError, float meanError);

// Moves the contents of tPic one pixel to the left.
void ScrollPictureLeft(PictureArea& tPic);

}  // namespace quillmere
