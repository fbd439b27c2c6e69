#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace quillmere {

// Tells when another program has destroyed one of our windows on the X server (as `xdotool
// windowclose` does). The window system says so only by a DestroyNotify event, which the toolkit
// takes in silence: the widget would go on as if shown, with no window on the screen. Installed on
// the application while it exists; it never swallows an event. Elsewhere than on X11 it has
// nothing to do.
class WindowGoneFilter : public QAbstractNativeEventFilter {
 public:
  WindowGoneFilter();
  ~WindowGoneFilter() override;
  WindowGoneFilter(const WindowGoneFilter&) = delete;
  WindowGoneFilter& operator=(const WindowGoneFilter&) = delete;

  // From now on, once the native window of the top-level `window` has been destroyed from outside,
  // calls `gone` from the event loop (not from inside the toolkit's handling of the event), unless
  // the widget itself has been deleted by then.
  void watch(QWidget& window, std::function<void()> gone);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Watched {
    QPointer<QWidget> window;
    std::function<void()> gone;
  };
  std::vector<Watched> m_watched;
};

}  // namespace quillmere
