#include "ui/main_window/window_actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "commands/restore_command.h"
#include "commands/session.h"
#include "commands/sheet.h"
#include "model/parameters.h"
#include "ui/history/undo_history.h"
#include "ui/lab/lab_window.h"
#include "ui/learning/learning_follower.h"
#include "ui/main_window/form_controls.h"
#include "ui/main_window/report_transfer.h"
#include "ui/surface/surface_window.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {

WindowActions::WindowActions(QWidget& window, const FormControls& controls, Session& session,
                             Sheet& sheet, Panel& panel, LearningFollower& follower,
                             UndoHistory& undo, const StateChanges& changes)
    : m_window(window),
      m_session(session),
      m_sheet(sheet),
      m_panel(panel),
      m_learning(follower),
      m_changes(changes) {
  addUndoActions(undo);
  struct Binding {
    QPushButton* button;
    QKeySequence keys;
    const char* tip;
  };
  const std::array<Binding, 4> bindings{{
      {controls.trainButton, QKeySequence(Qt::CTRL | Qt::Key_T), "Train once"},
      {controls.batchButton, QKeySequence(Qt::CTRL | Qt::Key_B), "Train 400 times"},
      {controls.continuousButton, QKeySequence(Qt::CTRL | Qt::Key_R),
       "Start or stop continuous training"},
      {controls.resetButton, QKeySequence(Qt::Key_F5), "New random weights"},
  }};
  auto newAction = [this](const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, &m_window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    m_window.addAction(action);
    m_actions.append(action);
    return action;
  };
  for (const Binding& binding : bindings) {
    QAction* action = newAction(binding.button->text(), binding.keys);
    // Training goes on whichever of the program's windows has the keyboard.
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, binding.button, &QPushButton::click);
    if (binding.button == controls.continuousButton) m_continuousAction = action;
    binding.button->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(binding.tip), binding.keys.toString(QKeySequence::NativeText)));
  }
  // Continuous is checked while it runs. Triggering the entry toggles its mark before the click,
  // which may do nothing; the mark is set again from the timer after it.
  m_continuousAction->setCheckable(true);
  connect(m_continuousAction, &QAction::triggered, this,
          [this] { showContinuous(m_panel.ContinuousTimerEnabled()); });
  // The buttons without a shortcut: Halve Net and the four tables.
  auto addSeparator = [this] {
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_actions.append(separator);
  };
  addSeparator();
  QList<QPushButton*> unkeyed{controls.halveButton};
  for (QPushButton* preset : controls.presetButtons) unkeyed.append(preset);
  for (QPushButton* button : unkeyed) {
    auto* action = new QAction(button->text(), &m_window);
    m_actions.append(action);
    connect(action, &QAction::triggered, button, &QPushButton::click);
  }
  addSeparator();
  // A training cell with the focus takes Copy and Paste itself, for its own text.
  QAction* copy = newAction(QStringLiteral("Copy report"), QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, [this] {
    QGuiApplication::clipboard()->setText(ToQString(SessionReport(m_session, m_sheet)));
  });
  auto* transfer = new ReportTransfer(window, session, sheet, panel, undo);
  m_transfer = transfer;
  QAction* paste = newAction(QStringLiteral("Paste report"), QKeySequence::Paste);
  connect(paste, &QAction::triggered, transfer, &ReportTransfer::paste);
  QAction* open = newAction(QStringLiteral("Open report..."), QKeySequence::Open);
  connect(open, &QAction::triggered, transfer, &ReportTransfer::open);
  QAction* save = newAction(QStringLiteral("Save report..."), QKeySequence::Save);
  connect(save, &QAction::triggered, transfer, &ReportTransfer::save);
  addSeparator();
  // The decision-surface window: checked while it is open.
  m_surfaceAction =
      newAction(QStringLiteral("What the network computes"), QKeySequence(Qt::CTRL | Qt::Key_D));
  m_surfaceAction->setCheckable(true);
  connect(m_surfaceAction, &QAction::triggered, this, &WindowActions::toggleSurface);
  // The window of how it learns: checked while it is open.
  QAction* learning =
      newAction(QStringLiteral("How it learns"), QKeySequence(Qt::CTRL | Qt::Key_L));
  learning->setCheckable(true);
  // From every window, so that Ctrl+L closes it again from itself.
  learning->setShortcutContext(Qt::ApplicationShortcut);
  connect(learning, &QAction::triggered, this, [this] { m_learning.toggleWindow(); });
  connect(&m_learning, &LearningFollower::shownChanged, learning, &QAction::setChecked);
  // The lab: checked while it is open.
  m_labAction =
      newAction(QStringLiteral("The lab"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  m_labAction->setCheckable(true);
  // From every window, so that Ctrl+Shift+L closes it again from itself.
  m_labAction->setShortcutContext(Qt::ApplicationShortcut);
  connect(m_labAction, &QAction::triggered, this, &WindowActions::toggleLab);
}

WindowActions::~WindowActions() = default;

void WindowActions::addUndoActions(UndoHistory& undo) {
  struct Entry {
    QString verb;
    QList<QKeySequence> keys;
    void (UndoHistory::*act)();
    QString (UndoHistory::*name)() const;
    void (QLineEdit::*inCell)();
  };
  const std::array<Entry, 2> entries{{
      {QStringLiteral("Undo"),
       {QKeySequence(Qt::CTRL | Qt::Key_Z)},
       &UndoHistory::undo,
       &UndoHistory::undoName,
       &QLineEdit::undo},
      {QStringLiteral("Redo"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
       &UndoHistory::redo,
       &UndoHistory::redoName,
       &QLineEdit::redo},
  }};
  for (const Entry& entry : entries) {
    auto* action = new QAction(entry.verb, &m_window);
    action->setShortcuts(entry.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window.addAction(action);
    m_actions.append(action);
    // A training cell with the keyboard undoes its own typing; a key it leaves to the window
    // (Ctrl+Y) still goes to the cell.
    connect(action, &QAction::triggered, &undo, [&undo, entry] {
      if (auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        (cell->*entry.inCell)();
      } else {
        (undo.*entry.act)();
      }
    });
    const auto show = [action, &undo, entry] {
      const QString name = (undo.*entry.name)();
      action->setText(name.isEmpty() ? entry.verb : entry.verb + QLatin1Char(' ') + name);
      action->setEnabled(!name.isEmpty());
    };
    connect(&undo, &UndoHistory::changed, action, show);
    show();
  }
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  m_actions.append(separator);
}

void WindowActions::showContextMenu(QPoint globalPos) {
  auto* menu = new QMenu(&m_window);
  menu->setObjectName(QStringLiteral("contextMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addActions(m_actions);
  menu->popup(globalPos);
}

void WindowActions::showContinuous(bool running) {
  m_continuousAction->setChecked(running);
}

void WindowActions::closeSurface() {
  if (m_surface) m_surface->close();
}

void WindowActions::closeLab() {
  if (m_lab) m_lab->close();
}

void WindowActions::toggleLab() {
  if (!m_lab) {
    // The window reads a copy of the twelve cells when Run is pressed, and sets the main window
    // to a start as a restored report does.
    m_lab = std::make_unique<LabWindow>(
        [this] {
          std::array<std::string, 12> cells;
          for (int i = 0; i < 12; ++i) cells[std::size_t(i)] = m_sheet.Cell(i);
          return cells;
        },
        [this](const ReportContents& contents) {
          m_transfer->restore(contents, QStringLiteral("the lab's start"));
        });
    connect(m_lab.get(), &LabWindow::shownChanged, m_labAction, &QAction::setChecked);
    // Its native window cannot be shown again: closing it stops its run, whose threads end at
    // once, and unchecks the action; the next Ctrl+Shift+L makes a new window. The old one is
    // deleted once the events under way have been handled.
    m_labGone.watch(*m_lab, [this] {
      m_lab->close();
      m_lab.release()->deleteLater();
    });
  }
  if (m_lab->isVisible()) {
    m_lab->close();
  } else {
    m_lab->show();
    m_lab->raise();
    m_lab->activateWindow();
  }
}

void WindowActions::toggleSurface() {
  if (!m_surface) {
    // It reads the network and the table, and follows the news of their changes.
    m_surface = std::make_unique<SurfaceWindow>(m_session, m_sheet, m_changes);
    connect(m_surface.get(), &SurfaceWindow::shownChanged, m_surfaceAction, &QAction::setChecked);
    // Its native window cannot be shown again: the next Ctrl+D makes a new window. The old one
    // is deleted once the events under way have been handled (a batch started from it may be
    // yielding).
    m_surfaceGone.watch(*m_surface, [this] {
      m_surface->close();
      m_surface.release()->deleteLater();
    });
  }
  if (m_surface->isVisible()) {
    m_surface->close();
  } else {
    m_surface->show();
    m_surface->raise();
    m_surface->activateWindow();
  }
}

}  // namespace quillmere
