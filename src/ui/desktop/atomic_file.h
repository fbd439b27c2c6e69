#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// Writes `bytes` to `path` through a temporary file beside it, renamed over it at the end, so a
// failed write leaves the file as it was and no temporary file behind. Empty on success, else
// why not.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quillmere
