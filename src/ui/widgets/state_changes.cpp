/*
 * Passes each tell call straight on as the matching signal.
 */
#include "ui/widgets/state_changes.h"

namespace quillmere {

void StateChanges::tellNetwork() {
  Q_EMIT networkChanged();
}

void StateChanges::tellSheet(const SheetChange& change) {
  Q_EMIT sheetChanged(change);
}

}  // namespace quillmere
