#pragma once

#include <vector>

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

// What DrawError is given for one column.
struct ErrorColumn {
  double totalError = 0;
  float meanError = 0;
};

// The same pixels as DrawError for each of `columns` in turn, on a chart drawn at pen width 1 (as
// the error chart always is): scrolls by all the columns at once, then paints each where DrawError
// would have left it. Each column DrawError paints covers that whole column and nothing else, so
// what the single scrolls would have moved in between is painted over either way.
void DrawErrorColumns(PictureArea& tPic, const std::vector<ErrorColumn>& columns);

// Moves the contents of tPic one pixel to the left.
void ScrollPictureLeft(PictureArea& tPic);

}  // namespace quillmere
