#include "ui/main_window/main_window.h"

#include "ui/main_window/main_form.h"

namespace quillmere {

std::unique_ptr<QWidget> CreateMainWindow(Document& document, const QList<QAction*>& first,
                                          const QList<QAction*>& last) {
  auto window = std::make_unique<MainForm>(document);
  window->setProgramActions(first, last);
  return window;
}

}  // namespace quillmere
