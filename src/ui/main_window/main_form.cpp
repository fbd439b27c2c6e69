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
#include <algorithm>
#include <cmath>
#include <utility>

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
#include "ui/history/undo_history.h"
#include "ui/learning/learning_follower.h"
#include "ui/main_window/background_image.h"
#include "ui/main_window/breakdown_watch.h"
#include "ui/main_window/layout_table.h"
#include "ui/main_window/paced_views.h"
#include "ui/main_window/read_out_filter.h"
#include "ui/main_window/sheet_mirror.h"
#include "ui/main_window/window_actions.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/ranking_list.h"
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
  m_undo = std::make_unique<UndoHistory>(m_session, m_sheet, *this, [this] { stopRuns(); });
  m_breakdown = std::make_unique<BreakdownWatch>(*this, *m_controls.totalError,
                                                 *m_controls.rowErrors[0], m_sheet, m_session.net);
  // Repaints at most once per frame of the screen, the last one always.
  m_pacer = new FramePacer(*this);
  m_views = new PacedViews(
      *this, [this](unsigned parts) { showViews(parts); },
      [this] { return m_pacer->intervalMs(); });
  m_mirror = new SheetMirror(*this, m_controls, m_sheet, *m_breakdown, *m_undo, *m_views);
  m_learning = std::make_unique<LearningFollower>(m_session, m_sheet, *this, m_tmrContinuous, *this,
                                                  *m_undo, m_changes);
  new ReadOutFilter(this, m_controls, m_session.net, m_sheet);
  m_actions = std::make_unique<WindowActions>(*this, m_controls, m_session, m_sheet, *this,
                                              *m_learning, *m_undo, m_changes);
  m_sheet.SetListener([this](const SheetChange& change) {
    m_mirror->show(change);
    m_changes.tellSheet(change);
  });
  connectEvents();
  startUp();
}

MainForm::~MainForm() = default;

SurfaceWindow* MainForm::surfaceWindow() const {
  return m_actions->surfaceWindow();
}

void MainForm::connectEvents() {
  const FormControls& c = m_controls;
  // Each click's change is one step to undo, named as its button is.
  const auto command = [this](QPushButton* button, auto work) {
    connect(button, &QPushButton::clicked, this,
            [this, work, name = button->text()] { m_undo->record(name, work); });
  };
  command(c.trainButton, [this] { TrainCommand(m_session, m_sheet, *this); });
  connect(c.testButton, &QPushButton::clicked, this, [this] { TestCommand(m_session, m_sheet); });
  command(c.batchButton, [this] {
    if (const std::optional<int> runs = BatchClick(m_session, m_sheet, *this)) {
      m_breakdown->batchStopped(*runs);
    }
  });
  connect(c.continuousButton, &QPushButton::clicked, this, [this] { ContinuousClick(*this); });
  connect(&m_tmrContinuous, &PeriodicTimer::timeout, this, [this] {
    if (m_closing) return;
    m_undo->record(QStringLiteral("continuous training"), [this] {
      if (ContinuousTick(m_session, m_sheet, *this)) m_breakdown->continuousStopped();
    });
    // A tick's end is where the views may show it; a tick refused inside another is none.
    if (!m_session.tickUnderWay) {
      m_views->hold(viewsHeld());  // the pace may have changed
      m_views->tickEnded();
    }
  });
  command(c.resetButton, [this] {
    m_breakdown->resetting();
    ResetWeightsCommand(m_session, *this);
    m_learning->restarted();
  });
  command(c.halveButton, [this] {
    HalveNetCommand(m_session);  // which shows nothing here, but the views follow it
    m_changes.tellNetwork();
  });
  for (const PresetInfo& info : kPresets) {
    connect(c.presetButton(info.id), &QPushButton::clicked, this, [this, preset = info.id] {
      m_undo->record(QStringLiteral("the %1 table").arg(ToQString(PresetName(preset))),
                     [this, preset] { ApplyPreset(m_sheet, preset); });
    });
  }
  for (const ParameterInfo& p : kParameters) {
    WeightScrollBar* bar = c.weight(p.id).bar;
    const QString name = QString::fromLatin1(p.name.data(), qsizetype(p.name.size()));
    connect(bar, &QScrollBar::sliderMoved, this,
            [this, id = p.id](int position) { weightDragged(id, position); });
    // A drag is one change from press to release; each key or click that sets the bar is one,
    // and those on the same bar in a row are one step.
    connect(bar, &QScrollBar::sliderPressed, this,
            [this, name] { m_undo->hold(QStringLiteral("the drag of ") + name); });
    connect(bar, &QScrollBar::sliderReleased, m_undo.get(), &UndoHistory::release);
    connect(bar, &WeightScrollBar::thumbSet, this, [this, id = p.id, name](int position) {
      m_undo->open(QStringLiteral("setting ") + name);
      weightDragged(id, position);
      m_undo->close(UndoHistory::Merge::Weight, int(Index(id)));
    });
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
  ApplyPreset(m_sheet, Preset::Xor);
  m_controls.resetButton->click();
  m_undo->forget();
  m_controls.trainButton->setFocus();
}

void MainForm::stopRuns() {
  if (ContinuousTimerEnabled()) ContinuousClick(*this);
  m_session.batchStopAsked = true;
  m_learning->stop();
}

void MainForm::weightDragged(Parameter p, int position) {
  if (m_showingWeights) return;
  ValueOf(m_session.net, p) = WeightFromPosition(position);
  ShowWeights();
}

// --- Panel ---------------------------------------------------------------------------------

void MainForm::ShowWeights() {
  for (std::size_t i = 0; i < kParameters.size(); ++i) {
    const double value = ValueOf(m_session.net, kParameters[i].id);
    m_weightsShown[i] = value;
    // A position outside the bar's range is skipped and that thumb stays where it was.
    if (const auto position = WeightPosition(value)) m_positionsDue[i] = *position;
  }
  m_views->changed(PacedViews::Weights);
  m_breakdown->refresh();
  // Every change of the weights and biases is shown here, but Halve Net's.
  m_changes.tellNetwork();
}

void MainForm::showViews(unsigned parts) {
  if ((parts & PacedViews::Weights) != 0) showWeightViews();
  if ((parts & PacedViews::SheetTexts) != 0) m_mirror->showHeld();
  if ((parts & PacedViews::Diagram) != 0) {
    // Drawn as a recording first: a diagram the same as the one on show costs nothing.
    PictureWidget& picture = *m_controls.diagram;
    PictureRecording drawing(picture.InnerWidth(), picture.InnerHeight());
    quillmere::DrawNetwork(drawing, m_session.net);
    picture.ShowDrawing(std::move(drawing));
  }
  if ((parts & PacedViews::Chart) != 0) drawChart();
}

void MainForm::showWeightViews() {
  m_showingWeights = true;
  // The six weights, then the three biases: positions first, then labels.
  for (auto [first, last] : {std::pair{0, 6}, std::pair{6, 9}}) {
    for (int i = first; i < last; ++i) {
      const auto at = std::size_t(i);
      if (const std::optional<int> position = std::exchange(m_positionsDue[at], std::nullopt)) {
        m_controls.weight(kParameters[at].id).bar->setValue(*position);
      }
    }
    for (int i = first; i < last; ++i) {
      const auto at = std::size_t(i);
      m_controls.weight(kParameters[at].id)
          .label->setText(ToQString(FormatFixed(m_weightsShown[at], 3)));
    }
  }
  m_showingWeights = false;
}

void MainForm::DrawNetwork() {
  m_views->changed(PacedViews::Diagram);
}

void MainForm::DrawError() {
  // Each run scrolls the chart by a column and draws the new one: columns beyond its width
  // would scroll out unseen.
  const auto width = std::size_t(std::max(m_controls.chart->InnerWidth(), 1.0f));
  if (m_chartDue.size() >= width) m_chartDue.erase(m_chartDue.begin());
  m_chartDue.push_back(ErrorColumn{ReadShownNumber(m_sheet.TotalError()), m_session.MeanError});
  m_views->changed(PacedViews::Chart);
}

void MainForm::drawChart() {
  DrawErrorColumns(*m_controls.chart, m_chartDue);
  m_chartDue.clear();
}

bool MainForm::Yield() {
  m_mirror->showPendingRanking();
  if (!m_closing) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !m_closing;
}

void MainForm::RunEnded() {
  m_breakdown->runEnded(m_sheet.Marks());
  m_learning->runEnded();
}

void MainForm::Restored() {
  m_learning->restarted();
}

void MainForm::PressPreset(Preset preset) {
  m_controls.presetButton(preset)->click();
}

bool MainForm::viewsHeld() const {
  // At a pace of a tick a frame or slower every tick shows anyway, and what happens between two
  // ticks (a drag) shows at once.
  return m_tmrContinuous.isActive() && m_tmrContinuous.interval() < m_pacer->intervalMs();
}

bool MainForm::ContinuousTimerEnabled() const {
  return m_tmrContinuous.isActive();
}

void MainForm::SetContinuousTimerEnabled(bool enabled) {
  const bool wasRunning = m_tmrContinuous.isActive();
  if (enabled && !m_closing) {
    m_tmrContinuous.start();
  } else {
    m_tmrContinuous.stop();
  }
  const bool running = m_tmrContinuous.isActive();
  // Stopped, the widgets show where it stopped before anything else happens.
  m_views->hold(viewsHeld());
  // A stretch of continuous training from start to stop is one change.
  if (running && !wasRunning) m_undo->open(QStringLiteral("continuous training"));
  if (wasRunning && !running) m_undo->close();
  m_actions->showContinuous(running);
}

void MainForm::SetContinuousCaption(std::string_view caption) {
  m_controls.continuousButton->setText(ToQString(caption));
}

void MainForm::SetBatchEnabled(bool enabled) {
  QPushButton* batch = m_controls.batchButton;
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
  m_views->hold(false);
  m_actions->closeSurface();
  m_actions->closeLab();
  m_learning->closeWindow();
  event->accept();
  Q_EMIT closed();
}

}  // namespace quillmere
