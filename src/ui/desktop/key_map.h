#pragma once

// Every key of the program, once: each command that has keys, where it can be reached from, and
// the keys. The program-wide commands work from every window of the program; a window's own
// commands only in that window. A key means one thing wherever it can be pressed: a program-wide
// key is no window's own, and no window has a key twice (KeyClashes finds where it would).

#include <QAction>
#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace quillmere {

// The commands that have keys.
enum class KeyCommand : std::uint8_t {
  Undo,
  Redo,
  Train,
  Batch,
  Continuous,
  ResetWeights,
  CopyReport,
  PasteReport,
  OpenReport,
  SaveReport,
  SurfaceWindow,
  LearningWindow,
  LabWindow,
  SaveMaps,
  CopyMaps,
  CloseSurface,
  TrainUntilLearnt,
  SaveCurve,
  CopyCurve,
  CloseLearning,
  CloseLab,
};

// Where a command's keys work.
enum class KeyReach : std::uint8_t {
  Everywhere,
  MainWindow,
  SurfaceWindow,
  LearningWindow,
  LabWindow
};

// One command's keys.
struct KeyBinding {
  KeyCommand command;
  KeyReach reach;
  const char* text;                     // the command as menus name it
  QKeySequence::StandardKey standard;   // the platform's keys for it, or UnknownKey
  std::array<QKeyCombination, 2> keys;  // keys of its own besides; Qt::Key_unknown for none
  const char* tip;                      // what a button's tooltip says it does, or nothing
};

// The program's keys, in the order the main window's menu lists its commands.
std::span<const KeyBinding> KeyMap();

// The binding of `command`.
const KeyBinding& KeyOf(KeyCommand command);

// The binding's keys, the platform's first; the first is the one a menu shows.
QList<QKeySequence> KeySequences(const KeyBinding& binding);

// Two bindings that can both be reached from one window, and a key they share.
struct KeyClash {
  KeyCommand first;
  KeyCommand second;
  QKeySequence key;
};

// Every clash of `map`: the same key twice in one window, or a program-wide key that a window
// uses as well.
std::vector<KeyClash> KeyClashes(std::span<const KeyBinding> map);

// A new action of `command` owned by `parent`, named and keyed as the map says, working from
// every window for a program-wide command and within its window otherwise; a held key presses
// it once. Its data is the command.
QAction* NewKeyAction(KeyCommand command, QObject* parent);

// Adds to `window` an action of each of `commands`, as NewKeyAction makes it, that calls the
// window's member function given beside it.
template <typename Window>
void AddKeyActions(Window& window,
                   std::initializer_list<std::pair<KeyCommand, void (Window::*)()>> commands) {
  for (const auto& [command, slot] : commands) {
    QAction* action = NewKeyAction(command, &window);
    QObject::connect(action, &QAction::triggered, &window, slot);
    window.addAction(action);
  }
}

// The tooltip of a button that does `command`: "Train once (Ctrl+T)".
QString KeyTip(KeyCommand command);

// The first of `command`'s keys as a menu shows it ("Ctrl+T"); empty when it has none.
QString KeyText(KeyCommand command);

// Opens at `globalPos` the context menu of `window`: its actions, each with its keys.
void ShowActionsMenu(QWidget& window, QPoint globalPos);

}  // namespace quillmere
