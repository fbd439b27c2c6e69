#pragma once

#include <QScrollArea>

namespace quillmere {

// A scroll area that is a tab stop of its own, so that the keys scroll it: its frame says when it
// has the focus, as every other control's does.
class FocusFramedScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool event(QEvent* event) override;
};

}  // namespace quillmere
