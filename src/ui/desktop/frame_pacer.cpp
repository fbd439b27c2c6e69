/*
 * Spaces out a window's repaints by filtering its UpdateRequest events. eventFilter either lets a
 * request through and restarts the clock, or swallows it with the single-shot timer running;
 * release then sends a new request through the same filter, which m_releasing lets pass.
 */
#include "ui/desktop/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "ui/desktop/refresh_interval.h"

namespace quillmere {

FramePacer::FramePacer(QWidget& window) : QObject(&window), m_window(window) {
  m_release.setSingleShot(true);
  m_release.setTimerType(Qt::PreciseTimer);
  connect(&m_release, &QTimer::timeout, this, &FramePacer::release);
  window.installEventFilter(this);
}

double FramePacer::intervalMs() const {
  return RefreshIntervalMs(m_window.screen());
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_window || event->type() != QEvent::UpdateRequest) return false;
  if (m_releasing) return false;
  const double interval = intervalMs();
  // Before the first repaint this equals the interval, so nothing is held. At 60 Hz, a request 5
  // ms after a repaint waits ceil(16.67 - 5) = 12 ms.
  const double since =
      m_sinceRepaint.isValid() ? double(m_sinceRepaint.nsecsElapsed()) / 1e6 : interval;
  if (since >= interval && !m_release.isActive()) {
    m_sinceRepaint.start();
    return false;  // repaints now
  }
  // Held: Qt asks for no other repaint of the window until this one has been handled.
  if (!m_release.isActive()) m_release.start(int(std::ceil(interval - since)));
  return true;
}

void FramePacer::release() {
  m_sinceRepaint.start();
  m_releasing = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&m_window, &request);
  m_releasing = false;
}

}  // namespace quillmere
