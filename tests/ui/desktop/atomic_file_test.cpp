// A file written atomically, over a new name, an old file or a link to a file not made yet: whole,
// or not at all when the disk refuses it (a folder that cannot be written, a file size limit, a
// full file system), with the system's reason, the old file byte for byte as it was and nothing
// new beside it. The old file's owner and group stay where the writer may give it to them.
#include "ui/desktop/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <ostream>
#include <vector>

#include "save_obstacles.h"

namespace quillmere {
namespace {

using obstacles::DropPowers;
using obstacles::NoFileGrowth;
using obstacles::RunInChild;
using obstacles::SmallFileSystem;
using obstacles::SystemText;

enum class Target { NewName, OldFile, DanglingLink };
enum class Obstacle { None, ReadOnlyFolder, FileSizeLimit, FullFileSystem };

// One entry of a folder as the system has it: its name, kind, owner, mode and bytes (a link's
// bytes are where it points).
struct Entry {
  QString name;
  unsigned kind = 0;
  unsigned owner = 0;
  unsigned group = 0;
  unsigned mode = 0;
  QByteArray bytes;

  bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.name.toStdString() << " kind " << e.kind << " " << e.owner << ":" << e.group << " mode "
      << std::oct << e.mode << std::dec << ", " << e.bytes.size() << " bytes";
}

std::vector<Entry> entriesOf(const QString& folder) {
  std::vector<Entry> entries;
  for (const QString& name : QDir(folder).entryList(
           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString path = folder + QLatin1Char('/') + name;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) continue;
    Entry entry{name, info.st_mode & S_IFMT, info.st_uid, info.st_gid, info.st_mode & 07777, {}};
    if (S_ISLNK(info.st_mode)) {
      entry.bytes = QFile::symLinkTarget(path).toUtf8();
    } else if (S_ISREG(info.st_mode)) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) entry.bytes = file.readAll();
    }
    entries.push_back(entry);
  }
  return entries;
}

// A report-sized text of a few kilobytes: small enough that a buffered writer holds all of it
// until its last flush.
QByteArray newBytes() {
  QByteArray bytes;
  for (int line = 0; bytes.size() < 3000; ++line)
    bytes += "line " + QByteArray::number(line) + "\n";
  return bytes;
}

const QByteArray kOldBytes = "the old report, which must survive a failed save\n";

struct SaveCase {
  Target target;
  Obstacle obstacle;
};

std::string caseName(const ::testing::TestParamInfo<SaveCase>& info) {
  static const char* const targets[] = {"NewName", "OldFile", "DanglingLink"};
  static const char* const obstacles[] = {"Unhindered", "ReadOnlyFolder", "FileSizeLimit",
                                          "FullFileSystem"};
  return std::string(obstacles[int(info.param.obstacle)]) + "_" + targets[int(info.param.target)];
}

class AtomicWrite : public ::testing::TestWithParam<SaveCase> {
 protected:
  QTemporaryDir m_dir;
};

TEST_P(AtomicWrite, WritesTheWholeFileOrLeavesTheFolderAsItWasAndSaysWhy) {
  const SaveCase c = GetParam();
  ASSERT_TRUE(m_dir.isValid());
  const QString folder = m_dir.filePath("saves");
  std::optional<SmallFileSystem> small;
  if (c.obstacle == Obstacle::FullFileSystem) {
    small.emplace(folder);
    if (!small->mounted()) {
      GTEST_SKIP() << small->why().toStdString();
    }
  } else {
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  const QString path = folder + "/report.txt";
  const QString written = c.target == Target::DanglingLink ? folder + "/made-later.txt" : path;
  if (c.target == Target::OldFile) {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(kOldBytes), kOldBytes.size());
  }
  if (c.target == Target::DanglingLink) {
    ASSERT_TRUE(QFile::link("made-later.txt", path));
  }
  if (c.obstacle == Obstacle::FullFileSystem) {
    ASSERT_TRUE(small->fill());
  }
  if (c.obstacle == Obstacle::ReadOnlyFolder) {
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
  }
  const std::vector<Entry> before = entriesOf(folder);

  // In a child, so that the limit and the powers given up are its own.
  bool exited = false;
  const QString problem = QString::fromUtf8(RunInChild(
      [&] {
        std::optional<NoFileGrowth> limit;
        if (c.obstacle == Obstacle::FileSizeLimit) limit.emplace();
        // Root would write into the read-only folder regardless: the child gives that up.
        if (c.obstacle == Obstacle::ReadOnlyFolder && ::geteuid() == 0 &&
            !DropPowers({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})) {
          return QByteArray("cannot give up root's powers");
        }
        return WriteFileAtomically(path, newBytes()).problem.toUtf8();
      },
      exited));
  EXPECT_TRUE(exited) << "the writing process was killed";
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const std::vector<Entry> after = entriesOf(folder);
  if (c.obstacle == Obstacle::None) {
    EXPECT_EQ(problem, QString());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), newBytes());
    if (c.target == Target::DanglingLink) {
      EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(written).absoluteFilePath());
    }
    // Nothing else is left beside it.
    QStringList names;
    for (const Entry& e : after) names << e.name;
    EXPECT_EQ(names, QStringList(c.target == Target::DanglingLink
                                     ? QStringList{"made-later.txt", "report.txt"}
                                     : QStringList{"report.txt"}));
    return;
  }
  const int error = c.obstacle == Obstacle::ReadOnlyFolder  ? EACCES
                    : c.obstacle == Obstacle::FileSizeLimit ? EFBIG
                                                            : ENOSPC;
  EXPECT_TRUE(problem.contains(SystemText(error), Qt::CaseInsensitive))
      << "\"" << problem.toStdString() << "\" gives no \"" << SystemText(error).toStdString()
      << "\"";
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Saves, AtomicWrite,
                         ::testing::ValuesIn(std::vector<SaveCase>{
                             {Target::NewName, Obstacle::None},
                             {Target::OldFile, Obstacle::None},
                             {Target::DanglingLink, Obstacle::None},
                             {Target::NewName, Obstacle::ReadOnlyFolder},
                             {Target::OldFile, Obstacle::ReadOnlyFolder},
                             {Target::DanglingLink, Obstacle::ReadOnlyFolder},
                             {Target::NewName, Obstacle::FileSizeLimit},
                             {Target::OldFile, Obstacle::FileSizeLimit},
                             {Target::DanglingLink, Obstacle::FileSizeLimit},
                             {Target::NewName, Obstacle::FullFileSystem},
                             {Target::OldFile, Obstacle::FullFileSystem},
                             {Target::DanglingLink, Obstacle::FullFileSystem},
                         }),
                         caseName);

// Root saving over a user's file: the file stays theirs, with its mode.
TEST(AtomicWriteOwner, RootSavingOverAnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("theirs.txt");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOldBytes);
  }
  const QByteArray name = QFile::encodeName(path);
  ASSERT_EQ(::chown(name.constData(), 1234, 1235), 0);
  ASSERT_EQ(::chmod(name.constData(), 0640), 0);

  const FileWrite write = WriteFileAtomically(path, newBytes());
  EXPECT_TRUE(write.written()) << write.problem.toStdString();
  EXPECT_EQ(write.ownerNote, QString());
  struct stat info {};
  ASSERT_EQ(::stat(name.constData(), &info), 0);
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 1235u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), newBytes());
}

// A writer that may write the file but not give it away writes it, and says whose it is now.
TEST(AtomicWriteOwner, AWriterThatCannotKeepTheOwnerSaysWhoseTheFileIsNow) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("shared.txt");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOldBytes);
  }
  const QByteArray name = QFile::encodeName(path);
  ASSERT_EQ(::chown(name.constData(), 1234, 1235), 0);
  ASSERT_EQ(::chmod(name.constData(), 0666), 0);

  bool exited = false;
  const QList<QByteArray> said =
      RunInChild(
          [&] {
            if (!DropPowers({CAP_CHOWN})) return QByteArray("powers");
            const FileWrite write = WriteFileAtomically(path, newBytes());
            return write.problem.toUtf8() + '\0' + write.ownerNote.toUtf8();
          },
          exited)
          .split('\0');
  ASSERT_TRUE(exited);
  ASSERT_EQ(said.size(), 2) << said.value(0).toStdString();
  EXPECT_EQ(said[0], QByteArray());  // written
  const QString note = QString::fromUtf8(said[1]);
  EXPECT_TRUE(note.contains("no longer to 1234")) << note.toStdString();
  EXPECT_TRUE(note.contains("no longer 1235")) << note.toStdString();
  struct stat info {};
  ASSERT_EQ(::stat(name.constData(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), newBytes());
}

}  // namespace
}  // namespace quillmere
