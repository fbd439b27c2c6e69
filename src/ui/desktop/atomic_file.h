#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// How a file was written: whole, or not at all and why.
struct FileWrite {
  QString problem;    // why nothing was written, in the system's words; empty when it was written
  QString ownerNote;  // written over a file whose owner or group could not be kept: what they are
                      // now and were; empty when they were kept or there was no old file

  bool written() const { return problem.isEmpty(); }
};

// Writes `bytes` to `path` as every file of the program is written (files/atomic_writer.h): through
// a temporary file beside it, flushed to the disk and given the old file's owner, group and mode
// before it is renamed over the old file. So a write that the disk refuses (a full file system, a
// file size limit) leaves the old file byte for byte as it was and no file behind. A link is
// written through to where it points; a FIFO, a device or a folder is refused.
FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace quillmere
