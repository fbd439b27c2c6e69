#include "background_image.h"

#include <QPainter>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <span>

#include "ui/main_window/layout_table.h"

namespace quillmere {
namespace {

constexpr int kWidth = kClientWidth;
constexpr int kHeight = kClientHeight;
constexpr int kGridStart = 5;
constexpr int kGridStep = 24;
constexpr qreal kStroke = 7.0;
constexpr qreal kBallRadius = 11.0;

const QColor kNavy(30, 8, 116);
const QColor kBall(0, 39, 157);
const QColor kShadow(160, 160, 160);
const QColor kGrid(200, 200, 200);

struct Stroke {
  QPointF from;
  QPointF to;
};

constexpr QPointF kHidden1(519, 270);
constexpr QPointF kHidden2(528, 432);
constexpr QPointF kOutput(641, 350);
constexpr QPointF kInput1(305, 267);
constexpr QPointF kInput2(312, 432);

constexpr std::array<Stroke, 6> kLinks{{
    {kInput1, kHidden1},
    {kInput2, kHidden2},
    {kInput1, kHidden2},
    {kInput2, kHidden1},
    {kHidden1, kOutput},
    {kHidden2, kOutput},
}};

// Loose strokes in the upper left, mostly hidden behind the two drawing areas.
constexpr std::array<Stroke, 7> kLooseStrokes{{
    {{165, 72}, {435, 72}},
    {{110, 112}, {245, 178}},
    {{298, 104}, {468, 150}},
    {{96, 228}, {318, 228}},
    {{205, 128}, {205, 218}},
    {{382, 124}, {482, 226}},
    {{262, 200}, {428, 186}},
}};

void drawStrokes(QPainter& painter, std::span<const Stroke> strokes) {
  painter.setPen(QPen(kNavy, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const Stroke& stroke : strokes) painter.drawLine(stroke.from, stroke.to);
}

// A ball lit from the upper left: light near the highlight, the ball's blue, darker at the rim.
void drawBall(QPainter& painter, QPointF centre) {
  const QPointF light = centre + QPointF(-kBallRadius * 0.35, -kBallRadius * 0.35);
  QRadialGradient shading(centre, kBallRadius, light);
  shading.setColorAt(0.0, QColor(150, 175, 240));
  shading.setColorAt(0.45, kBall);
  shading.setColorAt(1.0, QColor(0, 18, 90));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shading);
  painter.drawEllipse(centre, kBallRadius, kBallRadius);
}

// One-pixel grid lines snapped to whole device pixels, so they stay crisp at any ratio.
void drawGrid(QPainter& painter, qreal ratio) {
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int deviceWidth = int(std::lround(kWidth * ratio));
  const int deviceHeight = int(std::lround(kHeight * ratio));
  auto span = [ratio](int at, int& from, int& length) {
    from = int(std::lround(at * ratio));
    length = std::max(1, int(std::lround((at + 1) * ratio)) - from);
  };
  int from = 0;
  int length = 0;
  for (int x = kGridStart; x < kWidth; x += kGridStep) {
    span(x, from, length);
    painter.fillRect(QRect(from, 0, length, deviceHeight), kGrid);
  }
  for (int y = kGridStart; y < kHeight; y += kGridStep) {
    span(y, from, length);
    painter.fillRect(QRect(0, from, deviceWidth, length), kGrid);
  }
  painter.restore();
}

}  // namespace

QImage DrawBackgroundImage(qreal devicePixelRatio) {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  QImage image(int(std::lround(kWidth * ratio)), int(std::lround(kHeight * ratio)),
               QImage::Format_RGB32);
  image.fill(Qt::white);

  // Painted in device pixels with an explicit scale; the ratio is set on the finished image.
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.scale(ratio, ratio);

  // The drop shadow of the network sketch: down the right side and along the bottom.
  painter.fillRect(QRectF(660, 255, 8, 210), kShadow);
  painter.fillRect(QRectF(290, 460, 378, 8), kShadow);

  drawStrokes(painter, kLinks);
  for (QPointF node : {kHidden1, kHidden2, kOutput}) drawBall(painter, node);
  drawStrokes(painter, kLooseStrokes);

  drawGrid(painter, ratio);
  painter.end();
  image.setDevicePixelRatio(ratio);
  return image;
}

}  // namespace quillmere
