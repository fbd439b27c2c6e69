#include "ui/main_window/paced_views.h"

#include <utility>

namespace quillmere {

PacedViews::PacedViews(QObject& parent, std::function<void(unsigned)> show,
                       std::function<double()> frameMs)
    : QObject(&parent), m_show(std::move(show)), m_frameMs(std::move(frameMs)) {}

void PacedViews::changed(unsigned parts) {
  if (m_holding) {
    m_due |= parts;
  } else {
    m_show(parts);
  }
}

void PacedViews::hold(bool on) {
  if (on == m_holding) return;
  m_holding = on;
  if (on) {
    m_sinceShown.start();  // the views were up to date a moment ago
  } else {
    showDue();
  }
}

void PacedViews::tickEnded() {
  if (!m_holding || m_due == 0) return;
  if (double(m_sinceShown.nsecsElapsed()) / 1e6 < m_frameMs()) return;
  showDue();
  m_sinceShown.start();
}

void PacedViews::showDue() {
  // A show can make parts due again (a bar set writes its weight): those wait for the next one.
  const unsigned parts = std::exchange(m_due, 0u);
  if (parts != 0) m_show(parts);
  Q_EMIT shown();
}

}  // namespace quillmere
