#pragma once

#include <array>

#include "commands/panel.h"
#include "model/parameters.h"

class QColor;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace quillmere {

class PictureWidget;
class RankingList;
class WeightScrollBar;

// One weight or bias: its scroll bar and its value label.
struct WeightControls {
  WeightScrollBar* bar = nullptr;
  QLabel* label = nullptr;
};

// Every control of the main window that the program reads, writes or wires, by what it is. Each
// control's Qt object name is the one the window has always had (given after each member).
struct FormControls {
  std::array<QLineEdit*, 12> cells{};       // TrainData: the training table, row-major: 3r + c
  std::array<QLabel*, 4> rowErrors{};       // lblNetOut: the output table's errors, rows 0 to 3
  std::array<QLabel*, 8> rowInputs{};       // the output table's input captions, two per row
  std::array<QLabel*, 2> input1Headings{};  // the "1" column headings of both tables
  std::array<QLabel*, 2> input2Headings{};  // the "2" column headings of both tables
  QLabel* totalError = nullptr;             // lblTotError: the largest row error
  QLabel* learnRate = nullptr;              // lblLearnRate: the learning rate of the next run
  RankingList* ranking = nullptr;           // List1
  PictureWidget* diagram = nullptr;         // picNetork: the network diagram
  PictureWidget* chart = nullptr;           // picError: the error chart
  QPushButton* trainButton = nullptr;       // btnTrain
  QPushButton* testButton = nullptr;        // btnTest
  QPushButton* batchButton = nullptr;       // Command1: "Train 400 times"
  QPushButton* continuousButton = nullptr;  // continuous
  QPushButton* resetButton = nullptr;       // btnReset
  QPushButton* halveButton = nullptr;       // Command3: "Halve Net"
  std::array<QPushButton*, kPresets.size()> presetButtons{};  // by kPresets: btnAND, ...
  std::array<WeightControls, kParameterCount> weights{};      // by Parameter

  QPushButton* presetButton(Preset preset) const;
  const WeightControls& weight(Parameter p) const { return weights[Index(p)]; }
};

// Creates every control of the layout table as a child of `form`, in its place, with its name,
// caption, font, colours and settings, chains the keyboard order, and returns them by what they
// are. Afterwards nothing needs to look a control up by its name.
FormControls BuildForm(QWidget& form);

// Tints a training cell that a run could not read as a number and says why in its tooltip and
// description, or gives it back its `base` colour and no such texts.
void ShowNotANumber(QLineEdit& cell, bool notANumber, const QColor& base);

}  // namespace quillmere
