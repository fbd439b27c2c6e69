// Every save of the windows (the report by Ctrl+S, the maps of what the network computes, the
// error curve) refuses a target that is neither a regular file nor nothing, itself or at the end
// of its links: a FIFO, a device, a socket, a folder. It says so before anything is asked, and
// again when it writes, so that a FIFO put in the file's place while the question was up is not
// replaced either.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "save_obstacles.h"
#include "shown_form.h"
#include "ui/learning/learning_window.h"
#include "ui/widgets/notice.h"

namespace quillmere {
namespace {

// What stands at a path, as the system tells it without following a link, and at the end of
// its links: the same file, not one put in its place.
struct Standing {
  bool there = false;
  mode_t mode = 0;
  ino_t inode = 0;
  dev_t device = 0;
  bool endThere = false;
  mode_t endMode = 0;
  ino_t endInode = 0;
  dev_t endDevice = 0;
  friend bool operator==(const Standing&, const Standing&) = default;
};

Standing standingAt(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  Standing s;
  struct stat info {};
  if (::lstat(name.constData(), &info) == 0) {
    s = {true, info.st_mode, info.st_ino, info.st_rdev};
  }
  if (::stat(name.constData(), &info) == 0) {
    s.endThere = true;
    s.endMode = info.st_mode;
    s.endInode = info.st_ino;
    s.endDevice = info.st_rdev;
  }
  return s;
}

// One of the three save flows, started as the user starts it.
struct SaveFlow {
  const char* what;
  const char* dialog;    // the save dialog's name
  const char* question;  // the name of its question before a file is replaced
  QString notSaved;      // how it says that nothing was saved to a path: "... %1: "
  QString ending;        // what follows the reason
};

const std::vector<SaveFlow> kFlows{
    {"the report", "saveReportDialog", "replaceReportQuestion",
     "The report was not saved to %1: ", "."},
    {"the maps", "surfaceSaveDialog", "replaceMapsQuestion", "The maps were not saved to %1: ", ""},
    {"the curve", "saveCurveDialog", "replaceCurveQuestion",
     "The curve was not saved to %1: ", "."},
};

struct SaveTargetFixture : ShownFormFixture {
  QTemporaryDir dir;
  QString askedBy;  // the class of a box that the last dialog asked in

  QString path(const QString& name) const { return dir.filePath(name); }

  // The window of the flow, opened, with the keyboard.
  QWidget* windowOf(const SaveFlow& flow) {
    const QString what = QString::fromLatin1(flow.what);
    if (what == "the maps") {
      if (!program.app.surfaceWindow() || !program.app.surfaceWindow()->isVisible()) openSurface();
      return program.app.surfaceWindow();
    }
    if (what == "the curve") {
      if (!program.app.learningWindow() || !program.app.learningWindow()->isVisible()) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
      }
      EXPECT_NE(program.app.learningWindow(), nullptr) << "Ctrl+L opened no window";
      return program.app.learningWindow();
    }
    return &form;
  }

  // Ctrl+S in the flow's window; the save dialog it shows.
  QFileDialog* startSave(const SaveFlow& flow) {
    QWidget* window = windowOf(flow);
    if (window == nullptr) return nullptr;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
    for (auto* dialog : window->findChildren<QFileDialog*>(flow.dialog)) {
      if (dialog->isVisible()) return dialog;
    }
    ADD_FAILURE() << flow.what << ": no save dialog";
    return nullptr;
  }

  // Chooses `target` in the dialog as its Save button does. A name the dialog would not take as
  // it is (a folder, which it goes into, or a name without a suffix, which it completes with its
  // own) is handed over as a dialog of the desktop's may hand it. Any box that the dialog asks
  // in, with a loop of its own, is closed again and named in `askedBy`.
  void choose(QFileDialog& dialog, const QString& target) {
    askedBy.clear();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(target);
    if (QFileInfo(target).isDir() || dialog.selectedFiles().value(0) != target) {
      Q_EMIT dialog.fileSelected(target);
      dialog.close();
      return;
    }
    QTimer::singleShot(0, &dialog, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        askedBy = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
      }
    });
    static_cast<QDialog&>(dialog).accept();
  }

  // The flow's question shown now, if any.
  static QMessageBox* question(const SaveFlow& flow) {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box && box->isVisible() && box->objectName() == flow.question) return box;
    }
    return nullptr;
  }
  static bool anyBoxShown() {
    for (QWidget* widget : QApplication::allWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) return true;
    }
    return false;
  }

  // What the flow's window says about its last save, once the save has ended.
  QString said(const SaveFlow& flow) {
    const QString what = QString::fromLatin1(flow.what);
    if (what == "the maps") {
      SurfaceWindow* surface = program.app.surfaceWindow();
      EXPECT_TRUE(QTest::qWaitFor([surface] { return !surface->saving(); }, 20000));
      auto* notice = surface->findChild<Notice*>("notice");
      return notice && notice->isVisible() ? notice->text() : QString();
    }
    if (what == "the curve") {
      return program.app.learningWindow()->findChild<QLabel*>("learningReadOut")->text();
    }
    auto* notice = form.findChild<Notice*>("notice");
    return notice && notice->isVisible() ? notice->text() : QString();
  }

  void hideNotices() {
    if (auto* notice = form.findChild<Notice*>("notice")) notice->hide();
    if (SurfaceWindow* surface = program.app.surfaceWindow()) {
      if (auto* notice = surface->findChild<Notice*>("notice")) notice->hide();
    }
  }

  QStringList entries(const QString& folder) const {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }
};

bool makeFifo(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeSocket(const QString& path, int& socketOut) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  if (std::size_t(name.size()) >= sizeof address.sun_path) return false;
  std::copy(name.begin(), name.end(), address.sun_path);
  socketOut = ::socket(AF_UNIX, SOCK_STREAM, 0);
  return socketOut >= 0 &&
         ::bind(socketOut, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TEST_F(SaveTargetFixture, EverySaveRefusesWhatIsNotARegularFileBeforeItAsksAnything) {
  ASSERT_TRUE(dir.isValid());
  obstacles::PrivateDevices devices;
  if (!devices.safe()) {
    std::cout << "[  SKIPPED ] the saves to /dev/null: " << devices.why().toStdString() << "\n";
  }
  // Every name has a suffix, which the dialogs take as it is.
  int socket = -1;
  ASSERT_TRUE(makeFifo(path("pipe.fifo")));
  ASSERT_TRUE(makeSocket(path("listening.socket"), socket));
  ASSERT_TRUE(QDir().mkdir(path("inside.folder")));
  ASSERT_TRUE(QFile::link(path("pipe.fifo"), path("to-fifo.link")));
  ASSERT_TRUE(QFile::link("to-fifo.link", path("to-to-fifo.link")));
  ASSERT_TRUE(QFile::link(path("inside.folder"), path("to-folder.link")));
  ASSERT_TRUE(QFile::link("loop-b.link", path("loop-a.link")));
  ASSERT_TRUE(QFile::link("loop-a.link", path("loop-b.link")));
  ASSERT_TRUE(QFile::link("/dev/null", path("to-null.link")));
  const QString fifoEnd = QFileInfo(path("pipe.fifo")).canonicalFilePath();
  const QString folderEnd = QFileInfo(path("inside.folder")).canonicalFilePath();

  struct Target {
    QString path;
    QString reason;  // what the window says after "... not saved to PATH: "
    bool needsSafeDevices = false;
  };
  const std::vector<Target> targets{
      {path("pipe.fifo"), "it is a FIFO (named pipe), not a regular file"},
      {path("listening.socket"), "it is a socket, not a regular file"},
      {path("inside.folder"), "it is a folder, not a regular file"},
      {path("to-fifo.link"),
       "it is a link to " + fifoEnd + ", which is a FIFO (named pipe), not a regular file"},
      {path("to-to-fifo.link"), "it is a link that leads through further links to " + fifoEnd +
                                    ", which is a FIFO (named pipe), not a regular file"},
      {path("to-folder.link"),
       "it is a link to " + folderEnd + ", which is a folder, not a regular file"},
      {path("loop-a.link"), "its symbolic links go round in a loop"},
      {"/dev/null", "it is a character device, not a regular file", true},
      {path("to-null.link"),
       "it is a link to /dev/null, which is a character device, not a regular file", true},
  };
  for (const SaveFlow& flow : kFlows) {
    for (const Target& target : targets) {
      if (target.needsSafeDevices && !devices.safe()) continue;
      const std::string where = std::string(flow.what) + " to " + target.path.toStdString();
      const Standing before = standingAt(target.path);
      const QStringList files = entries(dir.path());
      hideNotices();
      QFileDialog* dialog = startSave(flow);
      ASSERT_NE(dialog, nullptr) << where;
      choose(*dialog, target.path);
      EXPECT_EQ(askedBy, QString()) << where << ": the dialog asked";
      EXPECT_FALSE(anyBoxShown()) << where << ": a question came";
      EXPECT_EQ(said(flow), flow.notSaved.arg(target.path) + target.reason + flow.ending) << where;
      EXPECT_TRUE(standingAt(target.path) == before) << where << ": replaced";
      EXPECT_EQ(entries(dir.path()), files) << where;
      EXPECT_TRUE(entries(path("inside.folder")).isEmpty()) << where;
    }
  }
  ::close(socket);
}

TEST_F(SaveTargetFixture, AFifoPutInTheFilesPlaceWhileTheQuestionIsUpIsNotReplaced) {
  ASSERT_TRUE(dir.isValid());
  for (const SaveFlow& flow : kFlows) {
    const QString file = path(QString::fromLatin1(flow.dialog) + ".kept");
    {
      QFile kept(file);
      ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
      kept.write("an older file");
    }
    hideNotices();
    QFileDialog* dialog = startSave(flow);
    ASSERT_NE(dialog, nullptr) << flow.what;
    choose(*dialog, file);
    EXPECT_EQ(askedBy, QString()) << flow.what;
    QMessageBox* ask = question(flow);
    ASSERT_NE(ask, nullptr) << flow.what << ": a regular file is replaced after a question";

    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(makeFifo(file));
    const Standing fifo = standingAt(file);
    const QStringList files = entries(dir.path());
    ask->button(QMessageBox::Yes)->click();
    EXPECT_EQ(said(flow), flow.notSaved.arg(file) +
                              "it is a FIFO (named pipe), not a regular file" + flow.ending)
        << flow.what;
    EXPECT_TRUE(standingAt(file) == fifo) << flow.what << ": replaced";
    EXPECT_EQ(entries(dir.path()), files) << flow.what;
  }
}

TEST_F(SaveTargetFixture, ARegularFileALinkToOneAndALinkToNothingYetAreStillSaved) {
  ASSERT_TRUE(dir.isValid());
  {
    QFile kept(path("old.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("old");
  }
  ASSERT_TRUE(QFile::link("old.txt", path("to-old")));
  ASSERT_TRUE(QFile::link("later.txt", path("to-later")));
  for (const SaveFlow& flow : kFlows) {
    for (const QString& target : {path("old.txt"), path("to-old"), path("to-later")}) {
      const std::string where = std::string(flow.what) + " to " + target.toStdString();
      hideNotices();
      QFileDialog* dialog = startSave(flow);
      ASSERT_NE(dialog, nullptr) << where;
      choose(*dialog, target);
      QMessageBox* ask = question(flow);
      ASSERT_NE(ask, nullptr) << where;
      ask->button(QMessageBox::Yes)->click();
      EXPECT_FALSE(said(flow).contains("not saved")) << where << ": " << said(flow).toStdString();
      QFile saved(target);
      ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << where;
      EXPECT_NE(saved.readAll(), "old") << where;
      EXPECT_TRUE(QFileInfo(target).isFile()) << where;
    }
    ASSERT_TRUE(QFile::remove(path("later.txt")));
  }
  EXPECT_TRUE(QFileInfo(path("to-old")).isSymLink());
  EXPECT_TRUE(QFileInfo(path("to-later")).isSymLink());
}

}  // namespace
}  // namespace quillmere
