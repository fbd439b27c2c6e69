#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace quillmere {

// True when a save to `path` would replace something: a file, or a link, also one to nothing.
// A folder is not replaced: a save there fails and says why.
bool WouldReplace(const QString& path);

// Asks whether the file at `path` may be replaced, in a box over `parent` that waits for no one:
// every window goes on meanwhile and can be closed. `replace` runs when the answer is yes. The
// name is shown as it is, never read as rich text. The box, shown; it deletes itself when closed.
QMessageBox* AskToReplace(QWidget* parent, const QString& title, const QString& name,
                          const QString& path, std::function<void()> replace);

}  // namespace quillmere
