#include "picture_widget.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ui/desktop/system_colors.h"
#include "ui/widgets/pixel_drawing.h"

namespace quillmere {

namespace {

// A drawing at most this long since the last Clear is kept to be drawn again at a device scale.
constexpr std::size_t kMaxStrokes = 4096;

}  // namespace

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  watchWindow();
}

void PictureWidget::watchWindow() {
  QWidget* top = window();
  if (top == m_watched) return;
  if (m_watched != nullptr && m_watched != this) m_watched->removeEventFilter(this);
  m_watched = top;
  // A window of its own sends its repaint requests to this widget's event().
  if (top != this) top->installEventFilter(this);
}

bool PictureWidget::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) watchWindow();
  if (event->type() == QEvent::UpdateRequest && isWindow()) updateChangedPixels();
  return QWidget::event(event);
}

bool PictureWidget::eventFilter(QObject* watched, QEvent* event) {
  // Seen after the filters installed later (such as one that holds a repaint back), just before
  // the window repaints: a region asked for now is painted in this repaint.
  if (watched == m_watched && event->type() == QEvent::UpdateRequest) updateChangedPixels();
  return false;
}

float PictureWidget::InnerWidth() const {
  return float(canvas().width());
}

float PictureWidget::InnerHeight() const {
  return float(canvas().height());
}

void PictureWidget::Clear() {
  replayShown();
  QImage& pixels = canvas();
  m_background = resolve(Color::System(11));
  pixels.fill(m_background);
  m_strokes.clear();
  m_drawn = true;
  changed();
}

void PictureWidget::SetPenColor(Color color) {
  replayShown();
  m_penColor = color;
}

void PictureWidget::SetDrawWidth(std::int16_t width) {
  replayShown();
  m_drawWidth = std::max<int>(width, 1);
}

void PictureWidget::DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color) {
  replayShown();
  const QRgb rgb = resolve(color.value_or(m_penColor));
  if (m_drawWidth == 1) {
    DrawThinLine(canvas(), x1, y1, x2, y2, rgb);
  } else {
    FillCapsule(canvas(), x1, y1, x2, y2, m_drawWidth / 2.0, rgb);
  }
  addStroke({Stroke::Kind::Line, x1, y1, x2, y2, m_drawWidth, rgb});
}

void PictureWidget::DrawCircle(int cx, int cy, int radius, std::optional<Color> color) {
  replayShown();
  const QRgb rgb = resolve(color.value_or(m_penColor));
  FillRing(canvas(), cx, cy, radius, m_drawWidth, rgb);
  addStroke({Stroke::Kind::Circle, cx, cy, radius, 0, m_drawWidth, rgb});
}

void PictureWidget::DrawPoint(int x, int y, Color color) {
  replayShown();
  const QRgb rgb = resolve(color);
  if (m_drawWidth == 1) {
    PlotPixel(canvas(), x, y, rgb);
  } else {
    FillCapsule(canvas(), x, y, x, y, m_drawWidth / 2.0, rgb);
  }
  addStroke({Stroke::Kind::Point, x, y, x, y, m_drawWidth, rgb});
}

void PictureWidget::ScrollLeft() {
  ScrollLeftBy(1);
}

void PictureWidget::ScrollLeftBy(int columns) {
  replayShown();
  QImage& pixels = canvas();
  const int w = pixels.width();
  if (w < 2 || columns <= 0) return;
  // Each single scroll keeps the last column, so after n of them column x holds what column
  // min(x + n, w - 1) held.
  const int moved = std::min(columns, w - 1);
  for (int y = 0; y < pixels.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    const QRgb last = line[w - 1];
    std::memmove(line, line + moved, std::size_t(w - moved) * sizeof(QRgb));
    std::fill(line + (w - moved), line + (w - 1), last);
  }
  m_drawn = false;  // the pixels moved: only the image holds them now
  m_strokes.clear();
  changed();
}

void PictureWidget::ShowDrawing(PictureRecording drawing) {
  canvas();  // a resize since the last drawing counts as a change
  const Pen before{m_penColor, m_drawWidth};
  if (m_shown && *m_shown == drawing && m_shownVersion == m_version && m_shownStartPen == before &&
      m_shownEndPen == before && m_shownPalette == palette().cacheKey()) {
    return;
  }
  using Kind = AreaCall::Kind;
  const bool clearsFirst = !drawing.calls.empty() && drawing.calls.front().kind == Kind::Clear;
  if (clearsFirst) {
    // Drawn when its pixels are first needed: a drawing that starts with Clear leaves nothing of
    // one shown before it, whose pixels are then never drawn. Its pen is as the drawing leaves it.
    m_replayDue = true;
    for (const AreaCall& call : drawing.calls) {
      if (call.kind == Kind::SetPenColor) m_penColor = call.color.value_or(Color{});
      if (call.kind == Kind::SetDrawWidth) m_drawWidth = std::max<int>(call.width, 1);
    }
    ++m_version;
    updateInside();
  } else {
    replayShown();
    m_replaying = true;
    drawing.Replay(*this);
    m_replaying = false;
    updateInside();
  }
  m_shown = std::move(drawing);
  m_shownStartPen = before;
  m_shownEndPen = Pen{m_penColor, m_drawWidth};
  m_shownVersion = m_version;
  m_shownPalette = palette().cacheKey();
  m_shownPaletteCopy = palette();
}

void PictureWidget::replayShown() const {
  if (!m_replayDue) return;
  // The pixels follow the drawing lazily, as they follow the widget's size.
  auto& self = const_cast<PictureWidget&>(*this);
  self.m_replayDue = false;
  self.m_penColor = m_shownStartPen.color;
  self.m_drawWidth = m_shownStartPen.width;
  // As it would have been drawn when it was shown: at that size, in that palette's colours.
  self.m_replaying = true;
  self.m_keepingSize = true;
  self.m_replayPalette = m_shownPaletteCopy;
  m_shown->Replay(self);
  self.m_replayPalette = std::nullopt;
  self.m_keepingSize = false;
  self.m_replaying = false;
  self.m_shownVersion = m_version;  // these are the shown drawing's own pixels
}

void PictureWidget::changed() {
  ++m_version;
  if (!m_replaying) updateInside();
}

void PictureWidget::addStroke(const Stroke& stroke) {
  if (m_drawn) {
    if (m_strokes.size() < kMaxStrokes) {
      m_strokes.push_back(stroke);
    } else {
      m_drawn = false;
      m_strokes.clear();
    }
  }
  changed();
}

void PictureWidget::updateInside() {
  // At a fractional scale the device pixels at the inside's edge are shared with the frame: both
  // are painted again, so that no device pixel keeps an older picture.
  if (devicePixelRatioF() != 1.0) {
    update();
    return;
  }
  if (m_changeDue) return;
  if (!isVisible()) {
    update();  // nothing is on screen to compare with; a show paints everything anyway
    return;
  }
  // Compared when the window repaints, however many changes come before.
  m_changeDue = true;
  QCoreApplication::postEvent(window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void PictureWidget::updateChangedPixels() {
  if (!m_changeDue) return;
  m_changeDue = false;
  const QImage& pixels = image();
  const QRect inside(QPoint(kBorder, kBorder), pixels.size());
  if (devicePixelRatioF() != 1.0 || m_onScreen.size() != pixels.size()) {
    update(inside);
    return;
  }
  const QRegion changed = DifferingTiles(pixels, m_onScreen, kChangeTile);
  if (!changed.isEmpty()) update(changed.translated(kBorder, kBorder));
}

void PictureWidget::drawSunkenFrame(QPainter& painter) const {
  // Two bevels of one pixel: dark above and to the left, light below and to the right.
  const QPalette& colours = palette();
  const int w = width();
  const int h = height();
  auto bevel = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
    const int span = w - 2 * inset;
    const int tall = h - 2 * inset;
    if (span <= 0 || tall <= 0) return;
    painter.fillRect(inset, inset, span, 1, topLeft);
    painter.fillRect(inset, inset, 1, tall, topLeft);
    painter.fillRect(inset, h - 1 - inset, span, 1, bottomRight);
    painter.fillRect(w - 1 - inset, inset, 1, tall, bottomRight);
  };
  bevel(0, colours.color(QPalette::Mid), colours.color(QPalette::Light));
  bevel(1, colours.color(QPalette::Dark), colours.color(QPalette::Midlight));
}

const QImage& PictureWidget::image() const {
  replayShown();
  return canvas();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect inside(QPoint(kBorder, kBorder), image().size());
  const QTransform device = painter.deviceTransform();
  const qreal ratio = device.m11();
  if (device.type() <= QTransform::TxScale && ratio == device.m22() && ratio > 0 &&
      !qFuzzyCompare(ratio, 1.0)) {
    drawSunkenFrame(painter);
    // The inside in one piece, every device pixel drawn for the screen: placed 1:1 on the
    // device pixels whose centres lie in the inside.
    const QPointF origin = device.map(QPointF(kBorder, kBorder));
    const DeviceKey key = deviceKey(ratio, origin.x(), origin.y());
    if (!(key == m_deviceKey) || m_device.isNull()) {
      m_device = drawAtDeviceScale(key);
      m_deviceKey = key;
    }
    painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio,
                                         (key.pixels.left() - device.dx()) / ratio,
                                         (key.pixels.top() - device.dy()) / ratio));
    painter.drawImage(QPointF(0, 0), m_device);
    return;
  }
  if (!inside.contains(event->rect())) drawSunkenFrame(painter);
  // Scaled for the screen without smoothing, so that every pixel stays a crisp square.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QImage& pixels = image();
  // What is painted now is on screen until the next paint: kept to compare with at one device
  // pixel per pixel, once a paint has covered the whole inside at its present size.
  const bool keeping = devicePixelRatioF() == 1.0;
  if (!keeping || m_onScreen.size() != pixels.size()) m_onScreen = QImage();
  if (keeping && m_onScreen.isNull() && (QRegion(inside) - event->region()).isEmpty()) {
    m_onScreen = QImage(pixels.size(), QImage::Format_RGB32);
  }
  // Only the part that needs painting, in strips of at most 64 rows: the raster engine hands
  // taller copies to worker threads, whose wake-ups cost more than the copy itself.
  constexpr int kStripRows = 64;
  for (const QRect& rect : event->region() & inside) {
    for (int top = rect.top(); top <= rect.bottom(); top += kStripRows) {
      const QRect strip(rect.left(), top, rect.width(),
                        std::min(kStripRows, rect.bottom() - top + 1));
      const QRect source = strip.translated(-kBorder, -kBorder);
      painter.drawImage(strip, pixels, source);
      if (m_onScreen.isNull()) continue;
      for (int y = source.top(); y <= source.bottom(); ++y) {
        std::memcpy(reinterpret_cast<QRgb*>(m_onScreen.scanLine(y)) + source.left(),
                    reinterpret_cast<const QRgb*>(pixels.constScanLine(y)) + source.left(),
                    std::size_t(source.width()) * sizeof(QRgb));
      }
    }
  }
  if (hasFocus() && !inside.contains(event->rect())) drawFocusFrame(painter);
}

void PictureWidget::drawFocusFrame(QPainter& painter) const {
  // The whole border in the colour of a selection: plain to see, and no pixel of the picture.
  const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
  const int w = width();
  const int h = height();
  painter.fillRect(0, 0, w, kBorder, colour);
  painter.fillRect(0, h - kBorder, w, kBorder, colour);
  painter.fillRect(0, kBorder, kBorder, h - 2 * kBorder, colour);
  painter.fillRect(w - kBorder, kBorder, kBorder, h - 2 * kBorder, colour);
}

QImage PictureWidget::DeviceImage(qreal ratio) const {
  const QPoint origin = mapTo(window(), QPoint(kBorder, kBorder));
  return drawAtDeviceScale(deviceKey(ratio, origin.x() * ratio, origin.y() * ratio));
}

PictureWidget::DeviceKey PictureWidget::deviceKey(qreal ratio, double originX,
                                                  double originY) const {
  const QSize inside = image().size();  // the drawing made, so that the version is its own
  DeviceKey key;
  key.ratio = ratio;
  key.originX = originX;
  key.originY = originY;
  const int left = FirstDevicePixel(originX);
  const int top = FirstDevicePixel(originY);
  key.pixels = QRect(left, top, FirstDevicePixel(originX + inside.width() * ratio) - left,
                     FirstDevicePixel(originY + inside.height() * ratio) - top);
  key.version = m_version;
  return key;
}

QImage PictureWidget::drawAtDeviceScale(const DeviceKey& key) const {
  const QImage& pixels = image();
  QImage device(key.pixels.size(), QImage::Format_RGB32);
  if (device.isNull() || pixels.isNull()) return device;
  const qreal r = key.ratio;
  if (!m_drawn) {
    // Each pixel of the image as the whole device pixels whose centres lie in it.
    const std::vector<int> columns =
        PixelOfDevice(key.pixels.left(), device.width(), key.originX, r, pixels.width());
    const std::vector<int> rows =
        PixelOfDevice(key.pixels.top(), device.height(), key.originY, r, pixels.height());
    for (int y = 0; y < device.height(); ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(pixels.constScanLine(rows[std::size_t(y)]));
      auto* to = reinterpret_cast<QRgb*>(device.scanLine(y));
      for (int x = 0; x < device.width(); ++x) to[x] = from[columns[std::size_t(x)]];
    }
    return device;
  }
  // The drawing again from its shapes: the centre of pixel (x, y) of the inside lies at device
  // position origin + (x + 1/2) r, which is pixel origin + (x + 1/2) r - 1/2 - first counted from
  // the first device pixel, since device pixel k has its centre at k + 1/2.
  device.fill(m_background);
  const double shiftX = key.originX - 0.5 - key.pixels.left();
  const double shiftY = key.originY - 0.5 - key.pixels.top();
  auto atX = [&](int x) { return shiftX + (x + 0.5) * r; };
  auto atY = [&](int y) { return shiftY + (y + 0.5) * r; };
  for (const Stroke& stroke : m_strokes) {
    const double halfWidth = stroke.width * r / 2;
    switch (stroke.kind) {
      case Stroke::Kind::Line:
        FillCapsule(device, atX(stroke.x1), atY(stroke.y1), atX(stroke.x2), atY(stroke.y2),
                    halfWidth, stroke.rgb);
        break;
      case Stroke::Kind::Circle:
        FillScaledRing(device, atX(stroke.x1), atY(stroke.y1), stroke.x2 * r - halfWidth,
                       stroke.x2 * r + halfWidth, stroke.rgb);
        break;
      case Stroke::Kind::Point:
        if (stroke.width == 1) {
          // One pixel: the device pixels whose centres lie in its square.
          const double left = key.originX + stroke.x1 * r;
          const double top = key.originY + stroke.y1 * r;
          const QRect square(
              QPoint(FirstDevicePixel(left), FirstDevicePixel(top)) - key.pixels.topLeft(),
              QPoint(FirstDevicePixel(left + r) - 1, FirstDevicePixel(top + r) - 1) -
                  key.pixels.topLeft());
          const QRect cut = square & device.rect();
          for (int y = cut.top(); y <= cut.bottom(); ++y) {
            FillColumns(device, y, cut.left(), cut.right(), stroke.rgb);
          }
        } else {
          FillCapsule(device, atX(stroke.x1), atY(stroke.y1), atX(stroke.x1), atY(stroke.y1),
                      halfWidth, stroke.rgb);
        }
        break;
    }
  }
  return device;
}

QImage& PictureWidget::canvas() const {
  const QSize inside(std::max(width() - 2 * kBorder, 0), std::max(height() - 2 * kBorder, 0));
  if (m_image.size() != inside && !m_keepingSize) {
    replayShown();  // at the size it was made for, as it would have been drawn then
    const QRgb background = resolve(Color::System(11));
    QImage resized(inside, QImage::Format_RGB32);
    resized.fill(background);
    const int rows = std::min(resized.height(), m_image.height());
    const int columns = std::min(resized.width(), m_image.width());
    for (int y = 0; y < rows; ++y) {
      std::memcpy(resized.scanLine(y), m_image.constScanLine(y),
                  std::size_t(columns) * sizeof(QRgb));
    }
    // Still nothing but one background, or pixels that the shapes drawn so far no longer give.
    const bool blank =
        m_image.isNull() || (m_drawn && m_strokes.empty() && m_background == background);
    m_background = background;
    m_drawn = blank;
    m_strokes.clear();
    m_image = std::move(resized);
    ++m_version;
  }
  return m_image;
}

QRgb PictureWidget::resolve(const Color& color) const {
  // A drawing replayed late takes the system colours of when it was shown.
  return ToQColor(color, m_replayPalette ? *m_replayPalette : palette()).rgb();
}

}  // namespace quillmere
