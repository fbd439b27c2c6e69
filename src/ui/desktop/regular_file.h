#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// A file read whole, or why not.
struct RegularFile {
  // As files/regular_file.h has them, in the same order.
  enum class Status { Read, CannotOpen, NotRegular, TooLarge, CannotRead };
  Status status = Status::CannotOpen;
  QByteArray bytes;  // what was read, for Read
  qint64 size = 0;   // the file's size, for TooLarge
  QString reason;    // why it cannot be opened or read, in words, for CannotOpen and CannotRead
};

// Reads the regular file at `path` (the system's bytes for it) as files/regular_file.h reads it,
// for the window: at most `maxBytes` + 1 bytes, a FIFO or a device refused without waiting.
RegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes);

}  // namespace quillmere
