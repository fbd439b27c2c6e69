#include "main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "commands/commands.h"
#include "commands/number_text.h"
#include "commands/ranking.h"
#include "drawing/error_chart.h"
#include "drawing/network_diagram.h"
#include "ui/background_image.h"
#include "ui/layout_table.h"
#include "ui/picture_widget.h"
#include "ui/system_colors.h"

namespace quillmere {
namespace {

constexpr int kClientWidth = 694;   // the background image's size
constexpr int kClientHeight = 492;
constexpr int kWeightMinimum = -50;
constexpr int kWeightMaximum = 50;
constexpr int kWeightArrowStep = 1;
constexpr int kWeightPageStep = 5;
const QColor kNotANumberTint(255, 205, 205);

QString toQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString objectNameOf(const ControlSpec& spec) {
  QString name = QString::fromLatin1(spec.name);
  if (spec.index >= 0) name += QLatin1Char('_') + QString::number(spec.index);
  return name;
}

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
    case TextStyle::TableTitle: set(arial, 9.75, true); break;
    case TextStyle::TableHeading: set(arial, 8.25, true); break;
    case TextStyle::RowInput: set(arial, 8.25, true); break;
    case TextStyle::NodeName: set(arial, 9.75, true); break;
    case TextStyle::LinkCaption: set(arial, 9, true); break;
    case TextStyle::Value: set(tahoma, 8.25, false); break;
    case TextStyle::Cell: set(arial, 9, true); break;
    case TextStyle::Default:
    case TextStyle::Status: break;
  }
  return font;
}

void colourLabel(QLabel* label, TextStyle style) {
  QPalette palette = label->palette();
  switch (style) {
    case TextStyle::TableTitle:
    case TextStyle::RowInput:
      palette.setColor(QPalette::Window, SystemColor(5, palette));
      palette.setColor(QPalette::WindowText, SystemColor(8, palette));
      break;
    case TextStyle::NodeName: palette.setColor(QPalette::WindowText, QColor(192, 64, 0)); break;
    case TextStyle::LinkCaption: palette.setColor(QPalette::WindowText, QColor(0, 0, 255)); break;
    default: break;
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
  m_tmrContinuous.setTimerType(Qt::PreciseTimer);

  createControls();
  chainTabOrder();
  connectEvents();
  startUp();
}

MainForm::~MainForm() = default;

void MainForm::createControls() {
  for (const ControlSpec& spec : LayoutTable()) {
    QWidget* widget = nullptr;
    switch (spec.kind) {
      case ControlKind::Label: {
        auto* label = new QLabel(QString::fromLatin1(spec.caption), this);
        label->setAlignment(Qt::AlignCenter);
        colourLabel(label, spec.style);
        widget = label;
        break;
      }
      case ControlKind::Button:
        widget = new QPushButton(QString::fromLatin1(spec.caption), this);
        break;
      case ControlKind::TextBox: {
        auto* cell = new QLineEdit(this);
        const int row = spec.index / 3;
        const int column = spec.index % 3;
        const QString columnName = column == 2 ? QStringLiteral("target")
                                               : QStringLiteral("input %1").arg(column + 1);
        cell->setAccessibleName(QStringLiteral("Train %1 %2").arg(row + 1).arg(columnName));
        m_trainData[static_cast<std::size_t>(spec.index)] = cell;
        widget = cell;
        break;
      }
      case ControlKind::ScrollBar: {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setRange(kWeightMinimum, kWeightMaximum);
        bar->setSingleStep(kWeightArrowStep);
        bar->setPageStep(kWeightPageStep);
        bar->setValue(0);
        bar->setFocusPolicy(Qt::StrongFocus);  // the bars are in the keyboard order
        bar->setInvertedControls(false);       // the Right key moves the thumb right
        bar->setAccessibleName(QString::fromLatin1(spec.caption));
        widget = bar;
        break;
      }
      case ControlKind::ListBox:
        m_list1 = new QListWidget(this);
        m_list1->setAccessibleName(QStringLiteral("Ranking of the rows by error"));
        widget = m_list1;
        break;
      case ControlKind::Picture: {
        auto* picture = new PictureWidget(this);
        (std::string_view(spec.name) == "picNetork" ? m_picNetork : m_picError) = picture;
        widget = picture;
        break;
      }
    }
    widget->setObjectName(objectNameOf(spec));
    widget->setFont(fontFor(spec.style, font()));
    widget->setGeometry(TwipsToPixels(spec.left), TwipsToPixels(spec.top),
                        TwipsToPixels(spec.width), TwipsToPixels(spec.height));
    if (widget->accessibleName().isEmpty() && spec.caption[0] != '\0') {
      widget->setAccessibleName(QString::fromLatin1(spec.caption));
    }
  }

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
  m_picNetork->setAccessibleName(QStringLiteral("Network diagram"));
  m_picError->setAccessibleName(QStringLiteral("Error chart"));

  // The user cannot press Test; every training run performs it anyway.
  m_btnTest->setEnabled(false);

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
    labelName.replace(QStringLiteral("sld"), QStringLiteral("lbl"));
    m_weights[i] = WeightControl{bar(barName), label(labelName), weights[i].second};
    m_weights[i].label->setAccessibleName(m_weights[i].bar->accessibleName() +
                                          QStringLiteral(" value"));
  }
  for (std::size_t row = 0; row < m_lblNetOut.size(); ++row) {
    m_lblNetOut[row]->setAccessibleName(QStringLiteral("Error of row %1").arg(row));
  }
  m_lblTotError->setAccessibleName(QStringLiteral("Largest row error"));
  m_lblLearnRate->setAccessibleName(QStringLiteral("Learning rate"));
}

void MainForm::chainTabOrder() {
  QList<QWidget*> order{m_btnTrain};
  for (QLineEdit* cell : m_trainData) order.append(cell);
  order.append({m_btnAND, m_btnOR, m_btnXOR, m_btnTest, m_command1, m_btnReset, m_picNetork,
                m_picError, m_continuous, m_btnNXOR, m_command3, m_list1});
  for (const char* name : {"sldHidden1_1", "sldBias1", "sldOutput_1", "sldHidden2_1", "sldBiasO",
                           "sldHidden1_2", "sldBias2", "sldHidden2_2", "sldOutput_2"}) {
    order.append(findChild<QScrollBar*>(QString::fromLatin1(name)));
  }
  for (qsizetype i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainForm::connectEvents() {
  connect(m_btnTrain, &QPushButton::clicked, this, [this] { TrainCommand(m_session, *this); });
  connect(m_btnTest, &QPushButton::clicked, this, [this] { TestCommand(m_session, *this); });
  connect(m_command1, &QPushButton::clicked, this, [this] { BatchClick(m_session, *this); });
  connect(m_continuous, &QPushButton::clicked, this, [this] { ContinuousClick(*this); });
  connect(&m_tmrContinuous, &QTimer::timeout, this, [this] {
    if (!m_closing) ContinuousTick(m_session, *this);
  });
  connect(m_btnReset, &QPushButton::clicked, this,
          [this] { ResetWeightsCommand(m_session, *this); });
  connect(m_command3, &QPushButton::clicked, this, [this] { HalveNetCommand(m_session); });
  for (Preset preset : {Preset::And, Preset::Or, Preset::Xor, Preset::Nxor}) {
    connect(presetButton(preset), &QPushButton::clicked, this,
            [this, preset] { ApplyPreset(*this, preset); });
  }
  for (std::size_t i = 0; i < m_weights.size(); ++i) {
    connect(m_weights[i].bar, &QScrollBar::sliderMoved, this,
            [this, i](int position) { weightDragged(i, position); });
  }
}

void MainForm::startUp() {
  // The weight storage of the three nodes is fixed at two entries each by the network record.
  setFixedSize(kClientWidth, kClientHeight);  // the client area is the background image
  move(0, 0);
  RandomizeWeights(m_session.net, m_session.random);
  ShowWeights();
  ApplyPreset(*this, Preset::Xor);
  m_btnReset->click();  // the second randomisation is the one the window shows
  m_btnTrain->setFocus();
}

void MainForm::weightDragged(std::size_t control, int position) {
  if (m_showingWeights) return;
  *m_weights[control].value = WeightFromPosition(position);
  ShowWeights();
}

QPushButton* MainForm::presetButton(Preset preset) const {
  switch (preset) {
    case Preset::And: return m_btnAND;
    case Preset::Or: return m_btnOR;
    case Preset::Xor: return m_btnXOR;
    case Preset::Nxor: return m_btnNXOR;
  }
  return m_btnXOR;
}

void MainForm::RandomTrain() { quillmere::RandomTrain(m_session, *this); }

// --- Panel ---------------------------------------------------------------------------------

std::string MainForm::TrainCell(int index) const {
  return m_trainData.at(static_cast<std::size_t>(index))->text().toStdString();
}

void MainForm::SetTrainCell(int index, std::string_view text) {
  m_trainData.at(static_cast<std::size_t>(index))->setText(toQString(text));
}

void MainForm::MarkTrainCell(int index, bool notANumber) {
  const auto at = static_cast<std::size_t>(index);
  if (m_markedCells.at(at) == notANumber) return;
  m_markedCells[at] = notANumber;
  QLineEdit* cell = m_trainData[at];
  QPalette palette = cell->palette();
  if (notANumber) {
    palette.setColor(QPalette::Base, kNotANumberTint);
    cell->setToolTip(QStringLiteral("Not a number: this row is not trained until the cell holds one."));
    cell->setAccessibleDescription(QStringLiteral("Not a number"));
  } else {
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

std::string MainForm::TotalErrorText() const { return m_lblTotError->text().toStdString(); }

void MainForm::SetTotalErrorText(std::string_view text) { m_lblTotError->setText(toQString(text)); }

void MainForm::SetLearnRateText(std::string_view text) { m_lblLearnRate->setText(toQString(text)); }

void MainForm::ClearRanking() {
  m_rankingEntries.clear();
  m_list1->clear();
}

void MainForm::AddRanking(std::string_view entry) {
  const std::size_t at = RankingInsertIndex(m_rankingEntries, entry);
  m_rankingEntries.insert(m_rankingEntries.begin() + static_cast<std::ptrdiff_t>(at),
                          std::string(entry));
  m_list1->insertItem(static_cast<int>(at), toQString(entry));
}

int MainForm::RankingCount() const { return static_cast<int>(m_rankingEntries.size()); }

std::string MainForm::RankingEntry(int index) const {
  return m_list1->item(index) ? m_list1->item(index)->text().toStdString() : std::string();
}

void MainForm::ShowWeights() {
  m_showingWeights = true;
  // The six weights, then the three biases: positions first, then labels. A position outside
  // the bar's range is skipped and that thumb stays where it was; the label is still written.
  for (std::size_t group : {std::size_t{0}, std::size_t{6}}) {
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

void MainForm::DrawNetwork() { quillmere::DrawNetwork(*m_picNetork, m_session.net); }

void MainForm::DrawError() {
  quillmere::DrawError(*m_picError, ReadLeadingNumber(TotalErrorText()), m_session.MeanError);
}

bool MainForm::Yield() {
  if (!m_closing) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !m_closing;
}

void MainForm::PressPreset(Preset preset) { presetButton(preset)->click(); }

bool MainForm::ContinuousTimerEnabled() const { return m_tmrContinuous.isActive(); }

void MainForm::SetContinuousTimerEnabled(bool enabled) {
  if (enabled && !m_closing) {
    m_tmrContinuous.start();
  } else {
    m_tmrContinuous.stop();
  }
}

void MainForm::SetContinuousCaption(std::string_view caption) {
  m_continuous->setText(toQString(caption));
}

void MainForm::SetBatchEnabled(bool enabled) { m_command1->setEnabled(enabled); }

// --- window events -------------------------------------------------------------------------

void MainForm::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (m_background.isNull() || m_background.devicePixelRatio() != ratio) {
    m_background = DrawBackgroundImage(ratio);
  }
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_background);
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Whatever is under way stops where it is: every run checks this flag after its yield.
  m_closing = true;
  m_tmrContinuous.stop();
  event->accept();
  Q_EMIT closed();
}

}  // namespace quillmere
