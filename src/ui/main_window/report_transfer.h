#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "text/report.h"
#include "ui/desktop/save_flow.h"

namespace quillmere {

class Document;
class Notice;

// A report file read: its contents, or why it cannot be opened.
struct ReportFile {
  std::optional<ReportContents> contents;
  QString problem;  // "cannot be read: ...", "is not a report: line 1 (the first line): ..."
};

// Reads the report in the file at `path` (a name from ArgumentText keeps bytes that are not
// UTF-8). What stands at the path when it is opened is judged: anything but a regular file, a
// FIFO swapped in at the last moment too, is refused at once, and so is a file larger than a
// report can be, before anything is read. The command line and Ctrl+O both read through it.
ReportFile ReadReportFile(const QString& path);

// Paste, Open and Save of reports for the main window. A report restores its state as
// RestoreCommand does, at once, also inside a run's yield. What is not a report changes nothing
// and says in a notice what is wrong and where. The file dialogs wait for a choice without
// holding up the window: training goes on meanwhile.
class ReportTransfer : public QObject {
  Q_OBJECT

 public:
  // Restores into `document`, each restore one change to undo; its notices and dialogs belong
  // to `window`.
  ReportTransfer(QWidget& window, Document& document);

  // Restores the report on the clipboard.
  void paste();
  // Shows the dialog to choose a report file to restore.
  void open();
  // Takes the report of the window as it is now and shows the dialog to choose where to save it.
  void save();

  // Restores the report in the file at `path`; false, with a notice, when it is none.
  bool openFile(const QString& path);
  // Saves `text` to `path`; false, with a notice, when that fails or something other than a
  // regular file stands there now.
  bool saveFile(const QString& path, const QByteArray& text);

  // Restores the contents as a report read from a file or the clipboard is restored, as the
  // change named `what` ("Paste report").
  void restore(const ReportContents& contents, const QString& what);

 private:
  // Keeps the folder of a report chosen to open or save, where the next dialog starts.
  void rememberFolder(const QString& path);
  // Says whether the report was saved to `path`, and why not.
  void tellSaved(const QString& path, const FileWrite& write);
  void tell(const QString& text, int timeout);

  QWidget& m_window;
  Document& m_document;
  Notice* m_notice;
  QPointer<QFileDialog> m_openDialog;
  SaveFlow* m_saveFlow;
  QByteArray m_toSave;  // the report taken when Save was asked for
  QString m_folder;     // the folder of the last report opened or saved; empty before
};

}  // namespace quillmere
