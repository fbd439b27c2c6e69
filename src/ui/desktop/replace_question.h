#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace quillmere {

// True when a save to `path` would replace something: a file, or a link, also one to nothing.
// A folder is not replaced: a save there is refused (see SaveTargetProblem).
bool WouldReplace(const QString& path);

// Asks whether the file at `path` may be replaced, in a box over `parent` that waits for no one:
// every window goes on meanwhile and can be closed. `replace` runs when the answer is yes. The
// name is shown as it is, never read as rich text. The box, shown; it deletes itself when closed.
QMessageBox* AskToReplace(QWidget* parent, const QString& title, const QString& name,
                          const QString& path, std::function<void()> replace);

// Goes on with a save to `path`, chosen in a save dialog that asks nothing itself: refused at
// once when something other than a regular file stands there (see SaveTargetProblem), before
// any question, and `refuse` is told why; over a file or a link the question comes first
// (AskToReplace, with `title` and `name`), and `save` runs when the answer is yes; otherwise
// `save` runs at once. The save's own write looks again (SaveToRegularFile).
void ConfirmSave(QWidget* parent, const QString& title, const QString& name, const QString& path,
                 const std::function<void(const QString& problem)>& refuse,
                 std::function<void()> save);

}  // namespace quillmere
