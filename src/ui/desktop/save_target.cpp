#include "ui/desktop/save_target.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>

namespace quillmere {
namespace {

// What a file of that mode is, in words.
QString kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return QStringLiteral("a FIFO (named pipe)");
  if (S_ISCHR(mode)) return QStringLiteral("a character device");
  if (S_ISBLK(mode)) return QStringLiteral("a block device");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  return QStringLiteral("something other than a file");
}

// Where the links from `name` end, as the system follows them; the first link's target when
// the system cannot say.
QString linkEnd(const QByteArray& name) {
  char* end = ::realpath(name.constData(), nullptr);
  if (end == nullptr) return QFileInfo(QFile::decodeName(name)).symLinkTarget();
  const QString text = QFile::decodeName(end);
  std::free(end);
  return text;
}

}  // namespace

std::optional<QString> SaveTargetProblem(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat end {};
  if (::stat(name.constData(), &end) != 0) {
    // Nothing there, or a link to nothing yet: the save creates the file. Any other reason (a
    // folder on the way that is missing or closed) the writer gives in the system's words.
    if (errno == ELOOP) return QStringLiteral("its symbolic links go round in a loop");
    return std::nullopt;
  }
  if (S_ISREG(end.st_mode)) return std::nullopt;
  struct stat own {};
  const bool link = ::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode);
  if (!link) return QStringLiteral("it is %1, not a regular file").arg(kindOf(end.st_mode));
  const bool chain = QFileInfo(QFileInfo(path).symLinkTarget()).isSymLink();
  return QStringLiteral("it is a link%1 to %2, which is %3, not a regular file")
      .arg(chain ? QStringLiteral(" that leads through further links") : QString(), linkEnd(name),
           kindOf(end.st_mode));
}

FileWrite SaveToRegularFile(const QString& path, const QByteArray& bytes) {
  if (std::optional<QString> problem = SaveTargetProblem(path)) return {*problem, {}};
  return WriteFileAtomically(path, bytes);
}

}  // namespace quillmere
