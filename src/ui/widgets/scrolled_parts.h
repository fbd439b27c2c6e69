#pragma once

class QScrollArea;
class QSize;
class QWidget;

namespace quillmere {

// Fills `window` with a scroll area that holds `parts`, the widget that lays out everything the
// window shows: no frame, no margin, no tab stop of its own, and no bar while the window is at
// least as large as the parts' least size. On a screen smaller than that (a laptop at scale 2)
// the window can stay within the screen, and its parts scroll. Such a window tells its size hints
// from the parts' (sizeHint(): theirs; minimumSizeHint(): ScrolledLeastSize), as a scroll area
// asks for little room of its own.
QScrollArea* PutPartsInScrollArea(QWidget& window, QWidget& parts);

// The least size a window whose parts scroll asks for: the parts' own, within a small bound.
QSize ScrolledLeastSize(const QWidget& parts);

}  // namespace quillmere
