#pragma once

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <memory>

class QSocketNotifier;

namespace quillmere {

// A periodic timer that keeps its beat. Qt's timers round every wait up to a whole millisecond,
// so a 1 ms timer whose handler takes half a millisecond fires only about every 1.5 ms. This one
// is driven by the kernel (a Linux timerfd): ticks fall on the interval's grid as long as the
// handler is shorter than the interval.
//
// A late tick is made up for: every interval that expires while the thread is busy elsewhere
// (a long handler, a repaint, a dialog opening) is owed one tick, up to maxOwedTicks() of them,
// and the owed ticks are emitted back to back as soon as the thread gets to them, each handler
// run to its end before the next starts and each from an event of its own, so that whatever
// else waits is handled between two of them. Ticks never nest: an expiry that is read while a
// handler runs (inside an event loop the handler turns) adds to the ticks owed and starts
// nothing there. Intervals beyond the bound are dropped, so that a long stall does not turn
// into a long burst; stop() forgets what is owed.
//
// Where no timerfd can be had it falls back to a precise QTimer, which makes up for nothing.
class PeriodicTimer : public QObject {
  Q_OBJECT

 public:
  explicit PeriodicTimer(QObject* parent = nullptr);
  ~PeriodicTimer() override;

  void setInterval(int milliseconds);
  int interval() const { return m_interval; }
  void start();
  void stop();
  bool isActive() const { return m_active; }

  // The longest stall made up for, a frame of a 60 Hz screen, and the most ticks owed at once:
  // as many intervals as fit in it, at least one (so a slow timer makes up one late tick and
  // never bursts).
  static constexpr int kMadeUpMs = 16;
  int maxOwedTicks() const { return m_interval > 0 ? std::max(1, kMadeUpMs / m_interval) : 1; }

  // Since construction: the intervals that expired while the timer was active, the ticks it
  // emitted, and the intervals dropped beyond the bound (the ticks lost).
  long long expirations() const { return m_expirations; }
  long long ticksEmitted() const { return m_ticksEmitted; }
  long long ticksDropped() const { return m_ticksDropped; }

 Q_SIGNALS:
  void timeout();

 private:
  void expired();
  void setActive(bool on);
  void arm(bool on);
  void readExpirations();
  void emitOwed();

  int m_interval = 0;
  bool m_active = false;
  bool m_emitting = false;      // a tick's handler is running
  bool m_followPosted = false;  // an event to emit the next owed tick is on its way
  int m_owed = 0;               // ticks due and not yet emitted
  long long m_expirations = 0;
  long long m_ticksEmitted = 0;
  long long m_ticksDropped = 0;
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  QTimer m_fallback;
};

}  // namespace quillmere
