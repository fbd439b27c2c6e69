#include "ui/desktop/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "ui/desktop/frame_clock.h"

namespace quillmere {

FramePacer::FramePacer(QWidget& window, FrameClock& clock)
    : QObject(&window), m_window(window), m_clock(clock) {
  connect(&clock, &FrameClock::frame, this, [this] {
    if (m_holding) release();
  });
  window.installEventFilter(this);
}

double FramePacer::intervalMs() const {
  return m_clock.intervalMs();
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &m_window || event->type() != QEvent::UpdateRequest) return false;
  if (m_releasing) return false;
  if (!m_holding && m_clock.takeFrame()) return false;  // repaints now
  // Held: Qt asks for no other repaint of the window until this one has been handled.
  m_holding = true;
  m_clock.request();
  return true;
}

void FramePacer::release() {
  m_holding = false;
  m_releasing = true;
  QEvent request(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(&m_window, &request);
  m_releasing = false;
}

}  // namespace quillmere
