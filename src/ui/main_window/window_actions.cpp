#include "ui/main_window/window_actions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include "commands/restore_command.h"
#include "ui/desktop/key_map.h"
#include "ui/document/document.h"
#include "ui/main_window/form_controls.h"
#include "ui/main_window/report_transfer.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {

WindowActions::WindowActions(QWidget& window, const FormControls& controls, Document& document)
    : m_window(window) {
  // The buttons without a key: Halve Net and the tables.
  m_own.append(separator());
  QList<QPushButton*> unkeyed{controls.halveButton};
  for (QPushButton* preset : controls.presetButtons) unkeyed.append(preset);
  for (QPushButton* button : unkeyed) {
    auto* action = new QAction(button->text(), &m_window);
    m_own.append(action);
    connect(action, &QAction::triggered, button, &QPushButton::click);
  }
  m_own.append(separator());
  addReportActions(document);
  m_own.append(separator());
}

void WindowActions::addReportActions(Document& document) {
  m_transfer = new ReportTransfer(m_window, document);
  const auto add = [this](KeyCommand command, auto&& work) {
    QAction* action = NewKeyAction(command, &m_window);
    m_window.addAction(action);
    m_own.append(action);
    connect(action, &QAction::triggered, m_transfer, work);
  };
  // A training cell with the focus takes Copy and Paste itself, for its own text.
  add(KeyCommand::CopyReport, [&document] {
    QGuiApplication::clipboard()->setText(
        ToQString(SessionReport(document.session(), document.sheet())));
  });
  add(KeyCommand::PasteReport, [this] { m_transfer->paste(); });
  add(KeyCommand::OpenReport, [this] { m_transfer->open(); });
  add(KeyCommand::SaveReport, [this] { m_transfer->save(); });
}

QAction* WindowActions::separator() {
  auto* action = new QAction(this);
  action->setSeparator(true);
  return action;
}

void WindowActions::setProgramActions(const QList<QAction*>& first, const QList<QAction*>& last) {
  m_first = first;
  m_last = last;
}

void WindowActions::showContextMenu(QPoint globalPos) {
  auto* menu = new QMenu(&m_window);
  menu->setObjectName(QStringLiteral("contextMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addActions(m_first);
  menu->addActions(m_own);
  menu->addActions(m_last);
  menu->popup(globalPos);
}

}  // namespace quillmere
