#include "periodic_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace quillmere {

PeriodicTimer::PeriodicTimer(QObject* parent) : QObject(parent) {
  m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (m_fd >= 0) {
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PeriodicTimer::expired);
  } else {
    m_fallback.setTimerType(Qt::PreciseTimer);
    connect(&m_fallback, &QTimer::timeout, this, [this] {
      ++m_expirations;
      ++m_ticksEmitted;
      Q_EMIT timeout();
    });
  }
}

PeriodicTimer::~PeriodicTimer() {
  m_notifier.reset();
  if (m_fd >= 0) ::close(m_fd);
}

void PeriodicTimer::setInterval(int milliseconds) {
  m_interval = milliseconds < 0 ? 0 : milliseconds;
  m_fallback.setInterval(m_interval);
  if (m_active) {
    m_owed = std::min(m_owed, maxOwedTicks());
    arm(true);
  }
}

void PeriodicTimer::start() {
  setActive(true);
}

void PeriodicTimer::stop() {
  setActive(false);
}

void PeriodicTimer::setActive(bool on) {
  m_active = on;
  m_owed = 0;
  if (m_fd >= 0) {
    arm(on);
  } else if (on) {
    m_fallback.start();
  } else {
    m_fallback.stop();
  }
}

void PeriodicTimer::arm(bool on) {
  // An interval of 0 still needs a first expiry: a timerfd with a zero value is disarmed.
  const long nanoseconds = on ? (m_interval > 0 ? m_interval * 1000000L : 1000L) : 0;
  itimerspec entry{};
  entry.it_interval.tv_sec = nanoseconds / 1000000000L;
  entry.it_interval.tv_nsec = nanoseconds % 1000000000L;
  entry.it_value = entry.it_interval;
  timerfd_settime(m_fd, 0, &entry, nullptr);
  m_notifier->setEnabled(on);
  if (!on) {
    std::uint64_t pending = 0;
    while (::read(m_fd, &pending, sizeof pending) > 0) {
    }
  }
}

void PeriodicTimer::readExpirations() {
  std::uint64_t expirations = 0;
  const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
  if (got != static_cast<ssize_t>(sizeof expirations) || !m_active) return;
  // More than a billion intervals (a stall of days) count as a billion.
  const int count = int(std::min<std::uint64_t>(expirations, 1'000'000'000));
  const int owed = std::max(0, std::min(count, maxOwedTicks() - m_owed));
  m_owed += owed;
  m_expirations += count;
  m_ticksDropped += count - owed;
}

void PeriodicTimer::expired() {
  readExpirations();
  emitOwed();
}

void PeriodicTimer::emitOwed() {
  if (m_emitting || !m_active || m_owed == 0) return;  // a handler under way is followed
  m_emitting = true;
  --m_owed;
  ++m_ticksEmitted;
  Q_EMIT timeout();
  m_emitting = false;
  // The next owed tick follows from an event of its own, so that the events waiting meanwhile
  // are handled between the two. A stop inside the handler has forgotten what was owed.
  if (m_active && m_owed > 0 && !m_followPosted) {
    m_followPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          m_followPosted = false;
          emitOwed();
        },
        Qt::QueuedConnection);
  }
}

}  // namespace quillmere
