#pragma once

// What makes a save fail at the disk, made for real: a full file system, a file size limit, a
// folder that cannot be written, and a writer that may not hand a file to another owner; and a
// /dev of the test's own, for saves aimed at a device.

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <functional>
#include <initializer_list>
#include <system_error>

namespace quillmere::obstacles {

// The system's own words for an error number, as a failed save gives them.
inline QString SystemText(int error) {
  return QString::fromStdString(std::generic_category().message(error));
}

// A small file system of its own at `path` (a tmpfs, which needs root), unmounted again at the
// end. Fill() takes every free byte of it.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const QString& path) : m_path(path) {
    if (!QDir().mkpath(path)) {
      m_why = QStringLiteral("no folder to mount on");
    } else if (::geteuid() != 0) {
      m_why = QStringLiteral("mounting a small file system needs root");
    } else if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                       "size=64k,mode=0755") != 0) {
      m_why = QStringLiteral("tmpfs cannot be mounted here: ") + SystemText(errno);
    } else {
      m_mounted = true;
    }
  }
  ~SmallFileSystem() {
    if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return m_mounted; }
  // Why it could not be mounted.
  const QString& why() const { return m_why; }

  // Writes a file that takes what is left; true when the file system then refuses a byte more.
  bool fill() const {
    const QByteArray name = QFile::encodeName(m_path + QStringLiteral("/filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return false;
    const QByteArray block(4096, 'f');
    for (const qsizetype size : {block.size(), qsizetype(1)}) {
      while (::write(fd, block.constData(), std::size_t(size)) == size) {
      }
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
  }

 private:
  QString m_path;
  QString m_why;
  bool m_mounted = false;
};

// A /dev of this thread's own, in a mount namespace of its own: a small file system over /dev
// holding the character devices null, zero, full, random and urandom as the system's /dev holds
// them, so that a save aimed at /dev/null meets a device that no other program uses, and the
// system's /dev/null stays as it is whatever the save does. Threads this thread starts meanwhile
// see it too. It needs root; a plain user cannot replace anything in the system's /dev, and for
// them the system's /dev is used as it is. The thread goes back to the system's /dev at the end.
class PrivateDevices {
 public:
  PrivateDevices() {
    if (::geteuid() != 0) {
      m_safe = true;  // the system's /dev, which this user cannot change
      return;
    }
    m_home = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    m_folder = ::open(".", O_PATH | O_CLOEXEC);
    if (m_home < 0 || ::unshare(CLONE_NEWNS) != 0) {
      m_why = QStringLiteral("no mount namespace of its own: ") + SystemText(errno);
      return;
    }
    m_apart = true;
    // Private first: a mount over /dev must not reach the system's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/dev", "tmpfs", 0, "size=64k,mode=0755") != 0) {
      m_why = QStringLiteral("no /dev of its own: ") + SystemText(errno);
      return;
    }
    m_mounted = true;
    struct Device {
      const char* name;
      unsigned minor;
    };
    for (const Device device :
         {Device{"/dev/null", 3}, Device{"/dev/zero", 5}, Device{"/dev/full", 7},
          Device{"/dev/random", 8}, Device{"/dev/urandom", 9}}) {
      if (::mknod(device.name, S_IFCHR | 0666, makedev(1, device.minor)) != 0) {
        m_why = QStringLiteral("no device in its /dev: ") + SystemText(errno);
        return;
      }
    }
    m_safe = true;
  }
  ~PrivateDevices() {
    if (m_mounted) ::umount2("/dev", MNT_DETACH);
    // Entering a namespace takes the thread to its root folder: back to where it was.
    const bool back =
        m_apart && ::setns(m_home, CLONE_NEWNS) == 0 && m_folder >= 0 && ::fchdir(m_folder) == 0;
    static_cast<void>(back);
    if (m_home >= 0) ::close(m_home);
    if (m_folder >= 0) ::close(m_folder);
  }
  PrivateDevices(const PrivateDevices&) = delete;
  PrivateDevices& operator=(const PrivateDevices&) = delete;

  // True when a save to /dev/null cannot harm the system's: it is this thread's own, or this
  // user cannot replace the system's.
  bool safe() const { return m_safe; }
  // Why it is not.
  const QString& why() const { return m_why; }

 private:
  int m_home = -1;    // the system's mount namespace
  int m_folder = -1;  // the folder the thread was in
  bool m_apart = false;
  bool m_mounted = false;
  bool m_safe = false;
  QString m_why;
};

// A file size limit of 0 bytes on this process, with SIGXFSZ ignored so that a write beyond it
// fails with EFBIG instead of ending the process; both as they were at the end.
class NoFileGrowth {
 public:
  NoFileGrowth() {
    ::getrlimit(RLIMIT_FSIZE, &m_limit);
    m_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = m_limit;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileGrowth() {
    ::setrlimit(RLIMIT_FSIZE, &m_limit);
    ::signal(SIGXFSZ, m_handler);
  }
  NoFileGrowth(const NoFileGrowth&) = delete;
  NoFileGrowth& operator=(const NoFileGrowth&) = delete;

 private:
  rlimit m_limit{};
  sighandler_t m_handler{};
};

// Takes from this thread the powers of root to pass over permissions (CAP_DAC_OVERRIDE, ...)
// or to give a file away (CAP_CHOWN), as a child process does before it plays a plain user.
inline bool DropPowers(std::initializer_list<int> powers) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (int power : powers) {
    data[power / 32].effective &= ~(1u << (power % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs `work` in a child process and returns the bytes it gives back; `exited` is false when
// the child ended by a signal or not with status 0.
inline QByteArray RunInChild(const std::function<QByteArray()>& work, bool& exited) {
  exited = false;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    const QByteArray out = work();
    qsizetype sent = 0;
    while (sent < out.size()) {
      const ssize_t n =
          ::write(pipeEnds[1], out.constData() + sent, std::size_t(out.size() - sent));
      if (n <= 0) ::_exit(3);
      sent += n;
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  QByteArray got;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) got.append(buffer, n);
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return got;
}

}  // namespace quillmere::obstacles
