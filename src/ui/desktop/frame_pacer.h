#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace quillmere {

// Lets a top-level window repaint at most once per refresh interval of its screen (60 Hz where
// the screen does not tell). Every widget stays up to date in its state at once; only the window
// system's repaint, which Qt asks for with an UpdateRequest event to the window, waits: a request
// that comes sooner than one interval after the last repaint is held and sent when the interval
// is over, so the screen always shows the final state. A request after an idle interval, such as
// the one after a single click, goes through at once.
class FramePacer : public QObject {
  Q_OBJECT

 public:
  // Paces `window`, a top-level widget, for as long as both live.
  explicit FramePacer(QWidget& window);

  // The shortest time between two repaints, in milliseconds.
  double intervalMs() const;
  // True while a repaint is being held back.
  bool isHolding() const { return m_release.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();

  QWidget& m_window;
  QElapsedTimer m_sinceRepaint;  // invalid until the first repaint
  QTimer m_release;              // sends the held request when the interval is over
  bool m_releasing = false;
};

}  // namespace quillmere
