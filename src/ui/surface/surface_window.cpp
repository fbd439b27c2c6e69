#include "ui/surface/surface_window.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

#include "ui/desktop/atomic_file.h"
#include "ui/desktop/replace_question.h"
#include "ui/widgets/notice.h"
#include "ui/surface/surface_legend.h"
#include "ui/surface/surface_map_view.h"

namespace quillmere {
namespace {

// Never more looks at the source per second than this, whatever the screen: enough to follow
// training, and a bound on what the view costs the training runs.
constexpr double kMostFramesPerSecond = 60;

int frameIntervalFor(const QScreen* screen) {
  double rate = screen ? screen->refreshRate() : 0;
  if (!(rate > 0) || !std::isfinite(rate)) rate = kMostFramesPerSecond;  // unknown
  return static_cast<int>(std::ceil(1000 / std::min(rate, kMostFramesPerSecond)));
}

const QString kNoPoint = QStringLiteral(
    "Rest the mouse on a map, or give a map the focus (Tab) and move with the arrow keys, to "
    "read the sums there.");

}  // namespace

SurfaceWindow::SurfaceWindow(SurfaceSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), m_source(std::move(source)) {
  setObjectName(QStringLiteral("surfaceWindow"));
  setWindowTitle(QStringLiteral("Quillmere: what the network computes"));
  setAccessibleName(windowTitle());
  setAccessibleDescription(QStringLiteral(
      "Three maps of the input plane: the network's output and each hidden node's output at "
      "every point. Esc closes, Ctrl+S saves the maps, Ctrl+C copies them."));

  m_maps = new QWidget(this);
  m_maps->setObjectName(QStringLiteral("surfaceMaps"));
  for (const NodeInfo& node : kNodes) {
    auto* view = new SurfaceMapView(node.id, node.id == NodeId::Output, m_maps);
    view->setReadOut(
        [this](PlanePoint p) { return SurfaceReadOut(m_snapshot.parameters, p.x1, p.x2); });
    connect(view, &SurfaceMapView::pointChanged, this, &SurfaceWindow::updateReadOut);
    connect(view, &SurfaceMapView::sideChanged, this, [this] {
      if (isVisible()) poll();
    });
    m_views[static_cast<std::size_t>(node.id)] = view;
  }
  m_legend = new SurfaceLegend(m_maps);
  auto* hidden = new QVBoxLayout;
  hidden->addWidget(map(NodeId::Hidden1));
  hidden->addWidget(map(NodeId::Hidden2));
  auto* row = new QHBoxLayout;
  row->addWidget(map(NodeId::Output), 2);
  row->addLayout(hidden, 1);
  auto* mapsLayout = new QVBoxLayout(m_maps);
  mapsLayout->setContentsMargins(4, 4, 4, 4);
  mapsLayout->addLayout(row, 1);
  mapsLayout->addWidget(m_legend);

  m_readOut = new QLabel(kNoPoint, this);
  m_readOut->setObjectName(QStringLiteral("surfaceReadOut"));
  m_readOut->setAccessibleName(QStringLiteral("Read-out"));
  m_readOut->setTextFormat(Qt::PlainText);
  m_readOut->setWordWrap(true);
  m_readOut->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_readOut->setMinimumHeight(fontMetrics().lineSpacing() * 4 + 4);
  m_readOut->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_maps, 1);
  layout->addWidget(m_readOut);
  setTabOrder(map(NodeId::Output), map(NodeId::Hidden1));
  setTabOrder(map(NodeId::Hidden1), map(NodeId::Hidden2));
  map(NodeId::Output)->setFocus();  // the keyboard starts on the large map

  m_notice = new Notice(this);
  m_timer.setTimerType(Qt::PreciseTimer);
  m_timer.setInterval(frameIntervalFor(nullptr));
  connect(&m_timer, &QTimer::timeout, this, &SurfaceWindow::poll);
  connect(&m_renderer, &SurfaceRenderer::rendered, this,
          [this](const SurfaceImages& images) { showMaps(images); });
  connect(&m_saver, &ImageSaver::saved, this, &SurfaceWindow::tellSaved);
  createActions();
  resize(sizeHint().expandedTo(QSize(440, 0)));
}

SurfaceWindow::~SurfaceWindow() {
  // The maps lose the focus as the widget below this one deletes them: nothing of this window
  // may hear of it by then.
  for (SurfaceMapView* view : m_views) view->disconnect(this);
}

void SurfaceWindow::createActions() {
  struct Binding {
    const char* text;
    QKeySequence keys;
    void (SurfaceWindow::*slot)();
  };
  const std::array<Binding, 4> bindings{{
      {"Close", QKeySequence(Qt::Key_Escape), &SurfaceWindow::hide},
      {"Close", QKeySequence(Qt::CTRL | Qt::Key_D), &SurfaceWindow::hide},
      {"Save the maps as an image", QKeySequence::Save, &SurfaceWindow::saveWithDialog},
      {"Copy the maps as an image", QKeySequence::Copy, &SurfaceWindow::copyImage},
  }};
  for (const Binding& binding : bindings) {
    auto* action = new QAction(QString::fromLatin1(binding.text), this);
    action->setShortcut(binding.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    connect(action, &QAction::triggered, this, binding.slot);
    addAction(action);
  }
}

SurfaceMapView* SurfaceWindow::map(NodeId node) const {
  return m_views[static_cast<std::size_t>(node)];
}

SurfaceJob SurfaceWindow::currentJob() const {
  SurfaceJob job;
  job.snapshot = m_snapshot;
  job.ratio = devicePixelRatioF();
  for (const SurfaceMapView* view : m_views) {
    job.sides[static_cast<std::size_t>(view->node())] = view->deviceSide();
  }
  return job;
}

bool SurfaceWindow::poll() {
  SurfaceSnapshot now = m_source();
  if (!m_read || !now.sameAs(m_snapshot)) {
    m_snapshot = std::move(now);
    m_rows = ReadSurfaceRows(m_snapshot.cells);
    m_read = true;
    updateTexts();
  }
  SurfaceJob job = currentJob();
  if (m_requested && job.sameAs(*m_requested)) return false;
  m_requested = job;
  m_renderer.request(std::move(job));
  return true;
}

bool SurfaceWindow::upToDate() const {
  return m_requested && m_shown && m_shown->sameAs(*m_requested);
}

void SurfaceWindow::showMaps(const SurfaceImages& images) {
  // Maps older than what is on show already are dropped.
  if (m_shown && upToDate() && !images.job.sameAs(*m_shown)) return;
  std::array<QImage, 3> shown;
  for (SurfaceMapView* view : m_views) {
    const auto at = static_cast<std::size_t>(view->node());
    shown[at] = view->setImage(images.maps[at]);
  }
  // The maps they showed until now are drawn into again.
  m_renderer.recycle(std::move(shown));
  m_shown = images.job;
  ++m_framesShown;
}

void SurfaceWindow::updateTexts() {
  for (SurfaceMapView* view : m_views) {
    const QString description = SurfaceMapDescription(view->node(), m_snapshot.parameters, m_rows);
    if (view->accessibleDescription() != description) view->setAccessibleDescription(description);
  }
  updateReadOut();
}

void SurfaceWindow::updateReadOut() {
  std::optional<PlanePoint> point;
  for (const SurfaceMapView* view : m_views) {
    if (view->underMouse() || view->hasFocus()) point = view->readOutPoint();
    if (point) break;
  }
  const QString text =
      point ? SurfaceReadOut(m_snapshot.parameters, point->x1, point->x2) : kNoPoint;
  if (m_readOut->text() != text) {
    m_readOut->setText(text);
    m_readOut->setAccessibleDescription(text);
  }
}

void SurfaceWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_timer.setInterval(frameIntervalFor(screen()));
  m_timer.start();
  // The maps come from the renderer's thread; until the first arrive, the views say that they
  // are being computed, and afterwards they show the last maps until newer ones come.
  poll();
  Q_EMIT shownChanged(true);
}

void SurfaceWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_timer.stop();
  Q_EMIT shownChanged(false);
}

QImage SurfaceWindow::composedImage() const {
  const double ratio = devicePixelRatioF();
  QImage image(m_maps->size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const SurfaceMapView* view : m_views) {
    painter.save();
    painter.translate(view->geometry().topLeft());
    view->paintMap(painter, false);
    painter.restore();
  }
  painter.translate(m_legend->geometry().topLeft());
  painter.setFont(m_legend->font());
  painter.setPen(palette().color(QPalette::WindowText));
  PaintSurfaceLegend(painter, m_legend->rect());
  return image;
}

std::optional<QString> SurfaceWindow::saveImage(const QString& path) const {
  const FileWrite write = SaveImageAsPng(composedImage(), path);
  if (!write.written()) return write.problem;
  return std::nullopt;
}

void SurfaceWindow::saveWithDialog() {
  if (m_saveDialog && m_saveDialog->isVisible()) {
    m_saveDialog->raise();
    m_saveDialog->activateWindow();
    return;
  }
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  // Shown without waiting for it and without holding up any window, so that training goes on
  // and the main window can be closed while the user chooses.
  auto* dialog = new QFileDialog(this, QStringLiteral("Save the maps as an image"), folder,
                                 QStringLiteral("PNG images (*.png)"));
  dialog->setObjectName(QStringLiteral("surfaceSaveDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDefaultSuffix(QStringLiteral("png"));
  // The dialog would ask in a box that holds up the whole program; saveChosen asks instead.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->selectFile(QStringLiteral("quillmere-maps.png"));
  connect(dialog, &QFileDialog::fileSelected, this, &SurfaceWindow::saveChosen);
  m_saveDialog = dialog;
  dialog->show();
}

void SurfaceWindow::saveChosen(const QString& path) {
  if (!WouldReplace(path)) {
    startSave(path);
    return;
  }
  AskToReplace(this, QStringLiteral("Save the maps as an image"),
               QStringLiteral("replaceMapsQuestion"), path, [this, path] { startSave(path); });
}

void SurfaceWindow::startSave(const QString& path) {
  const QPoint corner(8, 8);
  // The maps as they are now, encoded and written on the saver's thread.
  if (!m_saver.save(composedImage(), path)) {
    m_notice->showAt(
        QStringLiteral("The maps were not saved to %1: the last save is still being written; "
                       "save again when it is done")
            .arg(path),
        corner, 15000);
    return;
  }
  m_notice->showAt(QStringLiteral("Saving the maps to %1").arg(path), corner);
}

void SurfaceWindow::tellSaved(const QString& path, const FileWrite& write) {
  const QPoint corner(8, 8);
  if (!write.written()) {
    m_notice->showAt(QStringLiteral("The maps were not saved to %1: %2").arg(path, write.problem),
                     corner);
  } else if (!write.ownerNote.isEmpty()) {
    m_notice->showAt(QStringLiteral("Saved the maps to %1, but %2").arg(path, write.ownerNote),
                     corner);
  } else {
    m_notice->showAt(QStringLiteral("Saved the maps to %1").arg(path), corner, 4000);
  }
}

void SurfaceWindow::copyImage() {
  QGuiApplication::clipboard()->setImage(composedImage());
  m_notice->showAt(QStringLiteral("Copied the maps as an image"), QPoint(8, 8), 2000);
}

}  // namespace quillmere
