#include "ui/desktop/window_gone_filter.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <algorithm>

namespace quillmere {

WindowGoneFilter::WindowGoneFilter() {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneFilter::~WindowGoneFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void WindowGoneFilter::watch(QWidget& window, std::function<void()> gone) {
  std::erase_if(m_watched, [](const Watched& watched) { return watched.window.isNull(); });
  m_watched.push_back({&window, std::move(gone)});
}

bool WindowGoneFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  // An event with the high bit set was sent by another client; a destruction is told by the
  // server.
  if (static_cast<const xcb_generic_event_t*>(message)->response_type != XCB_DESTROY_NOTIFY) {
    return false;
  }
  const xcb_window_t destroyed = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
  for (const Watched& watched : m_watched) {
    // internalWinId() is that of the native window the widget has now: one that the toolkit
    // itself replaced never matches.
    if (!watched.window || watched.window->internalWinId() != WId(destroyed)) continue;
    // The application, not the widget, receives the call, so that `gone` may delete the widget.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = watched.window, gone = watched.gone] {
          if (window) gone();
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace quillmere
