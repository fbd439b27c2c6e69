#include "ui/desktop/atomic_file.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

namespace quillmere {
namespace {

QString systemText(int error) {
  return QString::fromStdString(std::generic_category().message(error));
}

QString userName(uid_t user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return QString::fromLocal8Bit(found->pw_name);
  }
  return QString::number(user);
}

QString groupName(gid_t group) {
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return QString::fromLocal8Bit(found->gr_name);
  }
  return QString::number(group);
}

// Gives the file open at `fd` the owner, group and mode of `old` as far as this process may;
// what could not be kept, or nothing.
QString keepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return systemText(errno);
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return {};
  // Root may give the file to anyone; a user may still give it a group of theirs.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  ::fstat(fd, &now);
  // A change of owner clears the set-user and set-group bits: the old mode again.
  ::fchmod(fd, old.st_mode & 07777);
  QStringList lost;
  if (now.st_uid != old.st_uid) {
    lost << QStringLiteral("it now belongs to %1, no longer to %2")
                .arg(userName(now.st_uid), userName(old.st_uid));
  }
  if (now.st_gid != old.st_gid) {
    lost << QStringLiteral("its group is now %1, no longer %2")
                .arg(groupName(now.st_gid), groupName(old.st_gid));
  }
  return lost.join(QStringLiteral(" and "));
}

}  // namespace

FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  FileWrite result;
  QSaveFile file(path);
  // The file that will be replaced, through any link, as the temporary file will be renamed.
  struct stat old {};
  const bool replaces = ::stat(QFile::encodeName(path).constData(), &old) == 0;
  if (!file.open(QIODevice::WriteOnly)) {
    result.problem = file.errorString();
    return result;
  }
  const auto fail = [&](const QString& why) {
    file.cancelWriting();  // the temporary file goes with `file`; the old one stays
    result.problem = why;
    return result;
  };
  // A buffered write of a few kilobytes reaches the disk only at the flush, and a flush that
  // fails inside commit() does not stop its rename: each step is checked here first.
  if (file.write(bytes) != bytes.size() || !file.flush()) return fail(file.errorString());
  if (replaces) result.ownerNote = keepOwner(file.handle(), old);
  if (::fsync(file.handle()) != 0) return fail(systemText(errno));
  if (!file.commit()) {
    result.problem = file.errorString();
    result.ownerNote.clear();
  }
  return result;
}

}  // namespace quillmere
