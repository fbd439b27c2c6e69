#pragma once

#include <QImage>

namespace quillmere {

// The window's background: 694 x 492 pixels of white squared paper with a sketch of the 2-2-1
// network in the lower right and loose strokes in the upper left, rendered at the given device
// pixel ratio (the result carries that ratio, so it still measures 694 x 492 when painted).
QImage DrawBackgroundImage(qreal devicePixelRatio = 1.0);

}  // namespace quillmere
