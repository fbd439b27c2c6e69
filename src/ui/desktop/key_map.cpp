#include "ui/desktop/key_map.h"

#include <QAction>
#include <QMenu>

namespace quillmere {
namespace {

using C = KeyCommand;
using R = KeyReach;
using S = QKeySequence::StandardKey;
constexpr QKeyCombination kNone(Qt::Key_unknown);
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// clang-format off
constexpr std::array kKeys = std::to_array<KeyBinding>({
    {C::Undo, R::Everywhere, "Undo", S::UnknownKey, {Qt::CTRL | Qt::Key_Z, kNone}, nullptr},
    {C::Redo, R::Everywhere, "Redo", S::UnknownKey,
     {QKeyCombination(kCtrlShift, Qt::Key_Z), Qt::CTRL | Qt::Key_Y}, nullptr},
    {C::Train, R::Everywhere, "Train", S::UnknownKey, {Qt::CTRL | Qt::Key_T, kNone}, "Train once"},
    {C::Batch, R::Everywhere, "Train 400 times", S::UnknownKey, {Qt::CTRL | Qt::Key_B, kNone},
     "Train 400 times"},
    {C::Continuous, R::Everywhere, "Continuous", S::UnknownKey, {Qt::CTRL | Qt::Key_R, kNone},
     "Start or stop continuous training"},
    {C::ResetWeights, R::Everywhere, "Reset Weights", S::UnknownKey,
     {QKeyCombination(Qt::Key_F5), kNone}, "New random weights"},
    {C::CopyReport, R::MainWindow, "Copy report", S::Copy, {kNone, kNone}, nullptr},
    {C::PasteReport, R::MainWindow, "Paste report", S::Paste, {kNone, kNone}, nullptr},
    {C::OpenReport, R::MainWindow, "Open report...", S::Open, {kNone, kNone}, nullptr},
    {C::SaveReport, R::MainWindow, "Save report...", S::Save, {kNone, kNone}, nullptr},
    {C::SurfaceWindow, R::Everywhere, "What the network computes", S::UnknownKey,
     {Qt::CTRL | Qt::Key_D, kNone}, nullptr},
    {C::LearningWindow, R::Everywhere, "How it learns", S::UnknownKey,
     {Qt::CTRL | Qt::Key_L, kNone}, nullptr},
    {C::LabWindow, R::Everywhere, "The lab", S::UnknownKey,
     {QKeyCombination(kCtrlShift, Qt::Key_L), kNone}, nullptr},
    {C::SaveMaps, R::SurfaceWindow, "Save the maps as an image", S::Save, {kNone, kNone}, nullptr},
    {C::CopyMaps, R::SurfaceWindow, "Copy the maps as an image", S::Copy, {kNone, kNone}, nullptr},
    {C::CloseSurface, R::SurfaceWindow, "Close", S::UnknownKey,
     {QKeyCombination(Qt::Key_Escape), kNone}, nullptr},
    {C::TrainUntilLearnt, R::LearningWindow, "Train until learnt", S::UnknownKey,
     {Qt::CTRL | Qt::Key_U, kNone}, nullptr},
    {C::SaveCurve, R::LearningWindow, "Save the curve\u2026", S::Save, {kNone, kNone}, nullptr},
    {C::CopyCurve, R::LearningWindow, "Copy the curve", S::Copy, {kNone, kNone}, nullptr},
    {C::CloseLearning, R::LearningWindow, "Close", S::UnknownKey,
     {QKeyCombination(Qt::Key_Escape), kNone}, nullptr},
    {C::CloseLab, R::LabWindow, "Close", S::UnknownKey, {QKeyCombination(Qt::Key_Escape), kNone},
     nullptr},
});
// clang-format on

// Whether one window can reach both.
bool meet(KeyReach a, KeyReach b) {
  return a == R::Everywhere || b == R::Everywhere || a == b;
}

}  // namespace

std::span<const KeyBinding> KeyMap() {
  return kKeys;
}

const KeyBinding& KeyOf(KeyCommand command) {
  for (const KeyBinding& binding : kKeys) {
    if (binding.command == command) return binding;
  }
  return kKeys.front();
}

QList<QKeySequence> KeySequences(const KeyBinding& binding) {
  QList<QKeySequence> keys;
  if (binding.standard != S::UnknownKey) keys = QKeySequence::keyBindings(binding.standard);
  for (QKeyCombination key : binding.keys) {
    if (key.key() != Qt::Key_unknown) keys.append(QKeySequence(key));
  }
  return keys;
}

std::vector<KeyClash> KeyClashes(std::span<const KeyBinding> map) {
  std::vector<KeyClash> clashes;
  for (std::size_t i = 0; i < map.size(); ++i) {
    const QList<QKeySequence> first = KeySequences(map[i]);
    for (std::size_t j = i + 1; j < map.size(); ++j) {
      if (!meet(map[i].reach, map[j].reach)) continue;
      for (const QKeySequence& key : KeySequences(map[j])) {
        if (first.contains(key)) clashes.push_back({map[i].command, map[j].command, key});
      }
    }
  }
  return clashes;
}

QAction* NewKeyAction(KeyCommand command, QObject* parent) {
  const KeyBinding& binding = KeyOf(command);
  auto* action = new QAction(QString::fromUtf8(binding.text), parent);
  action->setShortcuts(KeySequences(binding));
  action->setShortcutContext(binding.reach == R::Everywhere ? Qt::ApplicationShortcut
                                                            : Qt::WindowShortcut);
  action->setAutoRepeat(false);
  action->setData(static_cast<int>(command));
  return action;
}

QString KeyTip(KeyCommand command) {
  const KeyBinding& binding = KeyOf(command);
  const QString tip = QString::fromUtf8(binding.tip ? binding.tip : binding.text);
  const QString keys = KeyText(command);
  return keys.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, keys);
}

QString KeyText(KeyCommand command) {
  const QList<QKeySequence> keys = KeySequences(KeyOf(command));
  return keys.isEmpty() ? QString() : keys.front().toString(QKeySequence::NativeText);
}

void ShowActionsMenu(QWidget& window, QPoint globalPos) {
  auto* menu = new QMenu(&window);
  menu->setObjectName(QStringLiteral("contextMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addActions(window.actions());
  menu->popup(globalPos);
}

}  // namespace quillmere
