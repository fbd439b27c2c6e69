#include "files/atomic_writer.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace quillmere {
namespace {

// Bytes gathered before they are handed to the system.
constexpr std::size_t kBufferBytes = 1 << 16;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file mode creation mask, read without changing it: umask() can only be read by
// setting it, which would give another thread's new files the wrong mode meanwhile.
mode_t creationMask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

std::string userName(uid_t user) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_name;
  }
  return std::to_string(user);
}

std::string groupName(gid_t group) {
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->gr_name;
  }
  return std::to_string(group);
}

// Gives the file open at `fd` the owner, group and mode of `old` as far as this process may;
// what could not be kept, or nothing.
std::string keepOwner(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return SystemWords(errno);
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    // Root may give the file to anyone; a user may still give it a group of theirs.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    ::fstat(fd, &now);
  }
  // A change of owner clears the set-user and set-group bits: the old mode again.
  ::fchmod(fd, old.st_mode & 07777);
  std::string lost;
  if (now.st_uid != old.st_uid) {
    lost = "it now belongs to " + userName(now.st_uid) + ", no longer to " + userName(old.st_uid);
  }
  if (now.st_gid != old.st_gid) {
    if (!lost.empty()) lost += " and ";
    lost += "its group is now " + groupName(now.st_gid) + ", no longer " + groupName(old.st_gid);
  }
  return lost;
}

// Makes a file of a name no one can guess in the folder, exclusively: a file or link already at
// that name makes the system refuse, and another name is tried.
int makeTemporary(const std::string& folder, const std::string& name, std::string& path) {
  for (const std::string& stem : {"." + name + ".", std::string(".quillmere-")}) {
    std::string pattern = folder + stem + "XXXXXX";
    std::vector<char> text(pattern.begin(), pattern.end());
    text.push_back('\0');
    const int fd = ::mkostemp(text.data(), O_CLOEXEC);
    if (fd >= 0) {
      path.assign(text.data());
      return fd;
    }
    if (errno != ENAMETOOLONG) return -1;
  }
  return -1;
}

}  // namespace

AtomicWriter::AtomicWriter(const std::string& path, bool streams)
    : m_target(FindWriteTarget(path, streams)) {
  switch (m_target.kind) {
    case WriteTarget::Kind::Refused:
      m_problem = m_target.problem;
      return;
    case WriteTarget::Kind::Descriptor:
      m_fd = m_target.descriptor;
      return;
    case WriteTarget::Kind::Absent:
    case WriteTarget::Kind::Regular:
      break;
  }
  m_fd = makeTemporary(folderOf(m_target.path), nameOf(m_target.path), m_temporary);
  if (m_fd < 0) {
    m_problem = SystemWords(errno);
    return;
  }
  // mkostemp makes the file for its owner alone; a new file gets the usual mode.
  ::fchmod(m_fd, 0666 & ~creationMask());
  m_buffer.reserve(kBufferBytes);
}

AtomicWriter::~AtomicWriter() {
  if (!m_finished) abandon();
}

void AtomicWriter::fail(std::string problem) {
  if (m_problem.empty()) m_problem = std::move(problem);
}

void AtomicWriter::removeTemporary() {
  if (m_fd >= 0 && m_target.kind != WriteTarget::Kind::Descriptor) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

void AtomicWriter::abandon() {
  removeTemporary();
  m_finished = true;
}

bool AtomicWriter::writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(m_fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      if (errno == EINTR && !(m_stop && m_stop->load())) continue;
      fail(errno == EINTR ? "stopped while it was written" : SystemWords(errno));
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

bool AtomicWriter::flushBuffer() {
  const bool wrote = writeOut(m_buffer);
  m_buffer.clear();
  return wrote;
}

void AtomicWriter::write(std::string_view bytes) {
  if (!ok() || m_finished) return;
  if (m_buffer.size() + bytes.size() > kBufferBytes) {
    if (!flushBuffer()) return;
    if (bytes.size() >= kBufferBytes) {
      writeOut(bytes);
      return;
    }
  }
  m_buffer.append(bytes);
}

WriteOutcome AtomicWriter::finish() {
  WriteOutcome outcome;
  if (m_finished) {
    outcome.problem = ok() ? "it was already finished" : m_problem;
    return outcome;
  }
  if (ok()) flushBuffer();
  if (ok() && m_target.kind == WriteTarget::Kind::Descriptor) {
    m_finished = true;
    m_fd = -1;
    return outcome;
  }
  if (ok()) {
    // What stands at the target now, whatever stood there when the writer was made: a FIFO or a
    // device put in the file's place meanwhile is not replaced.
    struct stat old {};
    if (::lstat(m_target.path.c_str(), &old) == 0) {
      if (!S_ISREG(old.st_mode)) {
        fail("is " + FileTypeWords(old.st_mode) + ", not a regular file");
      } else {
        outcome.ownerNote = keepOwner(m_fd, old);
      }
    }
  }
  if (ok() && ::fsync(m_fd) != 0) fail(SystemWords(errno));
  if (ok()) {
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) fail(SystemWords(errno));
  }
  if (ok() && ::rename(m_temporary.c_str(), m_target.path.c_str()) != 0) fail(SystemWords(errno));
  if (!ok()) {
    abandon();
    outcome.problem = m_problem;
    outcome.ownerNote.clear();
    return outcome;
  }
  m_temporary.clear();
  m_finished = true;
  // The rename itself reaches the disk with the folder's own entry.
  const std::string folder = folderOf(m_target.path);
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return outcome;
}

WriteOutcome WriteFileAtomically(const std::string& path, std::string_view bytes, bool streams) {
  AtomicWriter writer(path, streams);
  writer.write(bytes);
  return writer.finish();
}

}  // namespace quillmere
