#include "ui/desktop/atomic_file.h"

#include <QFile>

#include "files/atomic_writer.h"

namespace quillmere {

FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  const WriteOutcome outcome = WriteFileAtomically(
      QFile::encodeName(path).toStdString(),
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  FileWrite result;
  result.problem = QString::fromLocal8Bit(outcome.problem.c_str());
  result.ownerNote = QString::fromLocal8Bit(outcome.ownerNote.c_str());
  return result;
}

}  // namespace quillmere
