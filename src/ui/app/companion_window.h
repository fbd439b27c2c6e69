#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/desktop/window_gone_filter.h"
#include "ui/desktop/window_placement.h"

namespace quillmere {

// One of the program's companion windows (what the network computes, how it learns, the lab),
// the one way each is opened and closed: made when it is first asked for, then shown and hidden
// by toggle(). A native window that another program has destroyed cannot be shown again: the
// widget is closed as its close box would close it and deleted once the events under way have
// been handled (a run started from it may be yielding), and the next toggle() makes a new one.
// Once it knows the main window, it opens the window on the main window's screen, beside it, as
// CompanionPlacement keeps it.
class CompanionWindow : public QObject {
  Q_OBJECT

 public:
  // How the window is made, and what follows when it has been destroyed from outside.
  using Make = std::function<std::unique_ptr<QWidget>()>;
  CompanionWindow(Make make, std::function<void()> gone, QObject* parent = nullptr);
  ~CompanionWindow() override;

  // The window it opens beside, on whose screen it opens.
  void setMainWindow(const QWidget& main) { m_main = &main; }

  // The window, once it has been made; nothing before or after it is gone.
  QWidget* window() const { return m_window.get(); }
  // Opens the window (made if need be), raised and active; or closes it when it is shown.
  void toggle();
  // Closes the window if it is shown.
  void close();

 Q_SIGNALS:
  // The window was made: whoever owns the program gives it the program-wide commands.
  void made(QWidget* window);
  // The window was shown or hidden.
  void shownChanged(bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Make m_make;
  std::function<void()> m_gone;
  std::unique_ptr<QWidget> m_window;
  const QWidget* m_main = nullptr;
  QPointer<CompanionPlacement> m_placement;  // the window's child
  WindowGoneFilter m_goneFilter;
};

}  // namespace quillmere
