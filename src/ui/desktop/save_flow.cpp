#include "ui/desktop/save_flow.h"

#include <QFileDialog>
#include <utility>

#include "ui/desktop/replace_question.h"
#include "ui/desktop/save_target.h"

namespace quillmere {

QString SaveOutcome(const SaveWords& words, const QString& path, const FileWrite& write,
                    bool* problem) {
  const bool bad = !write.written() || !write.ownerNote.isEmpty();
  if (problem != nullptr) *problem = bad;
  if (!write.written()) return words.notSaved.arg(path, write.problem);
  if (!write.ownerNote.isEmpty()) return words.savedBut.arg(path, write.ownerNote);
  return words.saved.arg(path);
}

QString SaveFlow::said(const QString& path, const FileWrite& write, bool* problem) const {
  return SaveOutcome(m_kind.words, path, write, problem);
}

SaveFlow::SaveFlow(QWidget& window, SaveKind kind)
    : QObject(&window), m_window(window), m_kind(std::move(kind)) {
  connect(&m_saver, &ImageSaver::saved, this, &SaveFlow::finished);
}

void SaveFlow::ask(Bytes bytes) {
  choose([this, bytes = std::move(bytes)](const QString& path) {
    Q_EMIT finished(path, SaveToRegularFile(path, bytes(path)));
  });
}

void SaveFlow::askImage(std::function<QImage()> image) {
  choose([this, image = std::move(image)](const QString& path) { writeImage(path, image()); });
}

void SaveFlow::writeImage(const QString& path, const QImage& image) {
  if (!m_saver.save(image, path)) {
    Q_EMIT finished(path, {QStringLiteral("the last save is still being written; save again "
                                          "when it is done"),
                           {}});
    return;
  }
  Q_EMIT started(path);
}

void SaveFlow::choose(std::function<void(const QString&)> save) {
  if (m_dialog && m_dialog->isVisible()) {
    m_dialog->raise();
    m_dialog->activateWindow();
    return;
  }
  auto* dialog = new QFileDialog(&m_window, m_kind.title, m_folder, m_kind.filters);
  dialog->setObjectName(m_kind.dialogName);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  if (!m_kind.defaultSuffix.isEmpty()) dialog->setDefaultSuffix(m_kind.defaultSuffix);
  if (!m_kind.suggested.isEmpty()) dialog->selectFile(m_kind.suggested);
  // The dialog would ask in a box that holds up the whole program; ConfirmSave asks instead.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  connect(dialog, &QFileDialog::fileSelected, this, [this, save](const QString& path) {
    ConfirmSave(
        &m_window, m_kind.title, m_kind.questionName, path,
        [this, path](const QString& problem) {
          Q_EMIT finished(path, {problem, {}});
        },
        [save, path] { save(path); });
  });
  m_dialog = dialog;
  dialog->show();
}

}  // namespace quillmere
