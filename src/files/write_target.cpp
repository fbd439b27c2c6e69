#include "files/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace quillmere {
namespace {

// As many links as the system itself follows before it calls the path a loop.
constexpr int kMostLinks = 40;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);  // with its slash; "/" for a file at the root
}

WriteTarget refused(std::string path, std::string problem) {
  WriteTarget target;
  target.kind = WriteTarget::Kind::Refused;
  target.path = std::move(path);
  target.problem = std::move(problem);
  return target;
}

// The stream a name stands for: "-" and /dev/stdout the standard output, /dev/fd/N and
// /proc/self/fd/N stream N.
std::optional<int> StreamOf(const std::string& name) {
  if (name == "-" || name == "/dev/stdout") return 1;
  for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!name.starts_with(folder) || name.size() == folder.size()) continue;
    int fd = 0;
    const char* end = name.data() + name.size();
    const auto [at, error] = std::from_chars(name.data() + folder.size(), end, fd);
    if (error == std::errc() && at == end && fd >= 0) return fd;
  }
  return std::nullopt;
}

}  // namespace

std::string FileTypeWords(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG:
      return "a regular file";
    case S_IFDIR:
      return "a folder";
    case S_IFIFO:
      return "a FIFO (named pipe)";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFSOCK:
      return "a socket";
    case S_IFLNK:
      return "a symbolic link";
    default:
      return "not a regular file";
  }
}

std::string SystemWords(int error) {
  return std::generic_category().message(error);
}

WriteTarget FindWriteTarget(const std::string& given, bool streams) {
  if (streams) {
    if (const std::optional<int> fd = StreamOf(given)) {
      if (::fcntl(*fd, F_GETFL) == -1) return refused(given, "the program has no such stream open");
      WriteTarget target;
      target.kind = WriteTarget::Kind::Descriptor;
      target.path = given;
      target.descriptor = *fd;
      return target;
    }
  }
  if (given.empty()) return refused(given, "no file name is given");
  std::string path = given;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      const int error = errno;
      if (error != ENOENT) return refused(path, SystemWords(error));
      WriteTarget target;
      target.kind = WriteTarget::Kind::Absent;
      target.path = path;
      return target;
    }
    if (S_ISREG(info.st_mode)) {
      WriteTarget target;
      target.kind = WriteTarget::Kind::Regular;
      target.path = path;
      return target;
    }
    if (!S_ISLNK(info.st_mode)) {
      return refused(path, "is " + FileTypeWords(info.st_mode) + ", not a regular file");
    }
    if (links == kMostLinks) return refused(path, SystemWords(ELOOP));
    std::vector<char> to(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), to.data(), to.size());
    if (length < 0) return refused(path, SystemWords(errno));
    if (static_cast<std::size_t>(length) == to.size()) {
      return refused(path, "its symbolic link changes while it is read");
    }
    const std::string next(to.data(), static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : folderOf(path) + next;
  }
}

}  // namespace quillmere
