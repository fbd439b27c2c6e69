#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/picture_area.h"
#include "drawing/picture_recording.h"

namespace quillmere {

// A picture box: a 2-pixel sunken border around an inside of pixels kept in a QImage, so that
// the drawing stays while the window is hidden or covered. The pen replaces the pixels under it
// (no antialiasing); whatever falls outside the inside is cut off. With the keyboard focus, the
// border shows the focus colour instead of its bevels.
//
// On a screen with more than one device pixel per pixel, a drawing made since the last Clear is
// drawn again at the screen's resolution from the same shapes: lines, discs and rings of the same
// sizes with sharp edges. Pixels that only the image holds (after ScrollLeft, say) are shown with
// each pixel as whole device pixels, never blended. The image itself is the same at every scale.
//
// At one device pixel per pixel a change repaints only the pixels it changed: the widget keeps
// a copy of what it last painted, and when its window is about to repaint it compares the two
// and asks for the squares of 8 by 8 pixels that differ. So a frame after many changes, or after
// a drawing that is the one before with one line wider, repaints what differs from the frame
// before and nothing else.
class PictureWidget : public QWidget, public PictureArea {
  Q_OBJECT

 public:
  static constexpr int kBorder = 2;  // the sunken frame's width on every side

  explicit PictureWidget(QWidget* parent = nullptr);

  // PictureArea
  float InnerWidth() const override;
  float InnerHeight() const override;
  void Clear() override;
  void SetPenColor(Color color) override;
  void SetDrawWidth(std::int16_t width) override;
  void DrawLine(int x1, int y1, int x2, int y2, std::optional<Color> color = {}) override;
  void DrawCircle(int cx, int cy, int radius, std::optional<Color> color = {}) override;
  void DrawPoint(int x, int y, Color color) override;
  void ScrollLeft() override;
  void ScrollLeftBy(int columns) override;

  // Shows `drawing`, recorded on an area of this inside's size, by replaying it here; when the
  // inside already shows exactly what the replay would draw, nothing is done and nothing is
  // repainted.
  void ShowDrawing(PictureRecording drawing);

  // The inside's pixels, always the inside's size.
  const QImage& image() const;

  // The inside as the window shows it on a screen of `ratio` device pixels per pixel, made afresh:
  // every device pixel whose centre lies in the inside, counted from the window's corner.
  QImage DeviceImage(qreal ratio) const;

  // The side of the squares that a change repaints.
  static constexpr int kChangeTile = 8;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // One line, circle or point of the drawing since the last Clear, with the width and colour it
  // was drawn in.
  struct Stroke {
    enum class Kind : std::uint8_t { Line, Circle, Point };
    Kind kind = Kind::Line;
    int x1 = 0;  // line start, circle centre, point
    int y1 = 0;
    int x2 = 0;  // line end; a circle's radius in x2
    int y2 = 0;
    int width = 1;
    QRgb rgb = 0;
    friend bool operator==(const Stroke&, const Stroke&) = default;
  };
  struct Pen {
    Color color;
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  // Where the inside lies on the device pixels of its window, and what it shows there.
  struct DeviceKey {
    qreal ratio = 0;
    double originX = 0;  // the inside's top-left corner in device pixels of the window
    double originY = 0;
    QRect pixels;  // the device pixels whose centres lie in the inside
    std::uint64_t version = 0;
    friend bool operator==(const DeviceKey&, const DeviceKey&) = default;
  };

  QImage& canvas() const;
  // Draws the drawing ShowDrawing was given, if that is still to be done.
  void replayShown() const;
  void changed();
  void addStroke(const Stroke& stroke);
  void updateInside();
  // Watches the window this widget is in, for the moments it repaints.
  void watchWindow();
  // Asks for the repaint of what changed since the last paint; called as the window repaints.
  void updateChangedPixels();
  void drawSunkenFrame(QPainter& painter) const;
  void drawFocusFrame(QPainter& painter) const;
  QRgb resolve(const Color& color) const;
  DeviceKey deviceKey(qreal ratio, double originX, double originY) const;
  QImage drawAtDeviceScale(const DeviceKey& key) const;

  // The pixels follow the widget's size lazily: a hidden widget gets no resize events.
  mutable QImage m_image;
  Color m_penColor = Color::Rgb(64, 64, 64);
  int m_drawWidth = 1;

  mutable std::uint64_t m_version = 0;  // counts the changes of the pixels
  // The inside is m_background with m_strokes drawn on it, when m_drawn holds.
  mutable QRgb m_background = 0;
  mutable bool m_drawn = true;
  mutable std::vector<Stroke> m_strokes;
  bool m_replaying = false;  // a replay repaints once, at the end
  bool m_replayDue = false;  // m_shown is to be drawn before anything else reads or draws

  // The last drawing ShowDrawing was given, the pen before and after it and the pixels' version
  // and palette then.
  std::optional<PictureRecording> m_shown;
  Pen m_shownStartPen;
  Pen m_shownEndPen;
  std::uint64_t m_shownVersion = 0;
  qint64 m_shownPalette = 0;
  QPalette m_shownPaletteCopy;
  std::optional<QPalette> m_replayPalette;  // the palette a late replay resolves colours with
  bool m_keepingSize = false;               // a late replay at the size it was made for

  QImage m_onScreen;             // the inside as last painted at one device pixel per pixel
  bool m_changeDue = false;      // the pixels may differ from m_onScreen, and no repaint is asked
  QObject* m_watched = nullptr;  // the window watched for its repaints
  mutable QImage m_device;       // what the inside last showed at a ratio other than 1
  mutable DeviceKey m_deviceKey;
};

}  // namespace quillmere
