#include "lab/app/plot_picture.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>

namespace quillmere {
namespace {

QFont PlotFont(double size) {
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(static_cast<int>(std::lround(size)));
  return font;
}

}  // namespace

QRectF PlotTextRect(const PlotText& t) {
  const QFontMetricsF metrics(PlotFont(t.size));
  const double width = metrics.horizontalAdvance(QString::fromStdString(t.text));
  const double x = t.anchor < 0 ? t.x : t.anchor > 0 ? t.x - width : t.x - width / 2;
  return {x, t.y - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

void PaintPlot(QPainter& painter, const PlotScene& scene, const QRectF& target) {
  painter.save();
  painter.translate(target.topLeft());
  if (scene.width > 0 && scene.height > 0) {
    painter.scale(target.width() / scene.width, target.height() / scene.height);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const PlotRect& r : scene.rects) {
    painter.fillRect(QRectF(r.x, r.y, r.width, r.height), QColor::fromRgb(r.rgb));
  }
  for (const PlotLine& l : scene.lines) {
    painter.setPen(QColor::fromRgb(l.rgb));
    painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
  }
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(Qt::black);
  for (const PlotText& t : scene.texts) {
    painter.setFont(PlotFont(t.size));
    const QString text = QString::fromStdString(t.text);
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    const double x = t.anchor < 0 ? t.x : t.anchor > 0 ? t.x - width : t.x - width / 2;
    painter.drawText(QPointF(x, t.y), text);
  }
  painter.restore();
}

QImage PlotImage(const PlotScene& scene) {
  QImage image(static_cast<int>(std::ceil(scene.width)), static_cast<int>(std::ceil(scene.height)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintPlot(painter, scene, QRectF(0, 0, scene.width, scene.height));
  }
  return image;
}

std::string PlotPng(const PlotScene& scene) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  PlotImage(scene).save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace quillmere
