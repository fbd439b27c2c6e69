#include "ui/desktop/key_map.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QObject>
#include <set>
#include <vector>

namespace quillmere {
namespace {

using C = KeyCommand;
using R = KeyReach;
using S = QKeySequence::StandardKey;
constexpr QKeyCombination kNone(Qt::Key_unknown);

// The program's own map: the check the program makes as it starts.
TEST(KeyMap, NoKeyMeansTwoThingsWhereItCanBePressed) {
  const std::vector<KeyClash> clashes = KeyClashes(KeyMap());
  for (const KeyClash& clash : clashes) {
    ADD_FAILURE() << KeyOf(clash.first).text << " and " << KeyOf(clash.second).text << " share "
                  << clash.key.toString().toStdString();
  }
}

TEST(KeyMap, NamesEveryCommandOnceAndGivesEachAKey) {
  std::set<C> seen;
  for (const KeyBinding& binding : KeyMap()) {
    EXPECT_TRUE(seen.insert(binding.command).second) << binding.text;
    EXPECT_FALSE(KeySequences(binding).isEmpty()) << binding.text;
    EXPECT_EQ(&KeyOf(binding.command), &binding) << binding.text;
  }
  EXPECT_EQ(seen.size(), std::size_t(C::CloseLab) + 1);
}

// Clashes in maps made for the purpose: where two commands can both be reached from one window
// and share a key, spelt out or as the platform's standard key; and where they cannot.
TEST(KeyMap, FindsEveryClashAndOnlyThose) {
  struct Case {
    const char* what;
    std::vector<KeyBinding> map;
    std::vector<std::pair<C, C>> clashes;
  };
  const std::vector<Case> cases{
      {"two program-wide commands on one key",
       {{C::Train, R::Everywhere, "a", S::UnknownKey, {Qt::CTRL | Qt::Key_T, kNone}, nullptr},
        {C::Batch, R::Everywhere, "b", S::UnknownKey, {kNone, Qt::CTRL | Qt::Key_T}, nullptr}},
       {{C::Train, C::Batch}}},
      {"a window's own key that a program-wide command has",
       {{C::SurfaceWindow,
         R::Everywhere,
         "a",
         S::UnknownKey,
         {Qt::CTRL | Qt::Key_D, kNone},
         nullptr},
        {C::CloseSurface,
         R::SurfaceWindow,
         "b",
         S::UnknownKey,
         {Qt::CTRL | Qt::Key_D, kNone},
         nullptr}},
       {{C::SurfaceWindow, C::CloseSurface}}},
      {"a standard key and the same key spelt out, in one window",
       {{C::SaveMaps, R::SurfaceWindow, "a", S::Save, {kNone, kNone}, nullptr},
        {C::CopyMaps,
         R::SurfaceWindow,
         "b",
         S::UnknownKey,
         {Qt::CTRL | Qt::Key_S, kNone},
         nullptr}},
       {{C::SaveMaps, C::CopyMaps}}},
      {"the same key in two windows",
       {{C::SaveMaps, R::SurfaceWindow, "a", S::Save, {kNone, kNone}, nullptr},
        {C::SaveCurve, R::LearningWindow, "b", S::Save, {kNone, kNone}, nullptr},
        {C::CloseLab,
         R::LabWindow,
         "c",
         S::UnknownKey,
         {QKeyCombination(Qt::Key_Escape), kNone},
         nullptr},
        {C::CloseLearning,
         R::LearningWindow,
         "d",
         S::UnknownKey,
         {QKeyCombination(Qt::Key_Escape), kNone},
         nullptr}},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<C, C>> found;
    for (const KeyClash& clash : KeyClashes(c.map)) found.emplace_back(clash.first, clash.second);
    EXPECT_EQ(found, c.clashes) << c.what;
  }
}

TEST(KeyMap, AnActionTakesItsKeysTextAndReachFromTheMap) {
  QObject owner;
  QAction* everywhere = NewKeyAction(C::Redo, &owner);
  EXPECT_EQ(everywhere->text(), "Redo");
  EXPECT_EQ(everywhere->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                 QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  EXPECT_EQ(everywhere->shortcutContext(), Qt::ApplicationShortcut);
  EXPECT_FALSE(everywhere->autoRepeat());
  EXPECT_EQ(everywhere->data().toInt(), int(C::Redo));
  QAction* own = NewKeyAction(C::SaveCurve, &owner);
  EXPECT_EQ(own->shortcutContext(), Qt::WindowShortcut);
  EXPECT_EQ(own->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));
  EXPECT_EQ(KeyTip(C::Batch), "Train 400 times (Ctrl+B)");
  // The first of the keys, as a menu shows it.
  EXPECT_EQ(KeyText(C::Redo), "Ctrl+Shift+Z");
  EXPECT_EQ(KeyText(C::ResetWeights), "F5");
  EXPECT_EQ(KeyText(C::SaveCurve),
            QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
}

}  // namespace
}  // namespace quillmere
