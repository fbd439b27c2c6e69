#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "drawing/picture_area.h"

namespace quillmere {

// A picture box: a 2-pixel sunken border around an inside of pixels kept in a QImage, so that
// the drawing stays while the window is hidden or covered. The pen replaces the pixels under it
// (no antialiasing); whatever falls outside the inside is cut off. With the keyboard focus, the
// border shows the focus colour instead of its bevels.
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

  // The inside's pixels, always the inside's size.
  const QImage& image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage& canvas() const;
  void updateInside();
  void drawSunkenFrame(QPainter& painter) const;
  void drawFocusFrame(QPainter& painter) const;
  QRgb resolve(const Color& color) const;

  // The pixels follow the widget's size lazily: a hidden widget gets no resize events.
  mutable QImage m_image;
  Color m_penColor = Color::Rgb(64, 64, 64);
  int m_drawWidth = 1;
};

}  // namespace quillmere
