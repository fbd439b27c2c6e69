#pragma once

#include <QWidget>

class QScrollArea;
class QSize;

namespace quillmere {

// A widget to hold a window's parts in its scroll area when their layout's height follows its
// width (a wrapped text). A scroll area takes what the parts answer to heightForWidth as their
// least height; the layout's answer is the height it would like, so the parts would scroll on a
// window that has room for them. This one answers the least height at that width instead (never
// below its own least height), so that they scroll only when they are pressed below it.
class ScrolledParts : public QWidget {
 public:
  using QWidget::QWidget;
  int heightForWidth(int width) const override;
};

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
