#include "periodic_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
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
    connect(&m_fallback, &QTimer::timeout, this, &PeriodicTimer::timeout);
  }
}

PeriodicTimer::~PeriodicTimer() {
  m_notifier.reset();
  if (m_fd >= 0) ::close(m_fd);
}

void PeriodicTimer::setInterval(int milliseconds) {
  m_interval = milliseconds < 0 ? 0 : milliseconds;
  m_fallback.setInterval(m_interval);
  if (m_active) arm(true);
}

void PeriodicTimer::start() {
  setActive(true);
}

void PeriodicTimer::stop() {
  setActive(false);
}

void PeriodicTimer::setActive(bool on) {
  m_active = on;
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

void PeriodicTimer::expired() {
  std::uint64_t expirations = 0;
  const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
  if (got != static_cast<ssize_t>(sizeof expirations) || expirations == 0 || !m_active) return;
  Q_EMIT timeout();
}

}  // namespace quillmere
