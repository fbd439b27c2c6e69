// A report file read as the command line and Ctrl+O read it: only a regular file is read, what
// stands at the path when it is opened decides, and nothing at the path can hold the program up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "shown_form.h"
#include "text/report.h"
#include "ui/desktop/native_text.h"
#include "ui/main_window/report_transfer.h"

namespace quillmere {
namespace {

class ReportFileFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString path(const QString& name) const { return dir.filePath(name); }
  QByteArray native(const QString& name) const { return QFile::encodeName(path(name)); }

  void writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  static QByteArray report() {
    ReportContents contents;
    contents.parameters[0] = 4.5;
    contents.shown.cells.fill("1");
    return QByteArray::fromStdString(NetworkReport(contents));
  }

  QTemporaryDir dir;
};

TEST_F(ReportFileFixture, RefusesWhatIsNoRegularReportFileAndSaysWhy) {
  writeFile("kept.txt", report());
  ASSERT_EQ(mkfifo(native("fifo").constData(), 0600), 0);
  ASSERT_EQ(symlink("loop-b", native("loop-a").constData()), 0);
  ASSERT_EQ(symlink("loop-a", native("loop-b").constData()), 0);
  ASSERT_EQ(symlink("kept.txt", native("link.txt").constData()), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  {
    QFile big(path("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(static_cast<qint64>(kMaxReportBytes) + 1));  // sparse
  }

  struct Case {
    QString name;
    QString problem;
  };
  const std::vector<Case> cases{
      {"missing.txt", "cannot be read: there is no such file"},
      {"", "is not a report: it is not a regular file"},  // the folder itself
      {"folder", "is not a report: it is not a regular file"},
      {"fifo", "is not a report: it is not a regular file"},
      {"loop-a", "cannot be read: its symbolic links go round in a loop"},
      {"kept.txt/report.txt", "cannot be read: a part of its path is not a folder"},
      {"big.txt", "is not a report: a file of 4194305 bytes; a report is at most 4194304"},
  };
  for (const Case& c : cases) {
    const ReportFile file = ReadReportFile(path(c.name));
    EXPECT_FALSE(file.contents) << c.name.toStdString();
    EXPECT_EQ(file.problem, c.problem) << c.name.toStdString();
  }
  for (const char* name : {"kept.txt", "link.txt"}) {
    const ReportFile file = ReadReportFile(path(name));
    ASSERT_TRUE(file.contents) << file.problem.toStdString();
    EXPECT_EQ(file.contents->parameters[0], 4.5);
  }
}

TEST_F(ReportFileFixture, AFolderThatCannotBeSearchedIsNamedAsSuch) {
  if (geteuid() == 0) GTEST_SKIP() << "every folder can be searched by root";
  ASSERT_TRUE(QDir(dir.path()).mkdir("closed"));
  writeFile("closed/kept.txt", report());
  ASSERT_EQ(chmod(native("closed").constData(), 0600), 0);
  const ReportFile file = ReadReportFile(path("closed/kept.txt"));
  chmod(native("closed").constData(), 0700);
  EXPECT_FALSE(file.contents);
  EXPECT_EQ(file.problem, "cannot be read: permission denied");
}

// A name that is not UTF-8 is opened by its very bytes.
TEST_F(ReportFileFixture, OpensAFileWhoseNameIsNotUtf8) {
  // Latin-1, a stray byte, and an emoji in UTF-8.
  const QByteArray name = QFile::encodeName(dir.path()) + "/r\xE9sum\xE9\xFF \xF0\x9F\x98\x80.txt";
  {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray bytes = report();
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())), bytes.size());
    ::close(fd);
  }
  const QString argument = ArgumentText(name.constData());
  EXPECT_EQ(NativeBytes(argument), name);
  EXPECT_EQ(TerminalText(argument),
            dir.path() + QString::fromUtf8("/r\\xE9sum\\xE9\\xFF \xF0\x9F\x98\x80.txt"));
  const ReportFile file = ReadReportFile(argument);
  ::unlink(name.constData());  // a name the temporary folder cannot remove
  ASSERT_TRUE(file.contents) << file.problem.toStdString();
  EXPECT_EQ(file.contents->parameters[0], 4.5);
}

// Another program swaps a regular file and a FIFO at the path as fast as it can while the path
// is read again and again. Opening a FIFO waits for a writer, so a reader that looked at the path
// first and opened it afterwards would sooner or later wait for good; a watchdog opens every
// FIFO for writing to set such a reader free, and the test fails.
TEST_F(ReportFileFixture, AFifoSwappedInAtAnyMomentIsRefusedAtOnce) {
  writeFile("kept.txt", report());
  const QByteArray target = native("report.txt");
  std::atomic<bool> stop = false;
  std::atomic<bool> swapped = false;  // the swapper has stopped
  std::atomic<bool> held = false;
  std::atomic<int> reads = 0;
  std::atomic<int> fifos = 0;
  std::thread swapper([&] {
    for (int i = 0; !stop; ++i) {
      const QString made = path(QStringLiteral("made%1").arg(i));
      if (i % 2 == 0) {
        QFile::copy(path("kept.txt"), made);
      } else {
        mkfifo(QFile::encodeName(made).constData(), 0600);
        // Kept under a second name, to be opened for writing when a reader waits on it.
        link(QFile::encodeName(made).constData(),
             native(QStringLiteral("fifo%1").arg(fifos.load())).constData());
        ++fifos;
      }
      rename(QFile::encodeName(made).constData(), target.constData());
    }
    swapped = true;
  });
  // Sets a reader that waits free: a FIFO opened for writing and closed reads as empty.
  const auto openEveryFifo = [&] {
    for (int i = 0; i < fifos; ++i) {
      const int fd = ::open(native(QStringLiteral("fifo%1").arg(i)).constData(),
                            O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  };
  std::atomic<bool> done = false;
  std::thread watchdog([&] {
    int seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (reads != seen) {
        seen = reads;
        since = std::chrono::steady_clock::now();
      } else if (!held && std::chrono::steady_clock::now() - since > std::chrono::seconds(5)) {
        held = true;
        stop = true;
        while (!swapped) std::this_thread::yield();
        openEveryFifo();
      }
    }
  });
  int refused = 0;
  int read = 0;
  // A second and a half, or longer on a busy machine until both kinds of file have been met.
  const auto start = std::chrono::steady_clock::now();
  const auto due = [&] {
    const auto spent = std::chrono::steady_clock::now() - start;
    return spent > std::chrono::seconds(30) ||
           (spent > std::chrono::milliseconds(1500) && read > 0 && refused > 0);
  };
  while (!held && !due()) {
    const ReportFile file = ReadReportFile(QString::fromUtf8(target));
    ++reads;
    if (file.contents) {
      ++read;
    } else if (file.problem.contains("not a regular file")) {
      ++refused;
    } else if (!held) {
      EXPECT_TRUE(file.problem.contains("no such file")) << file.problem.toStdString();
    }
  }
  stop = true;
  swapper.join();
  done = true;
  watchdog.join();
  EXPECT_FALSE(held) << "a read waited on a FIFO";
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

// The report's dialogs as the user meets them: Save suggests a name, and each starts in the folder
// of the last report opened or saved.
struct ReportDialogFixture : ShownFormFixture {
  QTemporaryDir first;
  QTemporaryDir second;

  QFileDialog* shown(const QString& name) const {
    for (QFileDialog* dialog : form.findChildren<QFileDialog*>(name)) {
      if (dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  // Opens the dialog through the context menu's command, checks where it starts (unless `folder`
  // is empty) and the name it suggests, and closes it.
  void expectStart(const QString& command, const QString& name, const QString& folder,
                   const QString& file) {
    for (QAction* action : form.actions()) {
      if (action->text() == command) action->trigger();
    }
    QFileDialog* dialog = shown(name);
    ASSERT_NE(dialog, nullptr) << name.toStdString();
    if (!folder.isEmpty()) {
      EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                QFileInfo(folder).canonicalFilePath())
          << name.toStdString();
    }
    if (!file.isEmpty()) {
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->text(), file);
    }
    dialog->reject();
  }
};

TEST_F(ReportDialogFixture, SaveSuggestsANameAndBothStartWhereTheLastReportWas) {
  expectStart("Save report...", "saveReportDialog", "", "quillmere-report.txt");

  auto* transfer = static_cast<ReportTransfer*>(form.findChild<QObject*>("reportTransfer"));
  ASSERT_TRUE(transfer->saveFile(first.filePath("kept.txt"),
                                 QByteArray::fromStdString(SessionReport(
                                     form.document().session(), form.document().sheet()))));
  expectStart("Open report...", "openReportDialog", first.path(), "");
  expectStart("Save report...", "saveReportDialog", first.path(), "quillmere-report.txt");

  // A report opened elsewhere moves both; one that cannot be read too, its folder being real.
  EXPECT_FALSE(transfer->openFile(second.filePath("missing.txt")));
  expectStart("Open report...", "openReportDialog", second.path(), "");
  EXPECT_TRUE(transfer->openFile(first.filePath("kept.txt")));
  expectStart("Save report...", "saveReportDialog", first.path(), "quillmere-report.txt");
  // A folder that does not exist is no place to start.
  EXPECT_FALSE(transfer->openFile(second.filePath("no/such/folder/r.txt")));
  expectStart("Open report...", "openReportDialog", first.path(), "");
}

}  // namespace
}  // namespace quillmere
