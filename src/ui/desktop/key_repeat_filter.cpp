#include "ui/desktop/key_repeat_filter.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QKeyEvent>

namespace quillmere {
namespace {

bool pressesOrSets(const QObject* receiver, int key) {
  const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  return pressKey && (qobject_cast<const QAbstractButton*>(receiver) ||
                      qobject_cast<const QAbstractSlider*>(receiver));
}

}  // namespace

KeyRepeatFilter::KeyRepeatFilter(QObject* parent) : QObject(parent) {}

bool KeyRepeatFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
    return false;
  }
  const auto* key = static_cast<const QKeyEvent*>(event);
  // Events made by the program itself carry no time.
  if (key->timestamp() == 0 || key->key() == 0) return false;
  if (type == QEvent::KeyRelease) {
    m_releasedKey = key->key();
    m_releasedAt = static_cast<unsigned long>(key->timestamp());
    return false;
  }
  // The toolkit handles the repeats it recognises; a press at the time of the release before it
  // is one it did not.
  if (key->isAutoRepeat() || key->key() != m_releasedKey ||
      static_cast<unsigned long>(key->timestamp()) != m_releasedAt) {
    return false;
  }
  if (type == QEvent::ShortcutOverride) {
    event->accept();  // taken by the focused control: no shortcut sees this press
    return true;
  }
  return pressesOrSets(watched, key->key());
}

}  // namespace quillmere
