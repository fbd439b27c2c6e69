#include "ui/desktop/frame_accessible.h"

#include <QWidget>

namespace quillmere {
namespace {

QAccessibleInterface* frameFactory(const QString& className, QObject* object) {
  // Only the most derived class of one of the program's own windows: Qt's popups and menus
  // keep their own roles.
  if (!object || !object->isWidgetType() || !className.startsWith(QLatin1String("quillmere::")) ||
      className != QLatin1String(object->metaObject()->className())) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  return widget->isWindow() ? new FrameAccessible(widget) : nullptr;
}

}  // namespace

FrameAccessible::FrameAccessible(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

void FrameAccessible::install() {
  QAccessible::installFactory(frameFactory);  // once: a factory already known is skipped
}

}  // namespace quillmere
