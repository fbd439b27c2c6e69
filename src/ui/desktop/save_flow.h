#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/desktop/atomic_file.h"
#include "ui/desktop/image_saver.h"

class QFileDialog;
class QWidget;

namespace quillmere {

// What a window says of a save, in its own words: %1 stands for the path, %2 for the system's
// reason or the note on the file's owner.
struct SaveWords {
  QString saved;     // written
  QString notSaved;  // not written, and why
  QString savedBut;  // written, but its owner or group could not be kept
};

// What the window says of the save to `path` that went as `write` says; `problem` tells whether
// it is a problem (and so stays longer).
QString SaveOutcome(const SaveWords& words, const QString& path, const FileWrite& write,
                    bool* problem = nullptr);

// What a save flow saves: its dialog's title, filters and suggested name, the object names of
// the dialog and of the question before a file is replaced, and how the window words its end.
struct SaveKind {
  QString title;          // of the dialog and the question: "Save report"
  QString dialogName;     // the dialog's object name
  QString questionName;   // the question's object name
  QString filters;        // the dialog's name filters
  QString suggested;      // the file name the dialog suggests
  QString defaultSuffix;  // given to a name without one; empty for none
  SaveWords words;        // what the window says of it
};

// The one way the program's windows save a file. The dialog waits for a choice without holding
// up any window (training goes on, any window can be closed meanwhile), and is raised when it is
// asked for again while shown. Over a file or a link a box that waits for no one asks before it
// is replaced; what is not a regular file is refused before anything is asked (ConfirmSave). The
// file is then written atomically through its own temporary file (SaveToRegularFile): the bytes
// at once, an image encoded on the saver's thread, so that a large one holds nothing up. The
// window says what happened in its own words, from finished().
class SaveFlow : public QObject {
  Q_OBJECT

 public:
  // The bytes to write to the chosen path, made when the save goes ahead.
  using Bytes = std::function<QByteArray(const QString& path)>;

  // A flow of the kind `kind` whose dialog and question belong to `window`.
  SaveFlow(QWidget& window, SaveKind kind);

  // The folder the next dialog starts in; the user's documents at first.
  void setFolder(const QString& folder) { m_folder = folder; }

  // Asks where to save; then writes `bytes(path)`.
  void ask(Bytes bytes);
  // Asks where to save; then encodes `image()` as PNG on the saver's thread and writes it.
  void askImage(std::function<QImage()> image);

  // What the window says of the save to `path` that went as `write` says, in the kind's words;
  // `problem` tells whether it is a problem (and so stays longer).
  QString said(const QString& path, const FileWrite& write, bool* problem = nullptr) const;

  // True while an image is being encoded and written.
  bool busy() const { return m_saver.busy(); }

 Q_SIGNALS:
  // An image has begun to be written to `path`; finished() follows.
  void started(const QString& path);
  // The save to `path` was refused before anything was asked, or written, or not, as `write`
  // says; an image asked for while the last one is still being written is refused, and says so.
  void finished(const QString& path, const FileWrite& write);

 private:
  void choose(std::function<void(const QString&)> save);
  void writeImage(const QString& path, const QImage& image);

  QWidget& m_window;
  SaveKind m_kind;
  QString m_folder;
  QPointer<QFileDialog> m_dialog;
  ImageSaver m_saver;
};

}  // namespace quillmere
