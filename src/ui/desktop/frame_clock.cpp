#include "ui/desktop/frame_clock.h"

#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/desktop/refresh_interval.h"

namespace quillmere {
namespace {

double intervalFor(const QScreen* screen) {
  return std::max(RefreshIntervalMs(screen), 1000.0 / FrameClock::kMostFramesPerSecond);
}

}  // namespace

FrameClock::FrameClock(QObject* parent) : QObject(parent), m_intervalMs(intervalFor(nullptr)) {
  setObjectName(QStringLiteral("frameClock"));
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &FrameClock::due);
}

void FrameClock::setScreen(const QScreen* screen) {
  m_intervalMs = intervalFor(screen);
}

void FrameClock::request() {
  m_asked = true;
  schedule();
}

void FrameClock::hold() {
  ++m_holds;
  schedule();
}

void FrameClock::release() {
  if (m_holds > 0) --m_holds;
  if (!pending()) m_timer.stop();
}

bool FrameClock::takeFrame() {
  const double since =
      m_sinceFrame.isValid() ? double(m_sinceFrame.nsecsElapsed()) / 1e6 : m_intervalMs;
  if (since < m_intervalMs || m_waiting || m_suspended > 0) return false;
  m_sinceFrame.start();
  return true;
}

void FrameClock::suspend() {
  ++m_suspended;
}

void FrameClock::resume() {
  if (m_suspended > 0 && --m_suspended == 0 && m_waiting) tick();
}

int FrameClock::untilFrameMs() const {
  if (m_waiting) return 0;
  return m_timer.isActive() ? m_timer.remainingTime() : -1;
}

void FrameClock::schedule() {
  if (m_timer.isActive() || m_waiting || !pending()) return;
  const double since =
      m_sinceFrame.isValid() ? double(m_sinceFrame.nsecsElapsed()) / 1e6 : m_intervalMs;
  m_timer.start(static_cast<int>(std::ceil(std::max(0.0, m_intervalMs - since))));
}

void FrameClock::due() {
  // A timer may come a fraction of a millisecond early: the frame waits for the rest.
  const double since =
      m_sinceFrame.isValid() ? double(m_sinceFrame.nsecsElapsed()) / 1e6 : m_intervalMs;
  if (since < m_intervalMs) {
    schedule();
    return;
  }
  if (m_suspended > 0) {
    m_waiting = true;
    return;
  }
  tick();
}

void FrameClock::tick() {
  m_waiting = false;
  if (!pending()) return;
  m_asked = false;
  m_sinceFrame.start();
  ++m_frames;
  Q_EMIT frame();
  // What the views asked for while showing this frame comes at the next one.
  schedule();
}

}  // namespace quillmere
