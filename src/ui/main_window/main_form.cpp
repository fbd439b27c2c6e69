#include "ui/main_window/main_form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "commands/commands.h"
#include "commands/ranking.h"
#include "drawing/error_chart.h"
#include "drawing/network_diagram.h"
#include "drawing/picture_recording.h"
#include "text/number_text.h"
#include "text/report.h"
#include "ui/desktop/frame_accessible.h"
#include "ui/desktop/frame_pacer.h"
#include "ui/desktop/program_icon.h"
#include "ui/learning/learning_follower.h"
#include "ui/main_window/background_image.h"
#include "ui/main_window/breakdown_watch.h"
#include "ui/main_window/layout_table.h"
#include "ui/main_window/window_actions.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/ranking_list.h"
#include "ui/widgets/read_out_filter.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/weight_scroll_bar.h"

namespace quillmere {

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  FrameAccessible::install();  // before anything tells assistive technology of this window
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Quillmere"));
  // The window's default font, for buttons, the list and the status labels: small enough that
  // "Train 400 times" fits its button.
  QFont windowFont = font();
  windowFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  windowFont.setPointSizeF(7);
  setFont(windowFont);
  setAccessibleName(windowTitle());
  setAccessibleDescription(QStringLiteral(
      "A 2-2-1 network learning its training table. The context menu lists every command with "
      "its shortcut."));
  // The layout is fixed in every locale, and -5 lies at the left end of every bar.
  setLayoutDirection(Qt::LeftToRight);
  const QIcon icon = ProgramIcon();
  setWindowIcon(icon);
  if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(icon);
  QCoreApplication::instance()->installEventFilter(&m_keyRepeatFilter);
  // Whoever ends the window ends the program, as a click on its close box does.
  m_windowGone.watch(*this, [this] { close(); });

  m_tmrContinuous.setObjectName(QStringLiteral("tmrContinuous"));
  m_tmrContinuous.setInterval(1);

  m_controls = BuildForm(*this);
  m_breakdown = std::make_unique<BreakdownWatch>(*this, *m_controls.lblTotError,
                                                 *m_controls.lblNetOut[0], *this, m_session.net);
  m_learning = std::make_unique<LearningFollower>(m_session, *this, m_tmrContinuous, *this);
  new FramePacer(*this);  // repaints at most once per frame of the screen, the last one always
  new ReadOutFilter(this, m_controls, m_session.net, *this);
  m_actions = std::make_unique<WindowActions>(*this, m_controls);
  connectEvents();
  startUp();
}

MainForm::~MainForm() = default;

SurfaceWindow* MainForm::surfaceWindow() const {
  return m_actions->surfaceWindow();
}

void MainForm::connectEvents() {
  const FormControls& c = m_controls;
  connect(c.btnTrain, &QPushButton::clicked, this, [this] { TrainCommand(m_session, *this); });
  connect(c.btnTest, &QPushButton::clicked, this, [this] { TestCommand(m_session, *this); });
  connect(c.Command1, &QPushButton::clicked, this, [this] { BatchClick(m_session, *this); });
  connect(c.continuous, &QPushButton::clicked, this, [this] { ContinuousClick(*this); });
  connect(&m_tmrContinuous, &PeriodicTimer::timeout, this, [this] {
    if (!m_closing && ContinuousTick(m_session, *this)) m_breakdown->continuousStopped();
  });
  connect(c.btnReset, &QPushButton::clicked, this, [this] {
    m_breakdown->resetting();
    ResetWeightsCommand(m_session, *this);
    m_learning->restarted();
  });
  connect(c.Command3, &QPushButton::clicked, this, [this] { HalveNetCommand(m_session); });
  for (Preset preset : {Preset::And, Preset::Or, Preset::Xor, Preset::Nxor}) {
    connect(c.presetButton(preset), &QPushButton::clicked, this,
            [this, preset] { ApplyPreset(*this, preset); });
  }
  for (const ParameterInfo& p : kParameters) {
    connect(c.weight(p.id).bar, &QScrollBar::sliderMoved, this,
            [this, id = p.id](int position) { weightDragged(id, position); });
    connect(c.weight(p.id).bar, &WeightScrollBar::thumbSet, this,
            [this, id = p.id](int position) { weightDragged(id, position); });
  }
  // Return and Enter press the focused button, as Space does.
  for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(this);
}

void MainForm::startUp() {
  // The weight storage of the three nodes is fixed at two entries each by the network record.
  setFixedSize(kClientWidth, kClientHeight);  // the client area is the background image
  move(0, 0);
  // Two randomisations on purpose: the first one's draws still advance the random source, so
  // the weights shown are those of the second, drawn by Reset Weights.
  RandomizeWeights(m_session.net, m_session.random);
  ShowWeights();
  ApplyPreset(*this, Preset::Xor);
  m_controls.btnReset->click();
  m_controls.btnTrain->setFocus();
}

void MainForm::weightDragged(Parameter p, int position) {
  if (m_showingWeights) return;
  ValueOf(m_session.net, p) = WeightFromPosition(position);
  ShowWeights();
}

std::string MainForm::reportText() const {
  ShownTexts shown;
  for (int i = 0; i < 12; ++i) shown.cells[static_cast<std::size_t>(i)] = TrainCell(i);
  for (int row = 0; row < 4; ++row) {
    shown.rowErrors[static_cast<std::size_t>(row)] = RowErrorText(row);
  }
  shown.totalError = TotalErrorText();
  shown.learnRate = m_controls.lblLearnRate->text().toStdString();
  return NetworkReport(m_session.net, shown, m_session.LearnRate);
}

// --- Panel ---------------------------------------------------------------------------------

std::string MainForm::TrainCell(int index) const {
  return m_controls.trainData.at(static_cast<std::size_t>(index))->text().toStdString();
}

void MainForm::SetTrainCell(int index, std::string_view text) {
  m_controls.trainData.at(static_cast<std::size_t>(index))->setText(ToQString(text));
}

void MainForm::MarkTrainCell(int index, bool notANumber) {
  const auto at = static_cast<std::size_t>(index);
  if (m_markedCells.at(at) == notANumber) return;
  m_markedCells[at] = notANumber;
  ShowNotANumber(*m_controls.trainData[at], notANumber, palette().color(QPalette::Base));
}

std::string MainForm::RowErrorText(int row) const {
  return m_controls.lblNetOut.at(static_cast<std::size_t>(row))->text().toStdString();
}

void MainForm::SetRowErrorText(int row, std::string_view text) {
  m_controls.lblNetOut.at(static_cast<std::size_t>(row))->setText(ToQString(text));
}

std::string MainForm::TotalErrorText() const {
  return m_controls.lblTotError->text().toStdString();
}

void MainForm::SetTotalErrorText(std::string_view text) {
  m_controls.lblTotError->setText(ToQString(text));
  m_breakdown->errorWritten(text);
}

void MainForm::SetLearnRateText(std::string_view text) {
  m_controls.lblLearnRate->setText(ToQString(text));
  m_breakdown->runEnded(m_markedCells);  // only a run's end writes the rate
  m_learning->runEnded();
}

void MainForm::restored() {
  m_learning->restarted();
}

void MainForm::ClearRanking() {
  m_rankingEntries.clear();
  m_rankingShown = false;
}

void MainForm::AddRanking(std::string_view entry) {
  const std::size_t at = RankingInsertIndex(m_rankingEntries, entry);
  m_rankingEntries.insert(m_rankingEntries.begin() + static_cast<std::ptrdiff_t>(at),
                          std::string(entry));
  m_rankingShown = false;
  // A run ranks all four rows before any event can see List1: it shows them once they are in.
  if (m_rankingEntries.size() == 4) showRanking();
}

void MainForm::showRanking() {
  QStringList entries;
  for (const std::string& entry : m_rankingEntries) entries.append(ToQString(entry));
  m_controls.List1->ShowEntries(entries);
  m_rankingShown = true;
}

std::string MainForm::RankingEntry(int index) const {
  const auto at = static_cast<std::size_t>(index);
  return at < m_rankingEntries.size() ? m_rankingEntries[at] : std::string();
}

void MainForm::ShowWeights() {
  m_showingWeights = true;
  // The six weights, then the three biases: positions first, then labels. A position outside
  // the bar's range is skipped and that thumb stays where it was; the label is still written.
  for (auto [first, last] : {std::pair{0, 6}, std::pair{6, 9}}) {
    for (int i = first; i < last; ++i) {
      const ParameterInfo& p = kParameters[std::size_t(i)];
      if (const auto position = WeightPosition(ValueOf(m_session.net, p.id))) {
        m_controls.weight(p.id).bar->setValue(*position);
      }
    }
    for (int i = first; i < last; ++i) {
      const ParameterInfo& p = kParameters[std::size_t(i)];
      m_controls.weight(p.id).label->setText(
          ToQString(FormatFixed(ValueOf(m_session.net, p.id), 3)));
    }
  }
  m_showingWeights = false;
  m_breakdown->refresh();
}

void MainForm::DrawNetwork() {
  // Drawn as a recording first: a diagram the same as the one on show costs nothing.
  PictureWidget& picture = *m_controls.picNetork;
  PictureRecording drawing(picture.InnerWidth(), picture.InnerHeight());
  quillmere::DrawNetwork(drawing, m_session.net);
  picture.ShowDrawing(std::move(drawing));
}

void MainForm::DrawError() {
  quillmere::DrawError(*m_controls.picError, ReadShownNumber(TotalErrorText()),
                       m_session.MeanError);
}

bool MainForm::Yield() {
  if (!m_rankingShown) showRanking();
  if (!m_closing) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !m_closing;
}

void MainForm::PressPreset(Preset preset) {
  m_controls.presetButton(preset)->click();
}

bool MainForm::ContinuousTimerEnabled() const {
  return m_tmrContinuous.isActive();
}

void MainForm::SetContinuousTimerEnabled(bool enabled) {
  if (enabled && !m_closing) {
    m_tmrContinuous.start();
  } else {
    m_tmrContinuous.stop();
  }
  m_actions->showContinuous(m_tmrContinuous.isActive());
}

void MainForm::SetContinuousCaption(std::string_view caption) {
  m_controls.continuous->setText(ToQString(caption));
}

void MainForm::SetBatchEnabled(bool enabled) {
  QPushButton* batch = m_controls.Command1;
  if (!enabled && batch->hasFocus()) {
    // A disabled button passes the focus on to the next control, where a second Enter would
    // press another command. The window itself holds it meanwhile and ignores the keys.
    m_batchTookFocus = true;
    setFocus(Qt::OtherFocusReason);
  }
  batch->setEnabled(enabled);
  if (enabled && m_batchTookFocus) {
    m_batchTookFocus = false;
    if (focusWidget() == this || focusWidget() == nullptr) batch->setFocus(Qt::OtherFocusReason);
  }
}

// --- window events -------------------------------------------------------------------------

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (button && enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (!key->isAutoRepeat()) button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainForm::contextMenuEvent(QContextMenuEvent* event) {
  m_actions->showContextMenu(event->globalPos());
}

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
  m_actions->closeSurface();
  m_learning->closeWindow();
  event->accept();
  Q_EMIT closed();
}

}  // namespace quillmere
