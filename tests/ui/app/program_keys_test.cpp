// Every program-wide key from every window of the program: each does its command exactly once
// (a key that two actions claimed in one window would do nothing, ambiguous), and leaves the
// window it was pressed in as it was, but for the windows it opens and closes itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/history/undo_history.h"
#include "ui/lab/lab_window.h"
#include "ui/learning/learning_window.h"
#include "ui/program.h"
#include "ui/surface/surface_window.h"

namespace quillmere {
namespace {

struct ProgramKeysFixture : ::testing::Test {
  Program program;
  Application& app = program.app;
  Document& document = program.document;

  void SetUp() override { program.form.show(); }

  // The window of that name, made and shown if need be, active, the keyboard on the window
  // itself, where no control takes a key for its own.
  QWidget* reach(const char* name) {
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
        {"main window", [this]() -> QWidget* { return &program.form; }},
        {"surface window", [this]() -> QWidget* { return app.surfaceWindow(); }},
        {"learning window", [this]() -> QWidget* { return app.learningWindow(); }},
        {"lab window", [this]() -> QWidget* { return app.labWindow(); }},
    };
    const std::vector<std::function<void()>> toggles{[] {}, [this] { app.toggleSurface(); },
                                                     [this] { app.toggleLearning(); },
                                                     [this] { app.toggleLab(); }};
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (std::string_view(windows[i].first) != name) continue;
      QWidget* window = windows[i].second();
      if (window == nullptr || !window->isVisible()) {
        toggles[i]();
        window = windows[i].second();
      }
      EXPECT_NE(window, nullptr) << name;
      if (window == nullptr) return nullptr;
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name;
      window->setFocus();
      return window;
    }
    return nullptr;
  }
};

TEST_F(ProgramKeysFixture, EveryProgramWideKeyDoesItsCommandOnceFromEveryWindow) {
  struct Key {
    KeyCommand command;
    QKeySequence keys;
    std::function<void()> before;  // what makes the command able to act
    std::function<void()> after;   // what takes its effect back, so that the next key finds the
                                   // program as before
  };
  Document& d = document;
  const auto nothing = [] {};
  const std::vector<Key> keys{
      {KeyCommand::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z), [&d] { d.train(); }, nothing},
      {KeyCommand::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
       [&d] {
         d.train();
         d.undo().undo();
       },
       nothing},
      {KeyCommand::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y),
       [&d] {
         d.train();
         d.undo().undo();
       },
       nothing},
      {KeyCommand::Train, QKeySequence(Qt::CTRL | Qt::Key_T), nothing, nothing},
      {KeyCommand::Batch, QKeySequence(Qt::CTRL | Qt::Key_B), nothing, nothing},
      {KeyCommand::Continuous, QKeySequence(Qt::CTRL | Qt::Key_R), nothing, [&d] { d.stopRuns(); }},
      {KeyCommand::ResetWeights, QKeySequence(Qt::Key_F5), nothing, nothing},
      {KeyCommand::SurfaceWindow, QKeySequence(Qt::CTRL | Qt::Key_D), nothing, nothing},
      {KeyCommand::LearningWindow, QKeySequence(Qt::CTRL | Qt::Key_L), nothing, nothing},
      {KeyCommand::LabWindow, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), nothing, nothing},
  };
  // The map's program-wide keys are those this test presses.
  int everywhere = 0;
  for (const KeyBinding& binding : KeyMap()) {
    if (binding.reach == KeyReach::Everywhere) everywhere += int(KeySequences(binding).size());
  }
  ASSERT_EQ(everywhere, int(keys.size()));

  for (const char* name : {"main window", "surface window", "learning window", "lab window"}) {
    for (const Key& key : keys) {
      SCOPED_TRACE(std::string(name) + ", " + key.keys.toString().toStdString());
      key.before();
      QWidget* window = reach(name);
      ASSERT_NE(window, nullptr);
      QAction* action = app.action(key.command);
      ASSERT_NE(action, nullptr);
      QSignalSpy triggered(action, &QAction::triggered);
      QTest::keySequence(window, key.keys);
      EXPECT_EQ(triggered.count(), 1);
      key.after();
    }
  }
}

// What the keys do is the command itself: Ctrl+D from the surface window closes it, Ctrl+L and
// Ctrl+Shift+L from their own windows too, and Ctrl+Z from a companion window undoes.
TEST_F(ProgramKeysFixture, AWindowsOwnToggleKeyClosesItAndUndoWorksFromAnyWindow) {
  for (const auto& [name, keys] :
       {std::pair{"surface window", QKeySequence(Qt::CTRL | Qt::Key_D)},
        std::pair{"learning window", QKeySequence(Qt::CTRL | Qt::Key_L)},
        std::pair{"lab window", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}}) {
    SCOPED_TRACE(name);
    QWidget* window = reach(name);
    ASSERT_NE(window, nullptr);
    const std::array<std::string, 12> before = document.sheet().Cells();
    document.applyPreset(Preset::And);
    ASSERT_NE(document.sheet().Cells(), before);
    QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(document.sheet().Cells(), before);  // undone from this window
    QTest::keySequence(window, keys);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(program.form.isVisible());
  }
}

}  // namespace
}  // namespace quillmere
