#include "ui/app/companion_window.h"

#include <QEvent>
#include <utility>

namespace quillmere {

CompanionWindow::CompanionWindow(Make make, std::function<void()> gone, QObject* parent)
    : QObject(parent), m_make(std::move(make)), m_gone(std::move(gone)) {}

CompanionWindow::~CompanionWindow() {
  if (m_window) m_window->removeEventFilter(this);
}

void CompanionWindow::toggle() {
  if (!m_window) {
    m_window = m_make();
    m_window->installEventFilter(this);
    m_goneFilter.watch(*m_window, [this] {
      m_window->close();
      m_window.release()->deleteLater();
      if (m_gone) m_gone();
    });
    if (m_main) m_placement = new CompanionPlacement(*m_window, *m_main);
    Q_EMIT made(m_window.get());
  }
  if (m_window->isVisible()) {
    m_window->close();
  } else {
    if (m_placement) m_placement->place();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
  }
}

void CompanionWindow::close() {
  if (m_window) m_window->close();
}

bool CompanionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window.get()) {
    if (event->type() == QEvent::Show) Q_EMIT shownChanged(true);
    if (event->type() == QEvent::Hide) Q_EMIT shownChanged(false);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillmere
