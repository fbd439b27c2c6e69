#include "files/write_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

WriteTarget FindWriteTarget(const std::string& given, bool standardOutput) {
  if (standardOutput && (given == "-" || given == "/dev/stdout")) {
    WriteTarget target;
    target.kind = WriteTarget::Kind::StandardOutput;
    target.path = given;
    return target;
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
