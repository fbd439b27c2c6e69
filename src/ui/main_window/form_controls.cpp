#include "ui/main_window/form_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string_view>
#include <utility>

#include "commands/commands.h"
#include "text/report.h"
#include "ui/desktop/system_colors.h"
#include "ui/main_window/layout_table.h"
#include "ui/main_window/placed_layout.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/ranking_list.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/value_label.h"
#include "ui/widgets/weight_scroll_bar.h"

namespace quillmere {
namespace {

// Both steps count thumb positions of the bar, not units of the weight; WeightFromPosition does
// that conversion when the user moves a bar.
constexpr int kWeightArrowStep = 1;
constexpr int kWeightPageStep = 5;
const QColor kNotANumberTint(255, 205, 205);

using ButtonSlot = QPushButton* FormControls::*;
constexpr std::array<std::pair<std::string_view, ButtonSlot>, 6> kButtons{{
    {"btnTrain", &FormControls::trainButton},
    {"btnTest", &FormControls::testButton},
    {"Command1", &FormControls::batchButton},
    {"continuous", &FormControls::continuousButton},
    {"btnReset", &FormControls::resetButton},
    {"Command3", &FormControls::halveButton},
}};

// The output table's input captions, two per row (input 1, input 2), rows 0 to 3.
constexpr std::array<std::string_view, 8> kRowInputs{"Label19", "Label18", "Label20", "Label21",
                                                     "Label22", "Label23", "Label24", "Label25"};
// The column headings "1" and "2" of the training table and of the output table.
constexpr std::array<std::string_view, 2> kInput1Headings{"Label4", "Label10"};
constexpr std::array<std::string_view, 2> kInput2Headings{"Label5", "Label1"};

// Labels whose text is a value, read out under a fixed accessible name.
bool showsValue(const ControlEntry& entry) {
  // The style alone decides whether createLabel makes a ValueLabel, so moving a row to or from one
  // of these three styles also changes its widget class.
  return entry.style == TextStyle::Value || entry.style == TextStyle::Status ||
         entry.style == TextStyle::RowInput;
}

// The suffix keeps the items of one control array apart: TrainData with index 4 becomes
// "TrainData_4", while an index of -1 leaves "btnTrain" as it is.
QString objectNameOf(const ControlEntry& entry) {
  QString name = QString::fromLatin1(entry.name);
  if (entry.index >= 0) name += QLatin1Char('_') + QString::number(entry.index);
  return name;
}

// Starts from a copy of the window's font, so whatever a style does not set is inherited. The
// later families in each list are fallbacks for systems that lack the first.
QFont fontFor(TextStyle style, const QFont& windowFont) {
  QFont font = windowFont;
  const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
  const QStringList tahoma{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                           QStringLiteral("DejaVu Sans")};
  auto set = [&font](const QStringList& families, qreal points, bool bold) {
    font.setFamilies(families);
    font.setPointSizeF(points);
    // Set in both directions, so that a Value label is not bold even if the window's font is.
    font.setBold(bold);
  };
  switch (style) {
    case TextStyle::TableTitle:
    case TextStyle::NodeName:
      set(arial, 9.75, true);
      break;
    case TextStyle::TableHeading:
    case TextStyle::RowInput:
      set(arial, 8.25, true);
      break;
    case TextStyle::LinkCaption:
    case TextStyle::Cell:
      set(arial, 9, true);
      break;
    case TextStyle::Value:
      set(tahoma, 8.25, false);
      break;
    case TextStyle::Default:
    case TextStyle::Status:
      break;
  }
  return font;
}

// Changes a copy of the label's own palette, so the colour roles that a style does not mention
// keep their values.
void colourLabel(QLabel* label, TextStyle style) {
  QPalette palette = label->palette();
  switch (style) {
    case TextStyle::TableTitle:
    case TextStyle::RowInput:
      palette.setColor(QPalette::Window, SystemColor(5, palette));
      palette.setColor(QPalette::WindowText, SystemColor(8, palette));
      break;
    case TextStyle::NodeName:
      palette.setColor(QPalette::WindowText, QColor(192, 64, 0));
      break;
    case TextStyle::LinkCaption:
      palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
      break;
    default:
      break;
  }
  label->setPalette(palette);
  // Without this the background image that MainForm paints would show through the label.
  label->setAutoFillBackground(true);  // every label fills its rectangle
}

QLabel* createLabel(QWidget& form, const ControlEntry& entry) {
  // Built empty, so that assistive technology meets the label only as the class it is.
  QLabel* label = showsValue(entry) ? new ValueLabel(&form) : new QLabel(&form);
  label->setText(QString::fromLatin1(entry.caption));
  label->setAlignment(Qt::AlignCenter);
  colourLabel(label, entry.style);
  return label;
}

// Nothing set here can reach the network, because MainForm connects the bars' signals only after
// BuildForm has returned.
WeightScrollBar* createWeightBar(QWidget& form, Parameter parameter) {
  auto* bar = new WeightScrollBar(&form);
  bar->setRange(-kWeightPositionLimit, kWeightPositionLimit);
  bar->setSingleStep(kWeightArrowStep);
  bar->setPageStep(kWeightPageStep);
  bar->setValue(0);
  bar->setFocusPolicy(Qt::StrongFocus);      // the bars are in the keyboard order
  bar->setInvertedControls(false);           // the Right key moves the thumb right
  bar->setLayoutDirection(Qt::LeftToRight);  // -5 at the left end in every locale
  const std::string_view name = Info(parameter).name;
  // The name is a string_view, which need not end in a null character, so its length is passed
  // along.
  bar->setAccessibleName(QString::fromLatin1(name.data(), qsizetype(name.size())));
  return bar;
}

// Files the widget of `entry` under what it is.
void fileControl(FormControls& controls, const ControlEntry& entry, QWidget* widget) {
  const std::string_view name = entry.name;
  if (entry.parameter) {
    WeightControls& weight = controls.weights[Index(*entry.parameter)];
    if (entry.kind == ControlKind::ScrollBar) {
      weight.bar = static_cast<WeightScrollBar*>(widget);
    } else {
      weight.label = static_cast<QLabel*>(widget);
    }
    return;
  }
  for (const auto& [buttonName, slot] : kButtons) {
    if (name == buttonName) controls.*slot = static_cast<QPushButton*>(widget);
  }
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    if (name == kPresets[i].button) controls.presetButtons[i] = static_cast<QPushButton*>(widget);
  }
  auto file = [&](auto& slots, const auto& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (name == names[i]) slots[i] = static_cast<QLabel*>(widget);
    }
  };
  file(controls.rowInputs, kRowInputs);
  file(controls.input1Headings, kInput1Headings);
  file(controls.input2Headings, kInput2Headings);
  const auto at = static_cast<std::size_t>(entry.index);
  if (name == "lblNetOut") controls.rowErrors.at(at) = static_cast<QLabel*>(widget);
  if (name == "lblTotError") controls.totalError = static_cast<QLabel*>(widget);
  if (name == "lblLearnRate") controls.learnRate = static_cast<QLabel*>(widget);
}

// Cells, the ranking and the pictures are stored here, while their exact type is at hand;
// fileControl stores the labels, buttons and bars.
QWidget* createControl(QWidget& form, FormControls& controls, const ControlEntry& entry) {
  switch (entry.kind) {
    case ControlKind::Label:
      return createLabel(form, entry);
    case ControlKind::Button:
      return new QPushButton(QString::fromLatin1(entry.caption), &form);
    case ControlKind::TextBox: {
      auto* cell = new QLineEdit(&form);
      controls.cells.at(static_cast<std::size_t>(entry.index)) = cell;
      return cell;
    }
    case ControlKind::ScrollBar:
      // Every ScrollBar row of the table names its parameter, so the fallback value is not used.
      return createWeightBar(form, entry.parameter.value_or(Parameter::Hidden1Weight1));
    case ControlKind::ListBox:
      controls.ranking = new RankingList(&form);
      controls.ranking->setUniformItemSizes(true);  // every entry is one short line: lay out once
      return controls.ranking;
    case ControlKind::Picture: {
      // Only the name picNetork selects the diagram; a picture with another name becomes the
      // chart.
      auto* picture = new PictureWidget(&form);
      (std::string_view(entry.name) == "picNetork" ? controls.diagram : controls.chart) = picture;
      return picture;
    }
  }
  // Reached only by a kind that has no case above. BuildForm dereferences the result at once, so a
  // new kind needs a case of its own.
  return nullptr;
}

// The keyboard order: Train, the training table, the presets but the last, Test, the batch,
// Reset, both pictures, Continuous, the last preset, Halve Net, the list, then the nine bars.
void chainTabOrder(const FormControls& c) {
  QList<QWidget*> order{c.trainButton};
  for (QLineEdit* cell : c.cells) order.append(cell);
  for (std::size_t i = 0; i + 1 < c.presetButtons.size(); ++i) order.append(c.presetButtons[i]);
  order.append({c.testButton, c.batchButton, c.resetButton, c.diagram, c.chart, c.continuousButton,
                c.presetButtons.back(), c.halveButton, c.ranking});
  for (Parameter p :
       {Parameter::Hidden1Weight1, Parameter::Hidden1Bias, Parameter::OutputWeight1,
        Parameter::Hidden2Weight1, Parameter::OutputBias, Parameter::Hidden1Weight2,
        Parameter::Hidden2Bias, Parameter::Hidden2Weight2, Parameter::OutputWeight2}) {
    order.append(c.weight(p).bar);
  }
  for (qsizetype i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

// Names and descriptions for assistive technology, beyond the captions the controls read as. A
// button's tooltip is also its description.
void describeControls(const FormControls& c) {
  for (std::size_t i = 0; i < c.cells.size(); ++i) {
    c.cells[i]->setAccessibleName(TrainCellName(int(i)));
  }
  for (int row = 0; row < 4; ++row) {
    QLabel* error = c.rowErrors[std::size_t(row)];
    error->setAccessibleName(RowErrorName(row));
    error->setAccessibleDescription(RowErrorDescription(row));
    for (int input = 1; input <= 2; ++input) {
      c.rowInputs[std::size_t(2 * row + input - 1)]->setAccessibleName(RowInputName(row, input));
    }
  }
  // The two status labels show their own names until the first run writes them.
  const QString largestError = QStringLiteral("Largest row error");
  const QString learnRate = QStringLiteral("Learning rate of the next run");
  for (auto [label, words] :
       {std::pair{c.totalError, largestError}, std::pair{c.learnRate, learnRate}}) {
    label->setAccessibleName(words);
    label->setToolTip(words);
    if (auto* value = qobject_cast<ValueLabel*>(label)) {
      value->setUnwrittenValue(ToQString(kNotMeasuredText));
    }
  }
  for (const ParameterInfo& p : kParameters) {
    c.weight(p.id).label->setAccessibleName(WeightLabelName(p.id));
    c.weight(p.id).bar->setAccessibleDescription(WeightBarDescription(p.id));
  }
  for (QLabel* heading : c.input1Headings) {
    heading->setAccessibleDescription(QStringLiteral("Input 1 column"));
  }
  for (QLabel* heading : c.input2Headings) {
    heading->setAccessibleDescription(QStringLiteral("Input 2 column"));
  }
  c.ranking->setAccessibleName(QStringLiteral("Ranking of the rows by error"));
  c.ranking->setAccessibleDescription(QStringLiteral(
      "Each entry is a row's error text and its row number 0 to 3 (row 0 is Train 1, row 3 is "
      "Train 4), in text order: the last entry is the row trained most"));
  c.diagram->setAccessibleName(QStringLiteral("Network diagram"));
  c.diagram->setAccessibleDescription(QStringLiteral(
      "Links coloured and widened by their weights, discs for the biases and deltas"));
  c.chart->setAccessibleName(QStringLiteral("Error chart"));
  c.chart->setAccessibleDescription(
      QStringLiteral("The largest row error of each run, the newest on the right"));
  c.testButton->setToolTip(QStringLiteral("Every training run tests the network"));
  c.halveButton->setToolTip(QStringLiteral("Shrink the whole network by the factor 0.75"));
  for (QPushButton* preset : c.presetButtons) {
    preset->setToolTip(QStringLiteral("Fill the training table with %1").arg(preset->text()));
  }
}

}  // namespace

QPushButton* FormControls::presetButton(Preset preset) const {
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    if (kPresets[i].id == preset) return presetButtons[i];
  }
  return nullptr;
}

FormControls BuildForm(QWidget& form) {
  FormControls controls;
  new PlacedLayout(&form);  // the controls stand where the table puts them
  for (const ControlEntry& entry : LayoutTable()) {
    QWidget* widget = createControl(form, controls, entry);
    widget->setObjectName(objectNameOf(entry));
    // Copies the form's font as it is now, so the caller must have set it before BuildForm, as
    // MainForm does.
    widget->setFont(fontFor(entry.style, form.font()));
    // For the Train button, left 2625 and width 1005 twips become 175 and 67 pixels.
    widget->setGeometry(TwipsToPixels(entry.left), TwipsToPixels(entry.top),
                        TwipsToPixels(entry.width), TwipsToPixels(entry.height));
    // The first test keeps the names that createWeightBar has given. Controls without a caption,
    // such as the cells, get theirs in describeControls.
    if (widget->accessibleName().isEmpty() && entry.caption[0] != '\0') {
      widget->setAccessibleName(QString::fromLatin1(entry.caption));
    }
    fileControl(controls, entry, widget);
  }
  // The user cannot press Test; every training run performs it anyway.
  controls.testButton->setEnabled(false);
  // Both calls dereference the slots without a null check, so they must come after the loop has
  // filled them.
  chainTabOrder(controls);
  describeControls(controls);
  return controls;
}

// The caller supplies the normal colour because a marked cell's palette holds the tint, from which
// the old colour cannot be read back. Calling this again with the same arguments changes nothing.
void ShowNotANumber(QLineEdit& cell, bool notANumber, const QColor& base) {
  QPalette palette = cell.palette();
  palette.setColor(QPalette::Base, notANumber ? kNotANumberTint : base);
  cell.setPalette(palette);
  cell.setToolTip(
      notANumber ? QStringLiteral("Not a number: this row is not trained until the cell holds one.")
                 : QString());
  cell.setAccessibleDescription(notANumber ? QStringLiteral("Not a number") : QString());
}

}  // namespace quillmere
