#include "ui/desktop/regular_file.h"

#include "files/regular_file.h"

namespace quillmere {

RegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes) {
  const FileReading reading = ReadRegularFile(path.toStdString(), maxBytes);
  RegularFile file;
  file.status = static_cast<RegularFile::Status>(reading.status);
  file.bytes = QByteArray(reading.bytes.data(), static_cast<qsizetype>(reading.bytes.size()));
  file.size = reading.size;
  file.reason = QString::fromLocal8Bit(reading.reason.c_str());
  return file;
}

}  // namespace quillmere
