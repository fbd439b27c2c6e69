#include "ui/main_window/report_transfer.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <string_view>

#include "commands/restore_command.h"
#include "ui/desktop/native_text.h"
#include "ui/desktop/regular_file.h"
#include "ui/desktop/save_target.h"
#include "ui/document/document.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

// Signed like Qt's sizes, so the comparisons below don't mix signed and unsigned values.
const auto kMaxBytes = static_cast<qint64>(kMaxReportBytes);

QString nameFilters() {
  return QStringLiteral("Quillmere reports (*.txt);;All files (*)");
}

ReportReading readBytes(const QByteArray& bytes) {
  // The length is passed along, so a zero byte inside the text reaches ReadReport instead of
  // ending the text early.
  return ReadReport(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

// Fills either the contents or the problem. A problem is worded to follow the file's path, as in
// openFile's "Nothing was opened: <path> is not a report: it is not a regular file."
ReportFile ReadReportFile(const QString& path) {
  ReportFile file;
  const RegularFile read = ReadRegularFile(NativeBytes(path), kMaxBytes);
  switch (read.status) {
    case RegularFile::Status::CannotOpen:
    case RegularFile::Status::CannotRead:
      file.problem = QStringLiteral("cannot be read: ") + read.reason;
      return file;
    case RegularFile::Status::NotRegular:
      file.problem = QStringLiteral("is not a report: it is not a regular file");
      return file;
    case RegularFile::Status::TooLarge:
      file.problem = QStringLiteral("is not a report: a file of %1 bytes; a report is at most %2")
                         .arg(read.size)
                         .arg(kMaxBytes);
      return file;
    case RegularFile::Status::Read:
      break;
  }
  ReportReading reading = readBytes(read.bytes);
  if (reading.contents) {
    file.contents = std::move(reading.contents);
  } else {
    file.problem =
        QStringLiteral("is not a report: ") + ToQString(DescribeReportError(reading.error));
  }
  return file;
}

ReportTransfer::ReportTransfer(QWidget& window, Document& document)
    : QObject(&window),
      m_window(window),
      m_document(document),
      m_notice(new Notice(&window)),
      m_saveFlow(new SaveFlow(window, {QStringLiteral("Save report"),
                                       QStringLiteral("saveReportDialog"),
                                       QStringLiteral("replaceReportQuestion"),
                                       nameFilters(),
                                       QStringLiteral("quillmere-report.txt"),
                                       QStringLiteral("txt"),
                                       {QStringLiteral("The report was saved to %1."),
                                        QStringLiteral("The report was not saved to %1: %2."),
                                        QStringLiteral("The report was saved to %1, but %2.")}})) {
  setObjectName(QStringLiteral("reportTransfer"));
  connect(m_saveFlow, &SaveFlow::finished, this,
          [this](const QString& path, const FileWrite& write) {
            rememberFolder(path);
            tellSaved(path, write);
          });
  // A state taken from anywhere (a report, the lab's start) makes the last notice stale.
  connect(&document, &Document::restarted, this, [this, &document](Restart why) {
    if (why == Restart::Restored) m_notice->hide();
    if (why == Restart::LabStart) {
      tell(QStringLiteral("%1: Train, Ctrl+L and Ctrl+D show it learning, or failing, run by run.")
               .arg(document.startName()),
           Notice::kProblemShownFor);
    }
  });
}

void ReportTransfer::paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) {
    tell(QStringLiteral("Nothing was pasted: the clipboard holds no text."),
         Notice::kProblemShownFor);
    return;
  }
  // The text's own bytes, held to the rule of a report file: text() would have turned bytes that
  // are not UTF-8 into U+FFFD, and so does X11's clipboard for "text/plain" when it is offered
  // as UTF8_STRING; the same text under its charset's name comes as it is. Text offered only as
  // links comes as text().
  QByteArray bytes;
  if (const QString utf8 = QStringLiteral("text/plain;charset=utf-8"); data->hasFormat(utf8)) {
    bytes = data->data(utf8);
  } else if (const QString plain = QStringLiteral("text/plain"); data->hasFormat(plain)) {
    bytes = data->data(plain);
  } else {
    bytes = data->text().toUtf8();
  }
  if (bytes.size() > kMaxBytes) {
    tell(QStringLiteral("Nothing was pasted: the clipboard holds a text of %1 bytes; a report is "
                        "at most %2 bytes.")
             .arg(bytes.size())
             .arg(kMaxBytes),
         Notice::kProblemShownFor);
    return;
  }
  const ReportReading reading = readBytes(bytes);
  if (!reading.contents) {
    tell(QStringLiteral("Nothing was pasted: the clipboard holds no Quillmere report. ") +
             ToQString(DescribeReportError(reading.error)),
         Notice::kProblemShownFor);
    return;
  }
  restore(*reading.contents, QStringLiteral("Paste report"));
}

void ReportTransfer::open() {
  if (m_openDialog && m_openDialog->isVisible()) {
    m_openDialog->raise();
    m_openDialog->activateWindow();
    return;
  }
  auto* dialog = new QFileDialog(&m_window, QStringLiteral("Open report"), m_folder, nameFilters());
  dialog->setObjectName(QStringLiteral("openReportDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Any name is taken: a missing file is refused in a notice, not in a dialog that waits.
  dialog->setFileMode(QFileDialog::AnyFile);
  connect(dialog, &QFileDialog::fileSelected, this,
          [this](const QString& path) { openFile(path); });
  m_openDialog = dialog;
  dialog->show();
}

void ReportTransfer::save() {
  // The report as it is when Save is asked for.
  m_toSave = QByteArray::fromStdString(SessionReport(m_document.session(), m_document.sheet()));
  m_saveFlow->setFolder(m_folder);
  m_saveFlow->ask([this](const QString&) { return m_toSave; });
}

bool ReportTransfer::openFile(const QString& path) {
  rememberFolder(path);
  const ReportFile file = ReadReportFile(path);
  if (!file.contents) {
    tell(QStringLiteral("Nothing was opened: %1 %2.").arg(path, file.problem),
         Notice::kProblemShownFor);
    return false;
  }
  restore(*file.contents, QStringLiteral("Open report"));
  return true;
}

bool ReportTransfer::saveFile(const QString& path, const QByteArray& text) {
  rememberFolder(path);
  const FileWrite write = SaveToRegularFile(path, text);
  tellSaved(path, write);
  return write.written();
}

void ReportTransfer::tellSaved(const QString& path, const FileWrite& write) {
  bool problem = false;
  const QString text = m_saveFlow->said(path, write, &problem);
  tell(text, problem ? Notice::kProblemShownFor : Notice::kNewsShownFor);
}

void ReportTransfer::restore(const ReportContents& contents, const QString& what) {
  m_notice->hide();
  m_document.restore(contents, what);
}

void ReportTransfer::rememberFolder(const QString& path) {
  const QFileInfo folder(QFileInfo(path).absolutePath());
  // For "/a/b.txt" this keeps "/a". If that folder doesn't exist, the last good one stays.
  if (folder.isDir()) m_folder = folder.absoluteFilePath();
}

void ReportTransfer::tell(const QString& text, int timeout) {
  m_notice->showAt(text, QPoint(8, 8), timeout);
}

}  // namespace quillmere
