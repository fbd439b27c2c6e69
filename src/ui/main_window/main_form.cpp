#include "ui/main_window/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "commands/commands.h"
#include "drawing/network_diagram.h"
#include "drawing/picture_recording.h"
#include "text/number_text.h"
#include "ui/desktop/enter_presses_button.h"
#include "ui/desktop/frame_accessible.h"
#include "ui/desktop/frame_pacer.h"
#include "ui/desktop/key_map.h"
#include "ui/desktop/program_icon.h"
#include "ui/document/document.h"
#include "ui/history/undo_history.h"
#include "ui/main_window/background_image.h"
#include "ui/main_window/breakdown_watch.h"
#include "ui/main_window/layout_table.h"
#include "ui/main_window/paced_views.h"
#include "ui/main_window/read_out_filter.h"
#include "ui/main_window/sheet_mirror.h"
#include "ui/main_window/window_actions.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/weight_scroll_bar.h"

namespace quillmere {

MainForm::MainForm(Document& document, QWidget* parent) : QWidget(parent), m_document(document) {
  FrameAccessible::install();  // before anything tells assistive technology of this window
  setUpWindow();
  m_controls = BuildForm(*this);
  setFixedSize(kClientWidth, kClientHeight);  // the client area is the background image
  move(0, 0);
  const Session& session = document.session();
  m_breakdown = std::make_unique<BreakdownWatch>(
      *this, *m_controls.totalError, *m_controls.rowErrors[0], document.sheet(), session.net);
  m_views =
      new PacedViews(*this, document.frameClock(), [this](unsigned parts) { showViews(parts); });
  // Repaints at most once per frame, the last one always; at a frame, after the views have
  // been brought up to it.
  m_pacer = new FramePacer(*this, document.frameClock());
  m_mirror = new SheetMirror(*this, m_controls, document, *m_breakdown, *m_views);
  new ReadOutFilter(this, m_controls, session.net, document.sheet());
  m_actions = std::make_unique<WindowActions>(*this, m_controls, document);
  connectCommands();
  connectWeightBars();
  followDocument();
  m_controls.trainButton->setFocus();
}

MainForm::~MainForm() = default;

void MainForm::setUpWindow() {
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
  // Whoever ends the window ends the program, as a click on its close box does.
  m_windowGone.watch(*this, [this] { close(); });
}

void MainForm::setProgramActions(const QList<QAction*>& first, const QList<QAction*>& last) {
  m_actions->setProgramActions(first, last);
  // The training commands' keys press their buttons, wherever they are pressed.
  const FormControls& c = m_controls;
  const std::array<std::pair<KeyCommand, QPushButton*>, 4> pressed{{
      {KeyCommand::Train, c.trainButton},
      {KeyCommand::Batch, c.batchButton},
      {KeyCommand::Continuous, c.continuousButton},
      {KeyCommand::ResetWeights, c.resetButton},
  }};
  for (QAction* action : first) {
    for (const auto& [command, button] : pressed) {
      if (action->data() == QVariant(static_cast<int>(command))) {
        connect(action, &QAction::triggered, button, &QPushButton::click);
      }
    }
  }
}

void MainForm::connectCommands() {
  const FormControls& c = m_controls;
  Document& d = m_document;
  const auto command = [this](QPushButton* button, void (Document::*work)()) {
    connect(button, &QPushButton::clicked, &m_document, work);
  };
  command(c.trainButton, &Document::train);
  command(c.testButton, &Document::test);
  command(c.batchButton, &Document::trainBatch);
  command(c.continuousButton, &Document::toggleContinuous);
  command(c.resetButton, &Document::resetWeights);
  command(c.halveButton, &Document::halveNet);
  for (const PresetInfo& info : kPresets) {
    connect(c.presetButton(info.id), &QPushButton::clicked, &d,
            [&d, preset = info.id] { d.applyPreset(preset); });
  }
  c.trainButton->setToolTip(KeyTip(KeyCommand::Train));
  c.batchButton->setToolTip(KeyTip(KeyCommand::Batch));
  c.continuousButton->setToolTip(KeyTip(KeyCommand::Continuous));
  c.resetButton->setToolTip(KeyTip(KeyCommand::ResetWeights));
  // Return and Enter press the focused button, as Space does.
  auto* enter = new EnterPressesButton(this);
  for (QPushButton* button : findChildren<QPushButton*>()) button->installEventFilter(enter);
}

void MainForm::connectWeightBars() {
  UndoHistory& undo = m_document.undo();
  for (const ParameterInfo& p : kParameters) {
    WeightScrollBar* bar = m_controls.weight(p.id).bar;
    const QString name = QString::fromLatin1(p.name.data(), qsizetype(p.name.size()));
    connect(bar, &QScrollBar::sliderMoved, this,
            [this, id = p.id](int position) { weightDragged(id, position); });
    // A drag is one change from press to release; each key or click that sets the bar is one,
    // and those on the same bar in a row are one step.
    connect(bar, &QScrollBar::sliderPressed, this,
            [&undo, name] { undo.hold(QStringLiteral("the drag of ") + name); });
    connect(bar, &QScrollBar::sliderReleased, &undo, &UndoHistory::release);
    connect(bar, &WeightScrollBar::thumbSet, this, [this, &undo, id = p.id, name](int position) {
      undo.open(QStringLiteral("setting ") + name);
      weightDragged(id, position);
      undo.close(UndoHistory::Merge::Weight, int(Index(id)));
    });
  }
}

void MainForm::followDocument() {
  Document& d = m_document;
  connect(&d, &Document::weightsShown, this, &MainForm::weightsShown);
  connect(&d, &Document::diagramDue, this, [this] { m_views->changed(PacedViews::Diagram); });
  connect(&d, &Document::chartDue, this, &MainForm::chartDue);
  connect(&d, &Document::sheetChanged, m_mirror, &SheetMirror::show);
  connect(&d, &Document::yielding, m_mirror, &SheetMirror::showPendingRanking);
  connect(&d, &Document::runEnded, this,
          [this] { m_breakdown->runEnded(m_document.sheet().Marks()); });
  connect(&d, &Document::restarted, this, [this](Restart why) {
    // The error shown is that of the weights before, and no longer counts.
    if (why == Restart::ResetWeights) m_breakdown->resetting();
    m_breakdown->refresh();
  });
  connect(&d, &Document::trainingEnded, this, [this](Training kind, const RunsOutcome& outcome) {
    if (outcome.end != RunsEnd::Broken) return;
    if (kind == Training::Continuous) m_breakdown->continuousStopped();
    if (kind == Training::Batch) m_breakdown->batchStopped(outcome.runs);
  });
  connect(&d, &Document::runningChanged, this, &MainForm::runningChanged);
}

void MainForm::weightDragged(Parameter p, int position) {
  if (m_showingWeights) return;
  m_document.setWeight(p, WeightFromPosition(position));
}

void MainForm::weightsShown() {
  const Network& net = m_document.session().net;
  for (std::size_t i = 0; i < kParameters.size(); ++i) {
    const double value = ValueOf(net, kParameters[i].id);
    m_weightsShown[i] = value;
    // A position outside the bar's range is skipped and that thumb stays where it was.
    if (const auto position = WeightPosition(value)) m_positionsDue[i] = *position;
  }
  m_views->changed(PacedViews::Weights);
  m_breakdown->refresh();
}

void MainForm::showViews(unsigned parts) {
  if ((parts & PacedViews::Weights) != 0) showWeightViews();
  if ((parts & PacedViews::SheetTexts) != 0) m_mirror->showHeld();
  if ((parts & PacedViews::Diagram) != 0) showDiagram();
  if ((parts & PacedViews::Chart) != 0) {
    DrawErrorColumns(*m_controls.chart, m_chartDue);
    m_chartDue.clear();
  }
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

void MainForm::showDiagram() {
  // Drawn as a recording first: a diagram the same as the one on show costs nothing.
  PictureWidget& picture = *m_controls.diagram;
  PictureRecording drawing(picture.InnerWidth(), picture.InnerHeight());
  quillmere::DrawNetwork(drawing, m_document.session().net);
  picture.ShowDrawing(std::move(drawing));
}

void MainForm::chartDue(const ErrorColumn& column) {
  // Each run scrolls the chart by a column and draws the new one: columns beyond its width
  // would scroll out unseen.
  const auto width = std::size_t(std::max(m_controls.chart->InnerWidth(), 1.0f));
  if (m_chartDue.size() >= width) m_chartDue.erase(m_chartDue.begin());
  m_chartDue.push_back(column);
  m_views->changed(PacedViews::Chart);
}

bool MainForm::viewsHeld() const {
  // At a pace of a tick a frame or slower every tick shows anyway, and what happens between two
  // ticks (a drag) shows at once.
  return m_document.continuousRunning() &&
         m_document.continuousInterval() < m_document.frameClock().intervalMs();
}

void MainForm::runningChanged() {
  m_controls.continuousButton->setText(m_document.continuousCaption());
  // Stopped, the widgets show where it stopped before anything else happens.
  m_views->hold(viewsHeld());
  setBatchEnabled(!m_document.series());
}

void MainForm::setBatchEnabled(bool enabled) {
  QPushButton* batch = m_controls.batchButton;
  if (batch->isEnabled() == enabled) return;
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

void MainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_document.frameClock().setScreen(screen());  // the views follow this window's screen
}

void MainForm::closeEvent(QCloseEvent* event) {
  // Whatever is under way stops where it is: every run checks the document after its yield.
  m_document.close();
  m_views->hold(false);
  event->accept();
  Q_EMIT closed();
}

}  // namespace quillmere
