#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <ostream>

#include "commands/restore_command.h"
#include "fixtures/network_fixtures.h"
#include "form_texts.h"
#include "ui/program.h"
#include "ui/surface/surface_window.h"

// Failure messages show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace quillmere {

using fixtures::NetworkBits;

// The window shown and active, as the user has it in front of them: tooltips, shortcuts and
// the keyboard reach it.
struct ShownFormFixture : ::testing::Test {
  Program program;
  MainForm& form = program.form;

  void SetUp() override {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void TearDown() override { dropToolTip(); }

  template <typename T = QWidget>
  T* control(const QString& name) const {
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }

  // Opens the window of what the network computes as the user does: Ctrl+D where the keyboard is.
  SurfaceWindow* openSurface() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    SurfaceWindow* surface = program.app.surfaceWindow();
    EXPECT_NE(surface, nullptr);
    if (surface) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(surface));
    }
    return surface;
  }

  // Takes any tooltip off the screen at once, so the next one is shown afresh.
  static void dropToolTip() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->inherits("QTipLabel")) top->hide();
    }
  }

  // What the user reads after resting the mouse at `pos` of `widget` (its centre by default);
  // empty when no tooltip shows.
  static QString toolTipAt(QWidget* widget, QPoint pos = QPoint(-1, -1)) {
    dropToolTip();
    if (pos == QPoint(-1, -1)) pos = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  // The entries of the context menu that a right click at `pos` of `window` (the main window
  // when none is given) opens, each as its text, a tab and its shortcut, then " (checked)" when
  // it is checked; the menu is closed again.
  QStringList contextMenuEntries(QPoint pos, QWidget* window = nullptr) {
    if (!window) window = &form;
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, window->mapToGlobal(pos));
    QCoreApplication::sendEvent(window, &event);
    const QList<QMenu*> menus = window->findChildren<QMenu*>("contextMenu");
    if (menus.isEmpty()) {
      ADD_FAILURE() << "no context menu";
      return {};
    }
    QMenu* menu = menus.last();  // the newest; a closed one may wait for its deletion
    QStringList entries;
    for (const QAction* action : menu->actions()) {
      entries << action->text() + "\t" + action->shortcut().toString(QKeySequence::PortableText) +
                     (action->isChecked() ? " (checked)" : "");
    }
    menu->close();
    return entries;
  }
};

}  // namespace quillmere
