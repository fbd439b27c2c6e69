#pragma once

#include <QObject>

namespace quillmere {

// Makes Return and Enter press the focused button of the widgets it watches, as Space does; a
// key held down presses once.
class EnterPressesButton : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quillmere
