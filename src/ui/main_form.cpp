/*
 * Builds the main window from a layout table and acts as the panel that the training commands read
 * and write. Buttons and the timer start commands on one shared session; the commands call back
 * here to read cells and to show errors, the ranking, weights and drawings. The weight bars hold
 * pointers into the session's network, so a drag changes the live numbers. Commands let events in
 * through Yield, and closing the window sets a flag that makes Yield answer false. Tooltips over
 * read-outs are worked out at the moment they are asked for.
 */
#include "main_form.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>
#include <algorithm>

#include "commands/commands.h"
#include "text/number_text.h"
#include "commands/ranking.h"
#include "text/report.h"
#include "drawing/diagram_geometry.h"
#include "drawing/error_chart.h"
#include "drawing/network_diagram.h"
#include "ui/background_image.h"
#include "ui/layout_table.h"
#include "ui/picture_widget.h"
#include "ui/system_colors.h"
#include "ui/value_label.h"
#include "ui/weight_scroll_bar.h"

namespace quillmere {
namespace {

constexpr int kClientWidth = 694;  // the background image's size
constexpr int kClientHeight = 492;
// Bars hold whole numbers, and their description promises -5 to 5, so a position is ten times the
// weight: 25 means 2.5, an arrow moves it by 0.1 and a page by 0.5.
constexpr int kWeightMinimum = -50;
constexpr int kWeightMaximum = 50;
constexpr int kWeightArrowStep = 1;
constexpr int kWeightPageStep = 5;
const QColor kNotANumberTint(255, 205, 205);

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString exact(double value) {
  return QString::fromStdString(RoundTripText(value));
}

// The logical inputs of output row r, as the Test command evaluates them.
int rowInput(int row, int input) {
  // The rows count in binary with input 1 as the high digit: row 2 gives 2 / 2 = 1 and 2 % 2 = 0,
  // so its inputs are 1 and 0.
  return input == 1 ? row / 2 : row % 2;
}

// Labels whose text is a value read out under a fixed accessible name.
bool showsValue(const ControlEntry& entry) {
  return entry.style == TextStyle::Value || entry.style == TextStyle::Status ||
         entry.style == TextStyle::RowInput;
}

// A negative index means the control stands alone and gets no suffix; index 2 of lblNetOut becomes
// "lblNetOut_2". The lookups in createControls rely on exactly this form.
QString objectNameOf(const ControlEntry& entry) {
  QString name = QString::fromLatin1(entry.name);
  if (entry.index >= 0) name += QLatin1Char('_') + QString::number(entry.index);
  return name;
}

// Starts from the window's font, which Default and Status keep as it is. Each list names a second
// choice for systems that lack the first family.
QFont fontFor(TextStyle style, const QFont& windowFont) {
  QFont font = windowFont;
  const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
  const QStringList tahoma{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                           QStringLiteral("DejaVu Sans")};
  auto set = [&font](const QStringList& families, qreal points, bool bold) {
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
  };
  switch (style) {
    case TextStyle::TableTitle:
      set(arial, 9.75, true);
      break;
    case TextStyle::TableHeading:
      set(arial, 8.25, true);
      break;
    case TextStyle::RowInput:
      set(arial, 8.25, true);
      break;
    case TextStyle::NodeName:
      set(arial, 9.75, true);
      break;
    case TextStyle::LinkCaption:
      set(arial, 9, true);
      break;
    case TextStyle::Value:
      set(tahoma, 8.25, false);
      break;
    case TextStyle::Cell:
      set(arial, 9, true);
      break;
    case TextStyle::Default:
    case TextStyle::Status:
      break;
  }
  return font;
}

void colourLabel(QLabel* label, TextStyle style) {
  // Works on a copy of the label's own palette, so the roles not set here keep their colours.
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
  label->setAutoFillBackground(true);  // every label fills its rectangle
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Quillmere"));
  // The window's default font, for buttons, the list and the status labels: small enough that
  // "Train 400 times" fits its button.
  QFont windowFont = font();
  windowFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  windowFont.setPointSizeF(7);
  setFont(windowFont);

  m_tmrContinuous.setObjectName(QStringLiteral("tmrContinuous"));
  m_tmrContinuous.setInterval(1);

  // The order matters. createControls fills the pointers that all later steps use, and startUp
  // comes last because it clicks a button, which does something only once connectEvents has run.
  createControls();
  describeControls();
  chainTabOrder();
  connectEvents();
  createShortcuts();
  startUp();
}

MainForm::~MainForm() = default;

// Works in two passes: the first makes a widget for each table entry, the second finds by object
// name those that the rest of the class needs. A control renamed in the table must be renamed in
// the second pass as well.
void MainForm::createControls() {
  for (const ControlEntry& entry : LayoutTable()) {
    QWidget* widget = nullptr;
    switch (entry.kind) {
      case ControlKind::Label: {
        // Built empty, so that assistive technology meets the label only as the class it is.
        QLabel* label = showsValue(entry) ? new ValueLabel(this) : new QLabel(this);
        label->setText(QString::fromLatin1(entry.caption));
        label->setAlignment(Qt::AlignCenter);
        colourLabel(label, entry.style);
        widget = label;
        break;
      }
      case ControlKind::Button:
        widget = new QPushButton(QString::fromLatin1(entry.caption), this);
        break;
      case ControlKind::TextBox: {
        auto* cell = new QLineEdit(this);
        // Cells run in threes, two inputs and a target to a row: index 7 is row 2, column 1, and
        // is announced as "Train 3 input 2". The same index addresses the cell in TrainCell.
        const int row = entry.index / 3;
        const int column = entry.index % 3;
        const QString columnName =
            column == 2 ? QStringLiteral("target") : QStringLiteral("input %1").arg(column + 1);
        cell->setAccessibleName(QStringLiteral("Train %1 %2").arg(row + 1).arg(columnName));
        m_trainData[static_cast<std::size_t>(entry.index)] = cell;
        widget = cell;
        break;
      }
      case ControlKind::ScrollBar: {
        auto* bar = new WeightScrollBar(this);
        bar->setRange(kWeightMinimum, kWeightMaximum);
        bar->setSingleStep(kWeightArrowStep);
        bar->setPageStep(kWeightPageStep);
        bar->setValue(0);
        bar->setFocusPolicy(Qt::StrongFocus);  // the bars are in the keyboard order
        bar->setInvertedControls(false);       // the Right key moves the thumb right
        bar->setAccessibleName(QString::fromLatin1(entry.caption));
        widget = bar;
        break;
      }
      case ControlKind::ListBox:
        m_list1 = new QListWidget(this);
        m_list1->setUniformItemSizes(true);  // every entry is one short line: lay out once
        widget = m_list1;
        break;
      case ControlKind::Picture: {
        // The table's name decides which pointer is set: "picNetork", spelt just so, is the
        // diagram, and a picture with another name becomes the error chart.
        auto* picture = new PictureWidget(this);
        (std::string_view(entry.name) == "picNetork" ? m_picNetork : m_picError) = picture;
        widget = picture;
        break;
      }
    }
    widget->setObjectName(objectNameOf(entry));
    // font() is the small window font, so the constructor has to set that before it calls this
    // method.
    widget->setFont(fontFor(entry.style, font()));
    widget->setGeometry(TwipsToPixels(entry.left), TwipsToPixels(entry.top),
                        TwipsToPixels(entry.width), TwipsToPixels(entry.height));
    // Cells and bars have their accessible names by now and keep them. The others take their
    // caption, and those without one wait for describeControls.
    if (widget->accessibleName().isEmpty() && entry.caption[0] != '\0') {
      widget->setAccessibleName(QString::fromLatin1(entry.caption));
    }
  }

  // These lookups give null for a name that no direct child of that class carries, so the names
  // below must match the table.
  auto button = [this](const char* name) {
    return findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  };
  auto label = [this](const QString& name) {
    return findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
  };
  auto bar = [this](const QString& name) {
    return findChild<QScrollBar*>(name, Qt::FindDirectChildrenOnly);
  };

  m_btnTrain = button("btnTrain");
  m_btnTest = button("btnTest");
  m_command1 = button("Command1");
  m_continuous = button("continuous");
  m_btnReset = button("btnReset");
  m_command3 = button("Command3");
  m_btnAND = button("btnAND");
  m_btnOR = button("btnOR");
  m_btnXOR = button("btnXOR");
  m_btnNXOR = button("btnNXOR");
  m_lblTotError = label(QStringLiteral("lblTotError"));
  m_lblLearnRate = label(QStringLiteral("lblLearnRate"));
  for (int row = 0; row < 4; ++row) {
    m_lblNetOut[static_cast<std::size_t>(row)] = label(QStringLiteral("lblNetOut_%1").arg(row));
  }
  // The position counts here, not the number in the name: input 1 and input 2 of row 0 come first,
  // then those of row 1. Row r, input i is found at 2r + i - 1, so Label19 is input 1 of row 0.
  const std::array<const char*, 8> rowInputs{"Label19", "Label18", "Label20", "Label21",
                                             "Label22", "Label23", "Label24", "Label25"};
  for (std::size_t i = 0; i < rowInputs.size(); ++i) {
    m_rowInputs[i] = label(QString::fromLatin1(rowInputs[i]));
  }

  // The user cannot press Test; every training run performs it anyway.
  m_btnTest->setEnabled(false);

  // The table below stores addresses inside this network. It may be assigned new values, but has
  // to stay where it is in memory as long as the window lives. ShowWeights counts on the order:
  // six weights, then three biases.
  Network& net = m_session.net;
  const std::array<std::pair<const char*, double*>, 9> weights{{
      {"sldHidden1_1", &net.HN(1).Weight(1)},
      {"sldHidden1_2", &net.HN(1).Weight(2)},
      {"sldHidden2_1", &net.HN(2).Weight(1)},
      {"sldHidden2_2", &net.HN(2).Weight(2)},
      {"sldOutput_1", &net.ON.Weight(1)},
      {"sldOutput_2", &net.ON.Weight(2)},
      {"sldBias1", &net.HN(1).Bias},
      {"sldBias2", &net.HN(2).Bias},
      {"sldBiasO", &net.ON.Bias},
  }};
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const QString barName = QString::fromLatin1(weights[i].first);
    QString labelName = barName;
    // A bar and its read-out differ only in the prefix: "sldBias1" belongs with "lblBias1".
    labelName.replace(QStringLiteral("sld"), QStringLiteral("lbl"));
    // Searches the table again for the caption, which tooltips and accessible names use. Each bar
    // named above has to have an entry, as the result is used at once.
    const auto found =
        std::find_if(LayoutTable().begin(), LayoutTable().end(),
                     [&](const ControlEntry& entry) { return objectNameOf(entry) == barName; });
    m_weights[i] = WeightControl{bar(barName), label(labelName), weights[i].second, found->caption};
  }
}

// Names and descriptions for assistive technology, beyond the captions the controls read as.
void MainForm::describeControls() {
  setAccessibleName(windowTitle());
  setAccessibleDescription(QStringLiteral(
      "A 2-2-1 network learning its training table. Ctrl+C copies a report of the network."));
  for (std::size_t row = 0; row < m_lblNetOut.size(); ++row) {
    m_lblNetOut[row]->setAccessibleName(QStringLiteral("Error of row %1").arg(row));
    m_lblNetOut[row]->setAccessibleDescription(
        QStringLiteral("How far the output for inputs %1 and %2 is from the target of Train %3")
            .arg(rowInput(int(row), 1))
            .arg(rowInput(int(row), 2))
            .arg(row + 1));
    for (int input = 1; input <= 2; ++input) {
      m_rowInputs[2 * row + std::size_t(input - 1)]->setAccessibleName(
          QStringLiteral("Row %1 input %2").arg(row).arg(input));
    }
  }
  m_lblTotError->setAccessibleName(QStringLiteral("Largest row error"));
  m_lblLearnRate->setAccessibleName(QStringLiteral("Learning rate"));
  for (const WeightControl& weight : m_weights) {
    const QString caption = QString::fromLatin1(weight.caption);
    // The end of the caption decides the wording, so the captions of the three biases in the table
    // must go on ending in "Bias".
    const bool bias = caption.endsWith(QStringLiteral("Bias"));
    weight.label->setAccessibleName(caption + QStringLiteral(" value"));
    weight.bar->setAccessibleDescription(
        QStringLiteral("Drag to set the %1 from -5 to 5")
            .arg(bias ? QStringLiteral("bias") : QStringLiteral("weight")));
  }
  for (const char* heading : {"Label4", "Label10"}) {
    findChild<QLabel*>(QString::fromLatin1(heading))
        ->setAccessibleDescription(QStringLiteral("Input 1 column"));
  }
  for (const char* heading : {"Label5", "Label1"}) {
    findChild<QLabel*>(QString::fromLatin1(heading))
        ->setAccessibleDescription(QStringLiteral("Input 2 column"));
  }
  m_list1->setAccessibleName(QStringLiteral("Ranking of the rows by error"));
  m_list1->setAccessibleDescription(
      QStringLiteral("Each entry is a row's error and the row's number, the largest error last"));
  m_picNetork->setAccessibleName(QStringLiteral("Network diagram"));
  m_picNetork->setAccessibleDescription(QStringLiteral(
      "Links coloured and widened by their weights, discs for the biases and deltas"));
  m_picError->setAccessibleName(QStringLiteral("Error chart"));
  m_picError->setAccessibleDescription(
      QStringLiteral("The largest row error of each run, the newest on the right"));

  // A button's tooltip is also its description.
  m_btnTest->setToolTip(QStringLiteral("Every training run tests the network"));
  m_command3->setToolTip(QStringLiteral("Shrink the whole network by the factor 0.75"));
  for (QPushButton* preset : {m_btnAND, m_btnOR, m_btnXOR, m_btnNXOR}) {
    preset->setToolTip(QStringLiteral("Fill the training table with %1").arg(preset->text()));
  }
}

void MainForm::chainTabOrder() {
  // The focus order is kept apart from the order of creation, so moving an entry in the layout
  // table leaves it unchanged. The cells go in by index, row after row.
  QList<QWidget*> order{m_btnTrain};
  for (QLineEdit* cell : m_trainData) order.append(cell);
  order.append({m_btnAND, m_btnOR, m_btnXOR, m_btnTest, m_command1, m_btnReset, m_picNetork,
                m_picError, m_continuous, m_btnNXOR, m_command3, m_list1});
  for (const char* name : {"sldHidden1_1", "sldBias1", "sldOutput_1", "sldHidden2_1", "sldBiasO",
                           "sldHidden1_2", "sldBias2", "sldHidden2_2", "sldOutput_2"}) {
    order.append(findChild<QScrollBar*>(QString::fromLatin1(name)));
  }
  // setTabOrder places the second widget right behind the first, so the pairs must be linked from
  // front to back. A new control joins the chain by being put into the list.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainForm::connectEvents() {
  // The handlers hold no training logic. Each passes on the session and, where the command needs
  // one, this window as its panel.
  connect(m_btnTrain, &QPushButton::clicked, this, [this] { TrainCommand(m_session, *this); });
  connect(m_btnTest, &QPushButton::clicked, this, [this] { TestCommand(m_session, *this); });
  connect(m_command1, &QPushButton::clicked, this, [this] { BatchClick(m_session, *this); });
  connect(m_continuous, &QPushButton::clicked, this, [this] { ContinuousClick(*this); });
  connect(&m_tmrContinuous, &PeriodicTimer::timeout, this, [this] {
    // A timeout that still arrives after the window has begun to close starts no training.
    if (!m_closing) ContinuousTick(m_session, *this);
  });
  connect(m_btnReset, &QPushButton::clicked, this,
          [this] { ResetWeightsCommand(m_session, *this); });
  connect(m_command3, &QPushButton::clicked, this, [this] { HalveNetCommand(m_session); });
  for (Preset preset : {Preset::And, Preset::Or, Preset::Xor, Preset::Nxor}) {
    // The preset is captured by value, as the loop variable is gone by the time of the click.
    connect(presetButton(preset), &QPushButton::clicked, this,
            [this, preset] { ApplyPreset(*this, preset); });
  }
  for (std::size_t i = 0; i < m_weights.size(); ++i) {
    // sliderMoved and not valueChanged: ShowWeights sets the bars all the time, and valueChanged
    // would then write the bar's coarse position back over the exact weight.
    connect(m_weights[i].bar, &QScrollBar::sliderMoved, this,
            [this, i](int position) { weightDragged(i, position); });
  }
  // Return and Enter press the focused button, as Space does.
  for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(this);
  // The read-outs.
  for (const WeightControl& weight : m_weights) {
    // Both halves of a weight control answer with the same live tooltip, which eventFilter
    // supplies.
    weight.label->installEventFilter(this);
    weight.bar->installEventFilter(this);
  }
  for (QLabel* label : m_lblNetOut) label->installEventFilter(this);
  for (QLabel* label : m_rowInputs) label->installEventFilter(this);
  m_picNetork->installEventFilter(this);
}

void MainForm::createShortcuts() {
  // Each presses its button, so a shortcut does what the click does, and nothing while the
  // button is disabled.
  struct Binding {
    QPushButton* button;
    QKeySequence keys;
    const char* action;
  };
  const std::array<Binding, 4> bindings{{
      {m_btnTrain, QKeySequence(Qt::CTRL | Qt::Key_T), "Train once"},
      {m_command1, QKeySequence(Qt::CTRL | Qt::Key_B), "Train 400 times"},
      {m_continuous, QKeySequence(Qt::CTRL | Qt::Key_R), "Start or stop continuous training"},
      {m_btnReset, QKeySequence(Qt::Key_F5), "New random weights"},
  }};
  for (const Binding& binding : bindings) {
    auto* shortcut = new QShortcut(binding.keys, this);
    // Holding the keys down counts as one press, so Ctrl+T trains once and Ctrl+R does not flicker
    // between start and stop.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, binding.button, &QPushButton::click);
    // Names the keys as the platform writes them, so the tooltip stays right when a binding in the
    // list is changed.
    binding.button->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString::fromLatin1(binding.action), binding.keys.toString(QKeySequence::NativeText)));
  }
  // A training cell with the focus takes Copy itself and copies its own selection.
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  connect(copy, &QShortcut::activated, this, &MainForm::copyReport);
}

void MainForm::startUp() {
  // The weight storage of the three nodes is fixed at two entries each by the network record.
  setFixedSize(kClientWidth, kClientHeight);  // the client area is the background image
  move(0, 0);
  // Weights must exist before they are shown, and ShowWeights needs the pointers from
  // createControls.
  RandomizeWeights(m_session.net, m_session.random);
  ShowWeights();
  ApplyPreset(*this, Preset::Xor);
  // Goes through the button, so the start takes the same path as a user's reset. It depends on the
  // connection made in connectEvents.
  m_btnReset->click();  // the second randomisation is the one the window shows
  m_btnTrain->setFocus();
}

void MainForm::weightDragged(std::size_t control, int position) {
  // Refuses moves that ShowWeights itself causes, which happens when it sets a bar whose thumb is
  // being held.
  if (m_showingWeights) return;
  *m_weights[control].value = WeightFromPosition(position);
  // Writes the new value into the read-out. It refreshes the other weights too, at little cost.
  ShowWeights();
}

QPushButton* MainForm::presetButton(Preset preset) const {
  switch (preset) {
    case Preset::And:
      return m_btnAND;
    case Preset::Or:
      return m_btnOR;
    case Preset::Xor:
      return m_btnXOR;
    case Preset::Nxor:
      return m_btnNXOR;
  }
  // Reached only by a value outside the enumeration, and it keeps the result from being null.
  return m_btnXOR;
}

void MainForm::RandomTrain() {
  // The namespace is needed: the bare name would find this member, which takes no arguments, and
  // not the function.
  quillmere::RandomTrain(m_session, *this);
}

std::optional<QString> MainForm::liveToolTip(const QWidget* widget, QPoint pos) const {
  // Three answers are possible: a text to show, an empty text when the pointer is over nothing in
  // the diagram, and nullopt when the widget has no live text and its fixed tooltip should appear.
  // Weights are given exactly here, while their labels show three decimals.
  for (const WeightControl& weight : m_weights) {
    if (widget == weight.label || widget == weight.bar) {
      return QString::fromLatin1(weight.caption) + QStringLiteral(" = ") + exact(*weight.value);
    }
  }
  for (int row = 0; row < 4; ++row) {
    const auto at = static_cast<std::size_t>(row);
    // A row answers the same way from three places, its error and its two input labels, which sit
    // side by side at 2 × row.
    if (widget == m_lblNetOut[at] || widget == m_rowInputs[2 * at] ||
        widget == m_rowInputs[2 * at + 1]) {
      return rowToolTip(row);
    }
  }
  if (widget == m_picNetork) return diagramToolTip(pos);
  return std::nullopt;
}

QString MainForm::rowToolTip(int row) const {
  Network copy = m_session.net;  // the live network's outputs stay as the last pass left them
  // The inputs are the row's fixed logical ones, not what the training cells hold. Only the target
  // comes from the table: for row 1 it is cell 5, the last of cells 3 to 5.
  const double output = Evaluate(copy, rowInput(row, 1), rowInput(row, 2));
  QString target = toQString(TrainCell(3 * row + 2));
  if (target.isEmpty()) target = QStringLiteral("(empty)");
  return QStringLiteral("Row %1: inputs %2 and %3\nNetwork output = %4\nTarget = %5")
      .arg(row)
      .arg(rowInput(row, 1))
      .arg(rowInput(row, 2))
      .arg(exact(output), target);
}

QString MainForm::diagramToolTip(QPoint pos) const {
  const Network& net = m_session.net;
  // The mouse position counts from the widget's outer corner, the diagram's geometry from inside
  // the border, so the border's width is taken off before the hit test.
  const QPoint pixel = pos - QPoint(PictureWidget::kBorder, PictureWidget::kBorder);
  const DiagramItem item = DiagramItemAt(net, m_picNetork->InnerWidth(), m_picNetork->InnerHeight(),
                                         pixel.x(), pixel.y());
  auto node = [](const char* name, const char* what, const NodeRecord& record) {
    return QStringLiteral("%1: %2\nBias = %3\nOutput = %4\nDelta = %5")
        .arg(QString::fromLatin1(name), QString::fromLatin1(what), exact(record.Bias),
             exact(record.Output), exact(record.Delta));
  };
  auto link = [](const char* name, double weight, const char* from, const char* to) {
    return QStringLiteral("%1 = %2\n%3 to %4")
        .arg(QString::fromLatin1(name), exact(weight), QString::fromLatin1(from),
             QString::fromLatin1(to));
  };
  // Output and Delta are read as they stand in the record, so they belong to the last pass made
  // and may be older than a weight just dragged.
  switch (item) {
    case DiagramItem::Hidden1:
      return node("HN(1)", "hidden node 1", net.HN(1));
    case DiagramItem::Hidden2:
      return node("HN(2)", "hidden node 2", net.HN(2));
    case DiagramItem::Output:
      return node("ON", "output node", net.ON);
    case DiagramItem::Hidden1Weight1:
      return link("HN(1).Weight(1)", net.HN(1).Weight(1), "Input 1", "Hidden 1");
    case DiagramItem::Hidden1Weight2:
      return link("HN(1).Weight(2)", net.HN(1).Weight(2), "Input 2", "Hidden 1");
    case DiagramItem::Hidden2Weight1:
      return link("HN(2).Weight(1)", net.HN(2).Weight(1), "Input 1", "Hidden 2");
    case DiagramItem::Hidden2Weight2:
      return link("HN(2).Weight(2)", net.HN(2).Weight(2), "Input 2", "Hidden 2");
    case DiagramItem::OutputWeight1:
      return link("ON.Weight(1)", net.ON.Weight(1), "Hidden 1", "Output");
    case DiagramItem::OutputWeight2:
      return link("ON.Weight(2)", net.ON.Weight(2), "Hidden 2", "Output");
    // Falls through to the empty text, on which eventFilter hides the tooltip.
    case DiagramItem::None:
      break;
  }
  return QString();
}

void MainForm::copyReport() {
  // Collects the texts just as the window shows them, so the report can give them beside the
  // network's own numbers. The learning rate goes along both as shown and as the session holds it.
  ShownTexts shown;
  for (int i = 0; i < 12; ++i) shown.cells[static_cast<std::size_t>(i)] = TrainCell(i);
  for (int row = 0; row < 4; ++row) {
    shown.rowErrors[static_cast<std::size_t>(row)] = RowErrorText(row);
  }
  shown.totalError = TotalErrorText();
  shown.learnRate = m_lblLearnRate->text().toStdString();
  const std::string report = NetworkReport(m_session.net, shown, m_session.LearnRate);
  QGuiApplication::clipboard()->setText(toQString(report));
}

// --- Panel ---------------------------------------------------------------------------------

std::string MainForm::TrainCell(int index) const {
  // at() throws for an index outside the table, here and in the setters below, so a wrong index
  // fails at once instead of touching other memory.
  return m_trainData.at(static_cast<std::size_t>(index))->text().toStdString();
}

void MainForm::SetTrainCell(int index, std::string_view text) {
  m_trainData.at(static_cast<std::size_t>(index))->setText(toQString(text));
}

void MainForm::MarkTrainCell(int index, bool notANumber) {
  const auto at = static_cast<std::size_t>(index);
  // An unchanged mark leaves at once, so repeated checks of the same cell do not set its palette
  // and texts again.
  if (m_markedCells.at(at) == notANumber) return;
  m_markedCells[at] = notANumber;
  QLineEdit* cell = m_trainData[at];
  QPalette palette = cell->palette();
  if (notANumber) {
    palette.setColor(QPalette::Base, kNotANumberTint);
    cell->setToolTip(
        QStringLiteral("Not a number: this row is not trained until the cell holds one."));
    cell->setAccessibleDescription(QStringLiteral("Not a number"));
  } else {
    // The normal colour has to come from the window's palette, because the cell's own still holds
    // the tint.
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Base));
    cell->setToolTip(QString());
    cell->setAccessibleDescription(QString());
  }
  cell->setPalette(palette);
}

std::string MainForm::RowErrorText(int row) const {
  return m_lblNetOut.at(static_cast<std::size_t>(row))->text().toStdString();
}

void MainForm::SetRowErrorText(int row, std::string_view text) {
  m_lblNetOut.at(static_cast<std::size_t>(row))->setText(toQString(text));
}

std::string MainForm::TotalErrorText() const {
  return m_lblTotError->text().toStdString();
}

void MainForm::SetTotalErrorText(std::string_view text) {
  m_lblTotError->setText(toQString(text));
}

void MainForm::SetLearnRateText(std::string_view text) {
  m_lblLearnRate->setText(toQString(text));
}

void MainForm::ClearRanking() {
  // The texts are kept twice, in the vector and in the list widget. The two must change together,
  // or the commands would read a ranking other than the one on screen.
  m_rankingEntries.clear();
  m_list1->clear();
}

void MainForm::AddRanking(std::string_view entry) {
  // The place is worked out from the vector and used for both copies. It stays right only while
  // the list widget does no sorting of its own.
  const std::size_t at = RankingInsertIndex(m_rankingEntries, entry);
  m_rankingEntries.insert(m_rankingEntries.begin() + static_cast<std::ptrdiff_t>(at),
                          std::string(entry));
  m_list1->insertItem(static_cast<int>(at), toQString(entry));
}

int MainForm::RankingCount() const {
  return static_cast<int>(m_rankingEntries.size());
}

std::string MainForm::RankingEntry(int index) const {
  const auto at = static_cast<std::size_t>(index);
  // An index past the end gives an empty text. A negative one does too, since the cast turns it
  // into a very large number.
  return at < m_rankingEntries.size() ? m_rankingEntries[at] : std::string();
}

void MainForm::ShowWeights() {
  // setValue emits sliderMoved while the user holds that thumb. Without the flag weightDragged
  // would then replace the exact weight by the bar's position: 1.234 would fall back to a tenth
  // such as 1.2.
  m_showingWeights = true;
  // The six weights, then the three biases: positions first, then labels. A position outside
  // the bar's range is skipped and that thumb stays where it was; the label is still written.
  for (std::size_t group : {std::size_t{0}, std::size_t{6}}) {
    // The first round covers 0 to 5 and the second 6 to 8, matching the order in which
    // createControls lists the values.
    const std::size_t end = group == 0 ? 6 : 9;
    for (std::size_t i = group; i < end; ++i) {
      if (const auto position = WeightPosition(*m_weights[i].value)) {
        m_weights[i].bar->setValue(*position);
      }
    }
    for (std::size_t i = group; i < end; ++i) {
      m_weights[i].label->setText(toQString(FormatFixed(*m_weights[i].value, 3)));
    }
  }
  m_showingWeights = false;
}

void MainForm::DrawNetwork() {
  // Qualified for the same reason as in RandomTrain: the bare name is this method.
  quillmere::DrawNetwork(*m_picNetork, m_session.net);
}

void MainForm::DrawError() {
  // The error is read back from the label, so the chart gets the number as it was written there.
  // SetTotalErrorText has to come before this call for the new run to appear.
  quillmere::DrawError(*m_picError, ReadLeadingNumber(TotalErrorText()), m_session.MeanError);
}

bool MainForm::Yield() {
  // Handles waiting events in the middle of a command, so clicks, drags and timer ticks can run
  // before this returns, and the session may have changed by then. The flag is asked again
  // afterwards because the close may have come in during this very call; on false the caller has
  // to stop.
  if (!m_closing) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !m_closing;
}

void MainForm::PressPreset(Preset preset) {
  // Acts as a user's click, so a disabled button does nothing and the connected handler fills the
  // table.
  presetButton(preset)->click();
}

bool MainForm::ContinuousTimerEnabled() const {
  return m_tmrContinuous.isActive();
}

void MainForm::SetContinuousTimerEnabled(bool enabled) {
  // A request to start is turned into a stop once the window is closing, so a command that is
  // still winding up cannot set the timer going again.
  if (enabled && !m_closing) {
    m_tmrContinuous.start();
  } else {
    m_tmrContinuous.stop();
  }
}

void MainForm::SetContinuousCaption(std::string_view caption) {
  m_continuous->setText(toQString(caption));
}

void MainForm::SetBatchEnabled(bool enabled) {
  // Takes Ctrl+B away as well, since the shortcut only clicks this button and a disabled button
  // ignores that.
  m_command1->setEnabled(enabled);
}

// --- window events -------------------------------------------------------------------------

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // Serves two purposes for the widgets it is installed on: live tooltips, and Return or Enter on
  // a focused button. Everything else goes on to the base class.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // Without a live text the event passes on, and the widget shows the tooltip set on it, as the
    // buttons do.
    if (const std::optional<QString> text = liveToolTip(widget, help->pos())) {
      if (text->isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), *text, widget);
      }
      // Marks the event as handled, or the widget's own tooltip handling would follow and could
      // replace this text.
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which is therefore masked out. With
    // Ctrl, Shift or Alt held the key is left alone.
    if (button && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      // A key held down presses the button once. The repeats are still swallowed by the return
      // below, so they go no further.
      if (!key->isAutoRepeat()) button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainForm::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The image is drawn on the first paint and kept. It is made again only when the pixel ratio
  // differs, for instance after a move to another screen, so that it stays sharp.
  if (m_background.isNull() || m_background.devicePixelRatio() != ratio) {
    m_background = DrawBackgroundImage(ratio);
  }
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Whatever is under way stops where it is: every run checks this flag after its yield.
  m_closing = true;
  // Stops the ticks after the flag is set, so nothing can start the timer again in between.
  m_tmrContinuous.stop();
  event->accept();
  // Comes last, when flag and timer are settled, because main answers it by leaving the event
  // loop.
  Q_EMIT closed();
}

}  // namespace quillmere
