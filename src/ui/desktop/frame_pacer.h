#pragma once

#include <QObject>

class QWidget;

namespace quillmere {

class FrameClock;

// Lets a top-level window repaint at most once a frame of the frame clock. Every widget stays up
// to date in its state at once; only the window system's repaint, which Qt asks for with an
// UpdateRequest event to the window, waits: a request that comes sooner than a frame after the
// last one is held and sent at the clock's next frame, so the screen always shows the final
// state. A request after a quiet frame, such as the one after a single click, goes through at
// once, and counts as the clock's frame.
class FramePacer : public QObject {
  Q_OBJECT

 public:
  // Paces `window`, a top-level widget, on `clock`, for as long as all three live.
  FramePacer(QWidget& window, FrameClock& clock);

  // The shortest time between two repaints, in milliseconds.
  double intervalMs() const;
  // True while a repaint is being held back.
  bool isHolding() const { return m_holding; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void release();

  QWidget& m_window;
  FrameClock& m_clock;
  bool m_holding = false;
  bool m_releasing = false;
};

}  // namespace quillmere
