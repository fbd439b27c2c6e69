#pragma once

#include <QLabel>
#include <QTimer>

namespace quillmere {

// A notice in the style of a tooltip that floats over part of a window and says something the
// user should know now: that a pasted text is not a report, that the network has broken down.
// It takes no focus and blocks nothing; it stays until it is hidden, or for a given time. Assistive
// technology hears it as an alert when it appears, and reads its text as its name.
class Notice : public QLabel {
  Q_OBJECT

 public:
  // How long a notice stays, in milliseconds: one that says something went wrong longer than
  // one that says it went well.
  static constexpr int kProblemShownFor = 15000;
  static constexpr int kNewsShownFor = 4000;

  explicit Notice(QWidget* parent);

  // Shows `text` with its top-left corner at `at` (in the parent's coordinates), moved in so that
  // it stays inside the parent, and raised above every other child. A `timeout` above 0 hides it
  // after that many milliseconds.
  void showAt(const QString& text, QPoint at, int timeout = 0);
  // The time it was shown for, in milliseconds, while it waits to hide itself; else 0.
  int shownFor() const { return m_hideTimer.isActive() ? m_hideTimer.interval() : 0; }

 private:
  QTimer m_hideTimer;
};

}  // namespace quillmere
