#pragma once

#include <QByteArray>
#include <QString>

namespace quillmere {

// A file read whole, or why not.
struct RegularFile {
  enum class Status { Read, CannotOpen, NotRegular, TooLarge, CannotRead };
  Status status = Status::CannotOpen;
  QByteArray bytes;  // what was read, for Read
  qint64 size = 0;   // the file's size, for TooLarge
  QString reason;    // why it cannot be opened or read, in words, for CannotOpen and CannotRead
};

// Reads the regular file at `path` (the system's bytes for it), at most `maxBytes` + 1 bytes of
// it, so that a file that grew meanwhile shows as longer than allowed. What stands at the path
// when it is opened is what is judged: it is opened without waiting (a FIFO or a device whose
// open would wait for another program returns at once), and only then looked at, so a FIFO put
// in place of a file after any earlier look is refused rather than waited on.
RegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes);

}  // namespace quillmere
