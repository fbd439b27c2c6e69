/*
 * Paints a horizontal scroll bar from filled rectangles, while the style still decides where the
 * buttons and the thumb lie. paintEvent asks the style for those places, fills the whole widget
 * with the track, then lays buttons, thumb and focus frame over it. The widget declares itself
 * opaque, so Qt clears nothing beneath it and that first fill must reach every pixel.
 */
#include "weight_scroll_bar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace quillmere {
namespace {

// A one-pixel bevel around `r`: raised (light above and left) or sunken.
void bevel(QPainter& p, const QRect& r, const QPalette& colours, bool sunken) {
  const QColor light = colours.color(QPalette::Light);
  const QColor dark = colours.color(QPalette::Dark);
  const QColor& topLeft = sunken ? dark : light;
  const QColor& bottomRight = sunken ? light : dark;
  p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
  p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
  // Drawn after the top and left strokes, so the two corners shared with them take the bottom and
  // right colour.
  p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// A small solid triangle pointing left or right, centred in `r`, drawn as vertical strokes.
void arrow(QPainter& p, const QRect& r, bool pointsRight, const QColor& colour) {
  // A 16 by 16 button gives 4 strokes, 7, 5, 3 and 1 pixels tall from base to tip; the lower limit
  // of 2 keeps a direction visible in a tiny one.
  const int half = std::max(2, std::min(r.width(), r.height()) / 4);
  const int cx = r.center().x() - half / 2;
  const int cy = r.center().y();
  for (int i = 0; i < half; ++i) {
    const int x = pointsRight ? cx + i : cx + half - 1 - i;
    const int reach = half - 1 - i;
    p.fillRect(x, cy - reach, 1, 2 * reach + 1, colour);
  }
}

}  // namespace

WeightScrollBar::WeightScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool WeightScrollBar::event(QEvent* event) {
  // The base class goes first because the style polishes the widget in there; an attribute set
  // before that could be lost again.
  const bool handled = QScrollBar::event(event);
  // Styles may clear the attribute when they polish a scroll bar; this one paints everything.
  if (event->type() == QEvent::Polish) setAttribute(Qt::WA_OpaquePaintEvent);
  return handled;
}

void WeightScrollBar::paintEvent(QPaintEvent*) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QStyle* s = style();
  const QRect subLine =
      s->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, this);
  const QRect addLine =
      s->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, this);
  const QRect thumb =
      s->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);

  QPainter p(this);
  const QPalette& colours = palette();
  const bool enabled = isEnabled();
  const QColor face = colours.color(QPalette::Button);
  const QColor ink =
      colours.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);

  p.fillRect(rect(), colours.color(QPalette::Midlight));  // the track
  for (const QRect* button : {&subLine, &addLine}) {
    if (button->isEmpty()) continue;
    const bool pressed =
        option.activeSubControls &
        (button == &subLine ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
    // The active part may be one the pointer merely hovers over; it is held down only when the
    // state is sunken too.
    const bool down = pressed && (option.state & QStyle::State_Sunken);
    p.fillRect(*button, face);
    bevel(p, *button, colours, down);
    arrow(p, button->translated(down ? 1 : 0, down ? 1 : 0), button == &addLine, ink);
  }
  // A disabled bar shows its track and buttons but no thumb.
  if (!thumb.isEmpty() && enabled) {
    p.fillRect(thumb, face);
    bevel(p, thumb, colours, false);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Two pixels in, the frame clears the thumb's one-pixel bevel; without a thumb it goes round
    // the whole bar.
    focus.rect = thumb.isEmpty() ? rect() : thumb.adjusted(2, 2, -2, -2);
    s->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

}  // namespace quillmere
