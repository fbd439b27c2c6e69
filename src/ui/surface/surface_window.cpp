#include "ui/surface/surface_window.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/desktop/key_map.h"
#include "ui/document/document.h"
#include "ui/surface/hidden_space_view.h"
#include "ui/surface/surface_legend.h"
#include "ui/surface/surface_map_view.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/scrolled_parts.h"

namespace quillmere {
namespace {

const QString kNoPoint = QStringLiteral(
    "Rest the mouse on a map, or give a map the focus (Tab) and move with the arrow keys, to "
    "read the sums there.");

const QString kKey = QStringLiteral(
    "Points: the four training rows. On the output's map and in the hidden plane a point is "
    "filled by its row's target; on a hidden node's map by what that node puts out there. "
    "Hollow: a cell of the row is not a number. Arrow at an edge: the row lies beyond the map, "
    "that way. Black line: where the node puts out 0.5, in the hidden plane the output's; "
    "dashed: the unit square. The hidden plane places each row at its two hidden outputs and "
    "tints the output's true side red, its false side blue.");

const QString kKeys = QStringLiteral(
    "Keys: Esc closes, Ctrl+S saves the maps as an image, Ctrl+C copies them; right click for a "
    "menu.");

// The texts grow with the window up to this factor of their first size.
constexpr double kLargestFontScale = 2;

// A wrapped text whose width the layout gives and whose height the window sets to what its lines
// need (see fitWrappedTexts). Its size hints are what the layout makes of them anyway, a height
// fixed and a width ignored, without laying the text out: the read-out's text changes at every
// frame while the mouse is on a map, and each change lays the window out again.
class WrappedText : public QLabel {
 public:
  using QLabel::QLabel;

  QSize sizeHint() const override { return {0, minimumHeight()}; }
  QSize minimumSizeHint() const override { return {0, minimumHeight()}; }
  // Its height is fixed: the layout need not ask it for a height for its width.
  bool hasHeightForWidth() const override { return false; }
};

QLabel* wrappedText(const QString& text, const char* name, const char* accessibleName,
                    QWidget* parent) {
  auto* label = new WrappedText(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(QString::fromLatin1(accessibleName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setLayoutDirection(Qt::LeftToRight);  // English sentences and sums in every locale
  // As wide as the window gives, as high as its lines then need (see fitWrappedTexts).
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return label;
}

}  // namespace

SurfaceWindow::SurfaceWindow(Document& document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document) {
  setObjectName(QStringLiteral("surfaceWindow"));
  setWindowTitle(QStringLiteral("Quillmere: what the network computes"));
  setAccessibleName(windowTitle());
  setAccessibleDescription(QStringLiteral(
      "Three maps of the input plane: the network's output and each hidden node's output at "
      "every point; and the training rows in the hidden plane, with the output's line. Esc "
      "closes, Ctrl+S saves the maps, Ctrl+C copies them."));
  createParts();
  layOut();
  m_notice = new Notice(this);
  connect(&document, &Document::networkChanged, this, &SurfaceWindow::stateChanged);
  connect(&document, &Document::sheetChanged, this, [this](const SheetChange& change) {
    // Of the sheet, the maps show the training cells alone.
    if (change.parts.has(SheetPart::Cells)) stateChanged();
  });
  connect(&document.frameClock(), &FrameClock::frame, this, &SurfaceWindow::frame);
  connect(&m_renderer, &SurfaceRenderer::rendered, this,
          [this](const SurfaceImages& images) { showMaps(images); });
  m_save = new SaveFlow(*this, {QStringLiteral("Save the maps as an image"),
                                QStringLiteral("surfaceSaveDialog"),
                                QStringLiteral("replaceMapsQuestion"),
                                QStringLiteral("PNG images (*.png)"),
                                QStringLiteral("quillmere-maps.png"),
                                QStringLiteral("png"),
                                {QStringLiteral("Saved the maps to %1"),
                                 QStringLiteral("The maps were not saved to %1: %2"),
                                 QStringLiteral("Saved the maps to %1, but %2")}});
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
  m_save->setFolder(folder);
  connect(m_save, &SaveFlow::started, this, [this](const QString& path) {
    tell(QStringLiteral("Saving the maps to %1").arg(path), 0);  // until it says how it went
  });
  connect(m_save, &SaveFlow::finished, this, &SurfaceWindow::tellSaved);
  createActions();
  fitFirstSize();
}

void SurfaceWindow::createParts() {
  // Everything the window shows, in a scroll area that shows no bar while the window is at least
  // as large as the parts' least size: on a screen smaller than that the window stays within it.
  m_parts = new QWidget(this);
  m_parts->setObjectName(QStringLiteral("surfaceParts"));
  m_maps = new QWidget(m_parts);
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
  m_space = new HiddenSpaceView(m_maps);
  m_legend = new SurfaceLegend(m_maps);
  m_key = wrappedText(kKey, "surfaceKey", "Key to the maps", m_maps);
  m_readOut = wrappedText(kNoPoint, "surfaceReadOut", "Read-out", m_parts);
  m_keys = wrappedText(kKeys, "surfaceKeys", "Keys", m_parts);
}

void SurfaceWindow::layOut() {
  // In the reading order of the window's direction: the input plane, the hidden nodes, the
  // hidden plane; the scale and its key under them.
  auto* grid = new QGridLayout(m_maps);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(map(NodeId::Output), 0, 0, 2, 1);
  grid->addWidget(map(NodeId::Hidden1), 0, 1);
  grid->addWidget(map(NodeId::Hidden2), 1, 1);
  grid->addWidget(m_space, 0, 2, 2, 1);
  grid->addWidget(m_legend, 2, 0, 1, 3);
  grid->addWidget(m_key, 3, 0, 1, 3);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 2);
  grid->setRowStretch(0, 1);
  grid->setRowStretch(1, 1);

  auto* layout = new QVBoxLayout(m_parts);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_maps, 1);
  layout->addWidget(m_readOut);
  layout->addWidget(m_keys);
  m_scroll = PutPartsInScrollArea(*this, *m_parts);
  m_scroll->setObjectName(QStringLiteral("surfaceScroll"));
  setTabOrder(map(NodeId::Output), map(NodeId::Hidden1));
  setTabOrder(map(NodeId::Hidden1), map(NodeId::Hidden2));
  setTabOrder(map(NodeId::Hidden2), m_space);
  map(NodeId::Output)->setFocus();  // the keyboard starts on the large map
}

void SurfaceWindow::fitFirstSize() {
  m_baseFont = font();
  const int width = m_maps->sizeHint().width() - 8;
  for (QLabel* label : {m_key, m_readOut, m_keys}) {
    label->setFixedHeight(wrappedHeight(label, width));
    label->installEventFilter(this);
  }
  // The parts are not shown yet, so their layouts have not heard of the texts' new heights.
  m_maps->layout()->invalidate();
  m_maps->updateGeometry();
  m_parts->layout()->invalidate();
  m_baseSize = sizeHint();
  resize(m_baseSize);
}

QSize SurfaceWindow::sizeHint() const { return m_parts->sizeHint(); }

QSize SurfaceWindow::minimumSizeHint() const { return ScrolledLeastSize(*m_parts); }

SurfaceWindow::~SurfaceWindow() {
  // The maps lose the focus as the widget below this one deletes them: nothing of this window
  // may hear of it by then.
  for (SurfaceMapView* view : m_views) view->disconnect(this);
}

void SurfaceWindow::createActions() {
  AddKeyActions(*this, {{KeyCommand::SaveMaps, &SurfaceWindow::saveWithDialog},
                        {KeyCommand::CopyMaps, &SurfaceWindow::copyImage},
                        {KeyCommand::CloseSurface, &SurfaceWindow::hide}});
}

void SurfaceWindow::contextMenuEvent(QContextMenuEvent* event) {
  ShowActionsMenu(*this, event->globalPos());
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

void SurfaceWindow::stateChanged() {
  // Hidden, it reads the state afresh when it is shown again.
  if (!isVisible() || m_lookDue) return;
  m_lookDue = true;
  m_document.frameClock().request();
}

void SurfaceWindow::frame() {
  if (!m_lookDue || !isVisible()) return;
  // While the state changes at every frame (continuous training, a batch), the maps follow
  // every second frame: thirty maps a second read as smoothly, and each costs the renderer's
  // thread as many pixels as the screen has device pixels there. A change after a quiet frame
  // is looked at at once.
  FrameClock& clock = m_document.frameClock();
  if (m_lookedAtFrame == clock.frames() - 1) {
    clock.request();
    return;
  }
  m_lookDue = false;
  m_lookedAtFrame = clock.frames();
  poll();
}

int SurfaceWindow::frameInterval() const {
  return static_cast<int>(std::ceil(m_document.frameClock().intervalMs()));
}

SurfaceSnapshot SurfaceWindow::readState() const {
  SurfaceSnapshot state;
  state.parameters = CopyParameters(m_document.session().net);
  state.cells = m_document.sheet().Cells();
  return state;
}

bool SurfaceWindow::poll() {
  ++m_looks;
  SurfaceSnapshot now = readState();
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
  m_space->setState(m_snapshot.parameters, m_rows);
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
    fitWrappedText(m_readOut);  // the other texts keep their heights
  }
}

void SurfaceWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scaleFont();
}

bool SurfaceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange) fitWrappedTexts();
  return QWidget::eventFilter(watched, event);
}

void SurfaceWindow::scaleFont() {
  if (m_baseSize.isEmpty()) return;
  const double grown =
      std::min(double(width()) / m_baseSize.width(), double(height()) / m_baseSize.height());
  // In eighths, so that a resize by a few pixels lays out nothing anew.
  const double scale = std::floor(std::clamp(grown, 1.0, kLargestFontScale) * 8) / 8;
  if (scale == m_fontScale) return;
  m_fontScale = scale;
  QFont scaled = m_baseFont;
  if (m_baseFont.pointSizeF() > 0) {
    scaled.setPointSizeF(m_baseFont.pointSizeF() * scale);
  } else {
    scaled.setPixelSize(static_cast<int>(std::lround(m_baseFont.pixelSize() * scale)));
  }
  setFont(scaled);
}

void SurfaceWindow::fitWrappedTexts() {
  for (QLabel* label : {m_key, m_readOut, m_keys}) fitWrappedText(label);
}

void SurfaceWindow::fitWrappedText(QLabel* label) {
  label->setFixedHeight(wrappedHeight(label, label->width()));
}

int SurfaceWindow::wrappedHeight(QLabel* label, int width) const {
  // A label's height for a width is never below its least height: free it to measure.
  const int fixed = label->minimumHeight();
  label->setMinimumHeight(0);
  int lines = label->heightForWidth(std::max(1, width));
  label->setMinimumHeight(fixed);
  // The read-out keeps room for its four sums, so that the maps keep their size as the mouse
  // comes and goes.
  if (label == m_readOut) lines = std::max(lines, 4 * label->fontMetrics().lineSpacing());
  return lines > 0 ? lines : fixed;
}

void SurfaceWindow::tell(const QString& text, int timeout) {
  // Over the read-out, where it covers no map: on a window smaller than its parts, once the
  // read-out has been scrolled into sight.
  m_scroll->ensureWidgetVisible(m_readOut, 0, 0);
  m_notice->showAt(text, m_readOut->mapTo(this, QPoint(0, 0)), timeout);
}

void SurfaceWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The wrapped texts have just taken their heights for the window's width: the maps take their
  // sizes from what is left now, so that the first maps are drawn once, at the size they keep.
  fitWrappedTexts();
  layout()->activate();
  m_parts->layout()->activate();
  // The maps come from the renderer's thread; until the first arrive, the views say that they
  // are being computed, and afterwards they show the last maps until newer ones come.
  poll();
  Q_EMIT shownChanged(true);
}

void SurfaceWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_lookDue = false;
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
  painter.save();
  painter.translate(m_space->geometry().topLeft());
  m_space->paintMap(painter);
  painter.restore();
  painter.save();
  painter.translate(m_legend->geometry().topLeft());
  m_legend->paintLegend(painter);
  painter.restore();
  m_key->render(&painter, m_key->geometry().topLeft(), QRegion(), QWidget::DrawChildren);
  return image;
}

std::optional<QString> SurfaceWindow::saveImage(const QString& path) const {
  const FileWrite write = SaveImageAsPng(composedImage(), path);
  if (!write.written()) return write.problem;
  return std::nullopt;
}

void SurfaceWindow::saveWithDialog() {
  // The maps as they are when the save goes ahead, encoded and written on the saver's thread.
  m_save->askImage([this] { return composedImage(); });
}

bool SurfaceWindow::saving() const {
  return m_save->busy();
}

void SurfaceWindow::tellSaved(const QString& path, const FileWrite& write) {
  bool problem = false;
  const QString text = m_save->said(path, write, &problem);
  tell(text, problem ? Notice::kProblemShownFor : Notice::kNewsShownFor);
}

void SurfaceWindow::copyImage() {
  QGuiApplication::clipboard()->setImage(composedImage());
  tell(QStringLiteral("Copied the maps as an image"), 2000);
}

}  // namespace quillmere
