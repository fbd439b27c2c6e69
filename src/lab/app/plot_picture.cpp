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

QImage PlotImage(const PlotScene& scene) {
  QImage image(static_cast<int>(std::ceil(scene.width)), static_cast<int>(std::ceil(scene.height)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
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
      QFont font(QStringLiteral("sans-serif"));
      font.setPixelSize(static_cast<int>(std::lround(t.size)));
      painter.setFont(font);
      const QString text = QString::fromStdString(t.text);
      const double width = QFontMetricsF(font).horizontalAdvance(text);
      const double x = t.anchor < 0 ? t.x : t.anchor > 0 ? t.x - width : t.x - width / 2;
      painter.drawText(QPointF(x, t.y), text);
    }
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
