/*
 * Reckons the room that texts and marks need around a square plane, then either sizes a widget for
 * it or places everything in a given widget. roomOf is the shared base: the size functions add a
 * square of so many text lines to that room, while LayOutMapFrame takes the room from the widget's
 * size and gives the square what is left. The two must agree on the room, or texts would be cut at
 * the minimum size. PaintTexts then draws the rectangles as they were laid out.
 */
#include "ui/surface/map_frame.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillmere {
namespace {

// The room the frame takes around the square, in pixels.
struct Room {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double line = 0;       // one line of text
  double gap = 0;        // between a text and what it names
  double tick = 0;       // a mark's length
  double tickWidth = 0;  // the widest tick number
};

QString tickText(double value) {
  return QString::number(value);
}

double advance(const QFontMetricsF& metrics, const QString& text) {
  return std::ceil(metrics.horizontalAdvance(text)) + 2;
}

// Every distance follows the text height. With a line of 16 the gap and the tick are 4 each; with
// numbers 12 wide and both axes named, the left takes 4 + 4 + 12 + 4 + 16 + 4 = 44 and the bottom
// 4 + 16 + 4 + 16 = 40. A text moved in LayOutMapFrame needs its room changed here too.
Room roomOf(const MapFrameParts& parts, const QFontMetricsF& metrics) {
  Room room;
  room.line = std::ceil(metrics.height());
  room.gap = std::ceil(room.line / 4);
  room.tick = std::max(3.0, std::round(room.line / 4));
  for (double tick : parts.ticks) {
    room.tickWidth = std::max(room.tickWidth, advance(metrics, tickText(tick)));
  }
  room.top = room.line + room.gap;
  room.left = room.tick + room.gap + room.tickWidth + room.gap;
  if (!parts.upwards.isEmpty()) room.left += room.line + room.gap;
  room.right = room.gap + 2;
  room.bottom = room.tick + room.line + room.gap;
  if (!parts.across.isEmpty()) room.bottom += room.line;
  return room;
}

QSize sizeFor(const MapFrameParts& parts, const QFontMetricsF& metrics, double lines) {
  const Room room = roomOf(parts, metrics);
  const double side = std::ceil(lines * room.line);
  const double across = parts.across.isEmpty() ? 0 : advance(metrics, parts.across);
  const double upwards = parts.upwards.isEmpty() ? 0 : advance(metrics, parts.upwards);
  // An axis name may be longer than the square's side, so the longer of the two counts; the title
  // spans the whole width and is compared with all of it.
  const double width =
      std::max(advance(metrics, parts.title) + 2, room.left + std::max(side, across) + room.right);
  const double height = room.top + std::max(side, upwards) + room.bottom;
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

}  // namespace

void PaintTexts(QPainter& painter, const std::vector<PaintedText>& texts) {
  painter.save();
  painter.setLayoutDirection(Qt::LeftToRight);
  for (const PaintedText& text : texts) {
    // AlignAbsolute keeps left and right from being swapped in a right-to-left layout.
    const Qt::Alignment align = text.align | Qt::AlignAbsolute;
    if (!text.upwards) {
      painter.drawText(text.rect, static_cast<int>(align), text.text);
      continue;
    }
    painter.save();
    painter.translate(text.rect.center());
    painter.rotate(-90);
    // After the quarter turn the painter's x axis points up the widget, so width and height change
    // places around the centre: a rectangle 16 wide and 80 high becomes (-40, -8, 80, 16).
    const QRectF turned(-text.rect.height() / 2, -text.rect.width() / 2, text.rect.height(),
                        text.rect.width());
    painter.drawText(turned, static_cast<int>(align), text.text);
    painter.restore();
  }
  painter.restore();
}

MapFrame LayOutMapFrame(const MapFrameParts& parts, QSize size, const QFontMetricsF& metrics,
                        double ratio) {
  const Room room = roomOf(parts, metrics);
  MapFrame frame;
  const double roomX = size.width() - room.left - room.right;
  const double roomY = size.height() - room.top - room.bottom;
  // Rounded down to whole device pixels so the square never outgrows its room: 101 at a ratio of
  // 1.5 gives 151. A widget smaller than the frame's room still gets a side of 1.
  frame.deviceSide =
      std::max(1, static_cast<int>(std::floor(std::max(1.0, std::min(roomX, roomY)) * ratio)));
  const double side = frame.deviceSide / ratio;
  // The whole block, texts and square, centred in the widget; the square's corner on a device
  // pixel (rounded up: the room on the right and below has a pixel to spare).
  const double blockLeft = (size.width() - (room.left + side + room.right)) / 2;
  const double blockTop = (size.height() - (room.top + side + room.bottom)) / 2;
  // The small subtraction keeps a product that is whole but for floating-point error, such as
  // 75.0000000001, from being rounded up to the next pixel.
  const double left = std::ceil((blockLeft + room.left) * ratio - 1e-9) / ratio;
  const double top = std::ceil((blockTop + room.top) * ratio - 1e-9) / ratio;
  frame.square = QRectF(left, top, side, side);
  const QRectF& sq = frame.square;

  // Never wider than the widget, so the upper bound of the clamp below does not fall under 0;
  // std::clamp needs its bounds in order.
  const double titleWidth = std::min<double>(advance(metrics, parts.title), size.width());
  const double titleLeft =
      std::clamp(sq.center().x() - titleWidth / 2, 0.0, size.width() - titleWidth);
  frame.texts.push_back({parts.title,
                         QRectF(titleLeft, sq.top() - room.gap - room.line, titleWidth, room.line),
                         Qt::AlignHCenter | Qt::AlignBottom});

  // A divisor below, so `high` must differ from `low`.
  const double span = parts.high - parts.low;
  for (double tick : parts.ticks) {
    const QString text = tickText(tick);
    const double width = advance(metrics, text);
    const double x = sq.left() + (tick - parts.low) / span * side;
    // Widget y grows downwards, so values are measured up from the bottom: on a plane from -0.2 to
    // 1.2 with a side of 140, tick 0 lies 0.2 / 1.4 * 140 = 20 above it.
    const double y = sq.bottom() - (tick - parts.low) / span * side;
    frame.marks.emplace_back(QPointF(x, sq.bottom()), QPointF(x, sq.bottom() + room.tick));
    frame.marks.emplace_back(QPointF(sq.left() - room.tick, y), QPointF(sq.left(), y));
    frame.texts.push_back({text, QRectF(x - width / 2, sq.bottom() + room.tick, width, room.line),
                           Qt::AlignHCenter | Qt::AlignTop});
    frame.texts.push_back({text,
                           QRectF(sq.left() - room.tick - room.gap - room.tickWidth,
                                  y - room.line / 2, room.tickWidth, room.line),
                           Qt::AlignRight | Qt::AlignVCenter});
  }
  if (!parts.across.isEmpty()) {
    const double width = advance(metrics, parts.across);
    frame.texts.push_back(
        {parts.across,
         QRectF(sq.center().x() - width / 2, sq.bottom() + room.tick + room.line, width, room.line),
         Qt::AlignHCenter | Qt::AlignTop});
  }
  if (!parts.upwards.isEmpty()) {
    const double length = advance(metrics, parts.upwards);
    // Steps outwards in the order roomOf added the parts up; its last gap stays free as the left
    // margin.
    const double x = sq.left() - room.tick - room.gap - room.tickWidth - room.gap - room.line;
    frame.texts.push_back({parts.upwards,
                           QRectF(x, sq.center().y() - length / 2, room.line, length),
                           Qt::AlignHCenter | Qt::AlignVCenter, true});
  }
  return frame;
}

QSize MapFrameMinimum(const MapFrameParts& parts, const QFontMetricsF& metrics) {
  return sizeFor(parts, metrics, parts.leastLines);
}

QSize MapFrameHint(const MapFrameParts& parts, const QFontMetricsF& metrics) {
  return sizeFor(parts, metrics, parts.hintLines);
}

}  // namespace quillmere
