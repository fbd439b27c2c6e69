#pragma once

#include <QAccessibleWidget>

namespace quillmere {

// A top-level window of the program as assistive technology meets it: a frame, named by its
// title, as a desktop program's main window is (a plain widget would pass for a filler).
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(QWidget* window);

  // Makes every top-level window of the program's own classes a FrameAccessible.
  static void install();
};

}  // namespace quillmere
