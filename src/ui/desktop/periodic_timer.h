#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace quillmere {

// A periodic timer that keeps its beat. Qt's timers round every wait up to a whole millisecond,
// so a 1 ms timer whose handler takes half a millisecond fires only about every 1.5 ms. This one
// is driven by the kernel (a Linux timerfd): ticks fall on the interval's grid as long as the
// handler is shorter than the interval, and expirations missed meanwhile count as one tick.
// Where no timerfd can be had it falls back to a precise QTimer.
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

 Q_SIGNALS:
  void timeout();

 private:
  void expired();
  void setActive(bool on);
  void arm(bool on);

  int m_interval = 0;
  bool m_active = false;
  int m_fd = -1;
  std::unique_ptr<QSocketNotifier> m_notifier;
  QTimer m_fallback;
};

}  // namespace quillmere
