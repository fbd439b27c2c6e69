/*
 * Reads a regular file into memory, or tells why it did not. ReadRegularFile opens the path first
 * and then examines the open descriptor, so that its checks and its reads concern the same file
 * even if the path is replaced meanwhile. Descriptor closes it on every return, and reasonOf puts
 * errno into words.
 */
#include "ui/desktop/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmere {
namespace {

QString reasonOf(int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("there is no such file");
    case ELOOP:
      return QStringLiteral("its symbolic links go round in a loop");
    case EACCES:
      return QStringLiteral("permission denied");
    case ENOTDIR:
      return QStringLiteral("a part of its path is not a folder");
    case ENAMETOOLONG:
      return QStringLiteral("its name is too long");
    default:
      // strerror() answers in the locale's encoding, hence not fromUtf8.
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

// Closes the descriptor when it goes.
struct Descriptor {
  explicit Descriptor(int descriptor) : fd(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  const int fd;
};

}  // namespace

RegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes) {
  RegularFile file;
  // What the path names is known only after opening, so the flags guard against the other kinds:
  // O_NONBLOCK keeps a FIFO without a writer from blocking here, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  Descriptor in{::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) {
    // A socket, or a device file without its device, cannot be opened at all.
    if (errno == ENXIO) {
      file.status = RegularFile::Status::NotRegular;
    } else {
      file.reason = reasonOf(errno);
    }
    return file;
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    file.status = RegularFile::Status::CannotRead;
    file.reason = reasonOf(errno);
    return file;
  }
  // A folder opens for reading without an error and is turned away here.
  if (!S_ISREG(info.st_mode)) {
    file.status = RegularFile::Status::NotRegular;
    return file;
  }
  if (info.st_size > maxBytes) {
    file.status = RegularFile::Status::TooLarge;
    file.size = info.st_size;
    return file;
  }
  // A regular file never makes a read wait, with O_NONBLOCK or without.
  file.bytes.resize(info.st_size + 1);
  qint64 length = 0;
  while (length <= maxBytes) {
    // Full only when the file holds more than fstat told, as the buffer has one spare byte: 100
    // bytes get 101, and the next read finds the end without growing it. Where fstat told 0, the
    // size goes 1, 2, 4 and so on.
    if (length == file.bytes.size()) file.bytes.resize(std::min(2 * length, maxBytes + 1));
    const ssize_t got = ::read(in.fd, file.bytes.data() + length,
                               static_cast<std::size_t>(file.bytes.size() - length));
    // A signal came before any data was read; length is unchanged, so the same read is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.status = RegularFile::Status::CannotRead;
      file.reason = reasonOf(errno);
      file.bytes.clear();
      return file;
    }
    if (got == 0) break;
    length += got;
  }
  file.bytes.resize(length);
  file.status = RegularFile::Status::Read;
  return file;
}

}  // namespace quillmere
