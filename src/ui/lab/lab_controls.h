#pragma once

class QComboBox;
class QWidget;
class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quillmere {

// The lab window's fields and buttons: what to train (the table, the rule with its rate and
// momentum, the starts, the cap, the range and the seed) and the buttons that train it, each
// with its tooltip and, beside the field, its caption.
struct LabControls {
  QComboBox* tableChoice = nullptr;
  QLabel* notice = nullptr;  // what a table of cells that are not numbers means, or hidden
  QComboBox* rule = nullptr;
  QDoubleSpinBox* eta = nullptr;
  QDoubleSpinBox* momentum = nullptr;
  QSpinBox* starts = nullptr;
  QSpinBox* cap = nullptr;
  QDoubleSpinBox* range = nullptr;
  QSpinBox* seed = nullptr;
  QPushButton* run = nullptr;
  QPushButton* compare = nullptr;
  QPushButton* compareRules = nullptr;
  QPushButton* cancel = nullptr;
  QGridLayout* form = nullptr;     // the fields with their captions
  QHBoxLayout* buttons = nullptr;  // Run, Compare the four, Compare rules, Cancel
};

// The controls, made as children of `parent` with the defaults of quillmere-lab.
LabControls MakeLabControls(QWidget* parent);

}  // namespace quillmere
