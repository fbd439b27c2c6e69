#include "ui/lab/lab_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <array>

#include "commands/commands.h"
#include "lab/lab_options.h"
#include "lab/rule.h"
#include "ui/lab/lab_texts.h"

namespace quillmere {
namespace {

QSpinBox* CountField(QWidget* parent, const char* name, int low, int high, int value) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setRange(low, high);
  field->setValue(value);
  field->setGroupSeparatorShown(true);
  return field;
}

QDoubleSpinBox* NumberField(QWidget* parent, const char* name, double low, double high,
                            double value, int decimals) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setDecimals(decimals);
  field->setRange(low, high);
  field->setSingleStep(0.1);
  field->setValue(value);
  return field;
}

QPushButton* Button(QWidget* parent, const QString& text, const char* name, const QString& tip) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(tip);
  return button;
}

// The table, its notice, the rule and the rule's rate and momentum.
void MakeRuleFields(QWidget* parent, LabControls& c) {
  c.tableChoice = new QComboBox(parent);
  c.tableChoice->setObjectName(QStringLiteral("tableChoice"));
  c.tableChoice->addItem(QStringLiteral("The main window's table"));
  for (const PresetInfo& preset : kPresets) {
    c.tableChoice->addItem(QString::fromUtf8(preset.name), static_cast<int>(preset.id));
  }
  c.notice = new QLabel(parent);
  c.notice->setObjectName(QStringLiteral("tableNotice"));
  c.notice->setWordWrap(true);
  // Four lines whatever it says, so that a notice never makes the window taller.
  c.notice->setFixedHeight(4 * c.notice->fontMetrics().lineSpacing() + 2);
  c.notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c.notice->setVisible(false);
  c.rule = new QComboBox(parent);
  c.rule->setObjectName(QStringLiteral("rule"));
  c.rule->setAccessibleName(QStringLiteral("Rule"));
  for (const RuleInfo& info : kRules) {
    c.rule->addItem(RuleName(info.rule), static_cast<int>(info.rule));
    c.rule->setItemData(c.rule->count() - 1, RuleWords(info.rule), Qt::ToolTipRole);
  }
  c.eta = NumberField(parent, "eta", 0.001, 100, 0.7, 3);
  c.eta->setAccessibleName(QStringLiteral("Eta, the learning rate"));
  c.eta->setToolTip(QStringLiteral(
      "The learning rate of the rules that use one (online, batch, fann-incremental, fann-batch "
      "and fann-quickprop), above 0 and at most 100: the window's rule sets its own from the "
      "error, and RPROP adapts its steps"));
  c.momentum = NumberField(parent, "momentum", 0, 0.999, 0, 3);
  c.momentum->setAccessibleName(QStringLiteral("Momentum"));
  c.momentum->setToolTip(QStringLiteral(
      "The momentum of online and batch back-propagation and of FANN's incremental training, "
      "from 0 to below 1"));
}

// The starts, the cap, the range and the seed.
void MakeStartFields(QWidget* parent, LabControls& c) {
  c.starts = CountField(parent, "starts", 1, 1'000'000, 1000);
  c.starts->setToolTip(
      QStringLiteral("How many random starts to train, each from a seed of "
                     "its own drawn from the seed below"));
  c.cap = CountField(parent, "cap", 1, 1'000'000, 10000);
  c.cap->setToolTip(
      QStringLiteral(
          "The cap on a start: at most this many of the window's runs (56 row updates each); the "
          "other rules get the same work, %1 epochs of the four rows for every run")
          .arg(kEpochsPerRun));
  c.range = NumberField(parent, "range", 0.01, 100, 1, 2);
  c.range->setSingleStep(0.5);
  c.range->setToolTip(
      QStringLiteral("Range 1 draws the start values as Reset Weights does, "
                     "from [-0.5, 0.5); range X draws them from [-X/2, X/2)"));
  c.seed = CountField(parent, "seed", 0, 2'000'000'000, 1);
  c.seed->setGroupSeparatorShown(false);
  c.seed->setToolTip(
      QStringLiteral("The seed every start's own random source comes from: the "
                     "same seed gives the same starts to every rule and table"));
}

// Where a field goes, with its caption: a row and a column of the grid, and its columns.
struct FieldPlace {
  const char* caption;  // empty for a field without one
  QWidget* field;
  int row, column, span;
};

QGridLayout* MakeForm(QWidget* parent, LabControls& c) {
  MakeRuleFields(parent, c);
  MakeStartFields(parent, c);
  const std::array<FieldPlace, 9> places{{
      {"&Table:", c.tableChoice, 0, 0, 3},
      {"", c.notice, 1, 0, 4},
      {"R&ule:", c.rule, 2, 0, 3},
      {"&Eta:", c.eta, 3, 0, 1},
      {"Mome&ntum:", c.momentum, 3, 2, 1},
      {"&Starts:", c.starts, 4, 0, 1},
      {"Runs at &most:", c.cap, 4, 2, 1},
      {"R&ange:", c.range, 5, 0, 1},
      {"See&d:", c.seed, 5, 2, 1},
  }};
  auto* form = new QGridLayout;
  for (const FieldPlace& place : places) {
    if (*place.caption == '\0') {
      form->addWidget(place.field, place.row, place.column, 1, place.span);
      continue;
    }
    auto* caption = new QLabel(QString::fromUtf8(place.caption), parent);
    caption->setBuddy(place.field);
    form->addWidget(caption, place.row, place.column);
    form->addWidget(place.field, place.row, place.column + 1, 1, place.span);
  }
  form->setColumnStretch(1, 1);
  form->setColumnStretch(3, 1);
  return form;
}

QHBoxLayout* MakeButtons(QWidget* parent, LabControls& c) {
  c.run = Button(parent, QStringLiteral("&Run"), "run",
                 QStringLiteral("Trains the starts of the chosen table by the chosen rule"));
  c.compare = Button(parent, QStringLiteral("C&ompare the four"), "compare",
                     QStringLiteral("AND, OR, XOR and NXOR by the chosen rule, with the same "
                                    "starts, seed, cap and range"));
  c.compareRules = Button(
      parent, QStringLiteral("Compare ru&les"), "compareRules",
      QStringLiteral("Every rule on the chosen table with the same starts, seed, cap and range; "
                     "their histograms count row updates, on one axis for all"));
  c.cancel = Button(parent, QStringLiteral("&Cancel"), "cancel",
                    QStringLiteral("Stops the run and shows what is done"));
  c.cancel->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {c.run, c.compare, c.compareRules, c.cancel}) {
    buttons->addWidget(button);
  }
  buttons->addStretch();
  return buttons;
}

}  // namespace

LabControls MakeLabControls(QWidget* parent) {
  LabControls controls;
  controls.form = MakeForm(parent, controls);
  controls.buttons = MakeButtons(parent, controls);
  return controls;
}

}  // namespace quillmere
