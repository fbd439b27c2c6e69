#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QScreen;

namespace quillmere {

// The one clock of every view that follows the program's state: frame() comes at most once a
// frame of the screen (and never more than kMostFramesPerSecond times a second), and only when
// a view has asked for it, so that while nothing changes nothing runs. A view that finds
// something to show asks for a frame (request()); whatever it asks before the frame comes, it
// gets one frame. Something under way that wants frames for as long as it lasts (a progress bar)
// holds the clock (hold(), release()) instead of asking again at each frame.
//
// A frame never comes in the middle of a change: while the clock is suspended (a training run
// yielding to the event loop between its steps), a frame that falls due waits, and comes as the
// last suspension is resumed, when the change is whole. The next frame is due a frame after the
// last one came.
class FrameClock : public QObject {
  Q_OBJECT

 public:
  // Never more frames a second than this, whatever the screen: enough to follow training, and a
  // bound on what the views cost the training runs.
  static constexpr double kMostFramesPerSecond = 60;

  explicit FrameClock(QObject* parent = nullptr);

  // The frames of `screen` from now on; no screen counts as a 60 Hz one.
  void setScreen(const QScreen* screen);
  // The time between two frames, in milliseconds.
  double intervalMs() const { return m_intervalMs; }

  // Asks for one frame: frame() comes at the next frame, at once after a quiet spell.
  void request();
  // Keeps the frames coming, one a frame, until as many release() calls as hold() calls.
  void hold();
  void release();

  // Takes a frame now, for a window's repaint, when one may come (a whole frame since the last,
  // none waiting, nothing under way): true when taken; the frames asked for then come a frame
  // later.
  bool takeFrame();

  // Frames wait until as many resume() calls as suspend() calls; then a frame that fell due
  // meanwhile comes at once.
  void suspend();
  void resume();

  // True while a frame is asked for or held and has not come yet.
  bool pending() const { return m_asked || m_holds > 0; }
  // The milliseconds until the frame asked for comes, 0 when it waits for a change to end; -1
  // when none is asked for.
  int untilFrameMs() const;
  // How many frames have come.
  long long frames() const { return m_frames; }

 Q_SIGNALS:
  // A frame of the screen: the views that asked for it show what they have.
  void frame();

 private:
  void schedule();
  void due();
  void tick();

  QTimer m_timer;
  QElapsedTimer m_sinceFrame;  // invalid until the first frame
  double m_intervalMs;
  int m_holds = 0;
  int m_suspended = 0;
  bool m_asked = false;    // a frame was asked for since the last one
  bool m_waiting = false;  // a frame fell due while suspended
  long long m_frames = 0;
};

}  // namespace quillmere
