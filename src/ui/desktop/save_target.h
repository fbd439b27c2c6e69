#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ui/desktop/atomic_file.h"

namespace quillmere {

// Why nothing may be saved at `path`, in words ("it is a FIFO (named pipe), not a regular
// file"): what stands there, itself or at the end of its links however many, is neither a
// regular file nor nothing (a FIFO, a device, a socket, a folder), or its links go round in a
// loop. Nothing when a save may go ahead: a regular file, nothing at all, or a link to nothing
// yet, which the save creates. What stands there is only looked at, never opened: a FIFO's open
// would wait for another program.
std::optional<QString> SaveTargetProblem(const QString& path);

// Saves `bytes` to `path` as WriteFileAtomically does, after a look at what stands there just
// before the write: something put in the file's place after an earlier look (a FIFO swapped in
// while the question to replace the file was up) is refused, not replaced. Every save of the
// windows writes through it.
FileWrite SaveToRegularFile(const QString& path, const QByteArray& bytes);

}  // namespace quillmere
