#pragma once

#include <QObject>

#include "commands/sheet.h"

namespace quillmere {

// How the windows learn that the program's state changed. The session and the sheet hold the
// state; the main window, which does the host's duties for the commands, tells this of every
// change of the network's weights and biases and of every write to the sheet, at once. A view
// connects to it, reads the session and the sheet when it is told, and follows at its own pace:
// nothing of it runs while nothing changes.
class StateChanges : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The network's weights or biases have changed.
  void tellNetwork();
  // A write to the sheet changed what `change` says.
  void tellSheet(const SheetChange& change);

 Q_SIGNALS:
  void networkChanged();
  void sheetChanged(const SheetChange& change);
};

}  // namespace quillmere
