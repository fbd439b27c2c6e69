#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillmere {
namespace {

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

std::string OpenProblemWords(int error) {
  switch (error) {
    case ENOENT:
      return "there is no such file";
    case ELOOP:
      return "its symbolic links go round in a loop";
    case EACCES:
      return "permission denied";
    case ENOTDIR:
      return "a part of its path is not a folder";
    case ENAMETOOLONG:
      return "its name is too long";
    default:
      return std::strerror(error);
  }
}

FileReading ReadRegularFile(const std::string& path, std::int64_t maxBytes) {
  FileReading file;
  Descriptor in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) {
    // A socket, or a device file without its device, cannot be opened at all.
    if (errno == ENXIO) {
      file.status = FileReading::Status::NotRegular;
      struct stat info {};
      if (::stat(path.c_str(), &info) == 0) file.mode = info.st_mode;
    } else {
      file.reason = OpenProblemWords(errno);
    }
    return file;
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) {
    file.status = FileReading::Status::CannotRead;
    file.reason = OpenProblemWords(errno);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file.status = FileReading::Status::NotRegular;
    file.mode = info.st_mode;
    return file;
  }
  if (info.st_size > maxBytes) {
    file.status = FileReading::Status::TooLarge;
    file.size = info.st_size;
    return file;
  }
  // A regular file never makes a read wait, with O_NONBLOCK or without.
  file.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::int64_t length = 0;
  while (length <= maxBytes) {
    if (length == static_cast<std::int64_t>(file.bytes.size())) {
      file.bytes.resize(static_cast<std::size_t>(std::min(2 * length, maxBytes + 1)));
    }
    const ssize_t got = ::read(in.fd, file.bytes.data() + length,
                               file.bytes.size() - static_cast<std::size_t>(length));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.status = FileReading::Status::CannotRead;
      file.reason = OpenProblemWords(errno);
      file.bytes.clear();
      return file;
    }
    if (got == 0) break;
    length += got;
  }
  file.bytes.resize(static_cast<std::size_t>(length));
  file.status = FileReading::Status::Read;
  return file;
}

}  // namespace quillmere
