#include "ui/desktop/replace_question.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <optional>
#include <utility>

#include "ui/desktop/save_target.h"

namespace quillmere {

bool WouldReplace(const QString& path) {
  const QFileInfo info(path);
  // exists() follows a link, so for a link to nothing it is false; isSymLink() catches that case.
  // A link to a folder counts too, though a plain folder does not.
  return info.isSymLink() || (info.exists() && !info.isDir());
}

QMessageBox* AskToReplace(QWidget* parent, const QString& title, const QString& name,
                          const QString& path, std::function<void()> replace) {
  const QFileInfo info(path);
  const QString question =
      info.isSymLink() && !info.exists()
          ? QStringLiteral("%1 is a link to %2, which does not exist yet. Save the file there?")
                .arg(path, info.symLinkTarget())
          : QStringLiteral("%1 already exists. Replace it?").arg(path);
  auto* ask = new QMessageBox(QMessageBox::Question, title, question,
                              QMessageBox::Yes | QMessageBox::Cancel, parent);
  ask->setObjectName(name);
  ask->setTextFormat(Qt::PlainText);
  ask->setAttribute(Qt::WA_DeleteOnClose);
  ask->setWindowModality(Qt::NonModal);
  QObject::connect(ask, &QMessageBox::buttonClicked, ask,
                   [ask, replace = std::move(replace)](QAbstractButton* button) {
                     if (ask->standardButton(button) == QMessageBox::Yes) replace();
                   });
  ask->show();
  return ask;
}

void ConfirmSave(QWidget* parent, const QString& title, const QString& name, const QString& path,
                 const std::function<void(const QString& problem)>& refuse,
                 std::function<void()> save) {
  if (const std::optional<QString> problem = SaveTargetProblem(path)) {
    refuse(*problem);
    return;
  }
  if (!WouldReplace(path)) {
    save();
    return;
  }
  AskToReplace(parent, title, name, path, std::move(save));
}

}  // namespace quillmere
