#pragma once

// What the main window shows, captured whole, and a session of actions to drive it through: for
// the tests that open another window beside it and find the main window unchanged.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <array>
#include <cstdint>

#include "fixtures/network_fixtures.h"
#include "model/parameters.h"
#include "ui/program.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {

// The main window as the user sees it, and the session behind it: every text, the ranking list,
// the nine scroll positions, both pictures' pixels and the network's bits.
struct MainWindowState {
  QStringList texts;
  QList<int> positions;
  QImage diagram;
  QImage chart;
  std::array<std::uint64_t, 15> bits{};
  long long runs = 0;
  double learnRate = 0;
  float meanError = 0;
};

inline MainWindowState capture(Program& program) {
  MainForm& form = program.form;
  MainWindowState state;
  for (QLabel* label : form.findChildren<QLabel*>()) {
    state.texts << label->objectName() + "=" + label->text() +
                       (label->isVisible() ? "" : " hidden");
  }
  for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
    state.texts << edit->objectName() + "=" + edit->text() + " " +
                       edit->palette().color(QPalette::Base).name();
  }
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    state.texts << button->objectName() + "=" + button->text() +
                       (button->isEnabled() ? "" : " off");
  }
  auto* list = form.findChild<QListWidget*>("List1");
  for (int i = 0; i < list->count(); ++i) state.texts << "List1 " + list->item(i)->text();
  for (const ParameterInfo& p : kParameters) {
    const QString name = QString::fromLatin1(p.name.data(), qsizetype(p.name.size()));
    for (QScrollBar* bar : form.findChildren<QScrollBar*>()) {
      if (bar->accessibleName() == name) state.positions << bar->value();
    }
  }
  state.diagram = form.findChild<PictureWidget*>("picNetork")->image();
  state.chart = form.findChild<PictureWidget*>("picError")->image();
  state.bits = fixtures::NetworkBits(form.document().session().net);
  state.runs = program.counted.runs;
  state.learnRate = form.document().session().LearnRate;
  state.meanError = form.document().session().MeanError;
  return state;
}

inline void drag(MainForm& form, const char* name, int position) {
  auto* bar = form.findChild<QScrollBar*>(name);
  bar->setSliderDown(true);
  bar->setSliderPosition(position);
  bar->setSliderDown(false);
}

// 400 training runs and more, drags, presets, typing, Halve Net and Reset Weights, with pauses
// in which the view's timer can tick.
inline void drive(MainForm& form) {
  const auto click = [&](const char* name) {
    form.findChild<QPushButton*>(name)->click();
    QTest::qWait(25);
  };
  click("btnAND");
  click("Command1");  // 400 runs: the view's ticks come inside their yields
  drag(form, "sldHidden1_1", 23);
  drag(form, "sldBiasO", -7);
  QTest::qWait(25);
  auto* cell = form.findChild<QLineEdit*>("TrainData_5");
  cell->selectAll();
  QTest::keyClicks(cell, "0.7");
  click("btnTrain");
  click("Command3");  // Halve Net
  click("btnTrain");
  cell = form.findChild<QLineEdit*>("TrainData_0");
  cell->selectAll();
  QTest::keyClicks(cell, "x");  // a row that is not a number
  click("btnTrain");
  click("btnXOR");
  click("Command1");
  click("btnReset");
  click("btnOR");
  for (int run = 0; run < 20; ++run) click("btnTrain");
}

// The main window after drive() in a program of its own with no other window open: what a test
// holds the main window against, driven so with another window beside it.
inline MainWindowState DrivenAlone() {
  Program program;
  MainForm& form = program.form;
  form.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  drive(form);
  return capture(program);
}

// The main window shows the same as it did alone: every text, scroll position and pixel, and the
// network and its runs behind them.
inline void ExpectSameMainWindow(const MainWindowState& open, const MainWindowState& alone) {
  EXPECT_EQ(open.texts, alone.texts);
  EXPECT_EQ(open.positions, alone.positions);
  EXPECT_EQ(open.positions.size(), 9);
  EXPECT_TRUE(open.diagram == alone.diagram);
  EXPECT_TRUE(open.chart == alone.chart);
  EXPECT_EQ(open.bits, alone.bits);
  EXPECT_EQ(open.runs, alone.runs);
  EXPECT_EQ(open.learnRate, alone.learnRate);
}

}  // namespace quillmere
