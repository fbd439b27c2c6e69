#include "ui/main_window/paced_views.h"

#include <utility>

#include "ui/desktop/frame_clock.h"

namespace quillmere {

PacedViews::PacedViews(QObject& parent, FrameClock& clock, std::function<void(unsigned)> show)
    : QObject(&parent), m_clock(clock), m_show(std::move(show)) {
  connect(&clock, &FrameClock::frame, this, [this] {
    if (m_holding && m_due != 0) showDue();
  });
}

void PacedViews::changed(unsigned parts) {
  if (m_holding) {
    if (m_due == 0) m_clock.request();
    m_due |= parts;
  } else {
    m_show(parts);
  }
}

void PacedViews::hold(bool on) {
  if (on == m_holding) return;
  m_holding = on;
  if (!on) showDue();
}

void PacedViews::showDue() {
  // A show can make parts due again (a bar set writes its weight): those wait for the next one.
  const unsigned parts = std::exchange(m_due, 0u);
  if (parts != 0) m_show(parts);
  Q_EMIT shown();
}

}  // namespace quillmere
