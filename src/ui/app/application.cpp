#include "ui/app/application.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <array>
#include <cassert>

#include "ui/history/undo_history.h"
#include "ui/lab/lab_window.h"
#include "ui/learning/learning_window.h"
#include "ui/main_window/main_window.h"
#include "ui/surface/surface_window.h"

namespace quillmere {

Application::Application()
    : m_surface([this] { return makeSurface(); }, {}),
      m_learning([this] { return makeLearning(); },
                 // A new window starts at the first pace, and so does continuous training.
                 [this] { m_document.setPace(LearningWindow::kPaces[0]); }),
      m_lab([this] { return makeLab(); }, {}) {
  // The keys were chosen so that none means two things where it can be pressed.
  assert(KeyClashes(KeyMap()).empty());
  QCoreApplication::instance()->installEventFilter(&m_keyRepeatFilter);
  createActions();
  const auto windows = [this](std::initializer_list<KeyCommand> commands) {
    QList<QAction*> list;
    for (KeyCommand command : commands) list.append(action(command));
    return list;
  };
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  QList<QAction*> first = windows({KeyCommand::Undo, KeyCommand::Redo});
  first.append(separator);
  first.append(windows(
      {KeyCommand::Train, KeyCommand::Batch, KeyCommand::Continuous, KeyCommand::ResetWeights}));
  m_main = CreateMainWindow(
      m_document, first,
      windows({KeyCommand::SurfaceWindow, KeyCommand::LearningWindow, KeyCommand::LabWindow}));
  addActionsTo(m_main.get());
  for (CompanionWindow* companion : {&m_surface, &m_learning, &m_lab}) {
    companion->setMainWindow(*m_main);  // each opens on its screen, beside it
    connect(companion, &CompanionWindow::made, this, &Application::addActionsTo);
  }
  connect(&m_document, &Document::closed, this, &Application::closeAll);
  m_document.startUp();
}

Application::~Application() = default;

SurfaceWindow* Application::surfaceWindow() const {
  return static_cast<SurfaceWindow*>(m_surface.window());
}

LearningWindow* Application::learningWindow() const {
  return static_cast<LearningWindow*>(m_learning.window());
}

LabWindow* Application::labWindow() const {
  return static_cast<LabWindow*>(m_lab.window());
}

QAction* Application::action(KeyCommand command) const {
  const std::span<const KeyBinding> map = KeyMap();
  int index = 0;
  for (const KeyBinding& binding : map) {
    if (binding.reach != KeyReach::Everywhere) continue;
    if (binding.command == command) return m_everywhere.value(index);
    ++index;
  }
  return nullptr;
}

void Application::createActions() {
  Document& d = m_document;
  for (const KeyBinding& binding : KeyMap()) {
    if (binding.reach == KeyReach::Everywhere) {
      m_everywhere.append(NewKeyAction(binding.command, this));
    }
  }
  // The four training commands press the main window's buttons (main_form.cpp), so that they do
  // what a click does, and nothing while the button is disabled. Continuous is checked while it
  // runs, however it was switched.
  QAction* continuous = action(KeyCommand::Continuous);
  continuous->setCheckable(true);
  connect(&d, &Document::runningChanged, continuous,
          [continuous, &d] { continuous->setChecked(d.continuousRunning()); });
  // The companion windows: each checked while it is open.
  const std::array<std::pair<KeyCommand, CompanionWindow*>, 3> companions{{
      {KeyCommand::SurfaceWindow, &m_surface},
      {KeyCommand::LearningWindow, &m_learning},
      {KeyCommand::LabWindow, &m_lab},
  }};
  for (const auto& [command, companion] : companions) {
    QAction* toggle = action(command);
    toggle->setCheckable(true);
    connect(toggle, &QAction::triggered, companion, &CompanionWindow::toggle);
    connect(companion, &CompanionWindow::shownChanged, toggle, &QAction::setChecked);
  }
  addUndoActions();
}

void Application::addUndoActions() {
  UndoHistory& undo = m_document.undo();
  struct Entry {
    KeyCommand command;
    void (UndoHistory::*act)();
    QString (UndoHistory::*name)() const;
    void (QLineEdit::*inCell)();
  };
  const std::array<Entry, 2> entries{{
      {KeyCommand::Undo, &UndoHistory::undo, &UndoHistory::undoName, &QLineEdit::undo},
      {KeyCommand::Redo, &UndoHistory::redo, &UndoHistory::redoName, &QLineEdit::redo},
  }};
  for (const Entry& entry : entries) {
    QAction* act = action(entry.command);
    const QString verb = act->text();
    // A training cell with the keyboard undoes its own typing; a key it leaves to the window
    // (Ctrl+Y) still goes to the cell.
    connect(act, &QAction::triggered, &undo, [&undo, entry] {
      if (auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        (cell->*entry.inCell)();
      } else {
        (undo.*entry.act)();
      }
    });
    const auto show = [act, &undo, entry, verb] {
      const QString name = (undo.*entry.name)();
      act->setText(name.isEmpty() ? verb : verb + QLatin1Char(' ') + name);
      act->setEnabled(!name.isEmpty());
    };
    connect(&undo, &UndoHistory::changed, act, show);
    show();
  }
}

void Application::addActionsTo(QWidget* window) {
  // The same actions in every window: a key that works everywhere means one action, so it is
  // never ambiguous, and it works from any window that is shown.
  window->addActions(m_everywhere);
}

void Application::closeAll() {
  m_surface.close();
  m_lab.close();
  m_learning.close();
  Q_EMIT closed();
}

std::unique_ptr<QWidget> Application::makeSurface() {
  return std::make_unique<SurfaceWindow>(m_document);
}

std::unique_ptr<QWidget> Application::makeLearning() {
  return std::make_unique<LearningWindow>(m_document);
}

std::unique_ptr<QWidget> Application::makeLab() {
  // The window reads a copy of the twelve cells when Run is pressed, and sets the document to a
  // start as a restored report does.
  return std::make_unique<LabWindow>(
      [this] { return m_document.sheet().Cells(); },
      [this](const ReportContents& contents, const std::string& name) {
        m_document.openStart(contents, QString::fromStdString(name));
      },
      m_document.frameClock());
}

}  // namespace quillmere
