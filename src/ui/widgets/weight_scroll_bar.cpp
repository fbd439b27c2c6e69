/*
 * Paints a scroll bar from filled rectangles and lets the keyboard or assistive technology set the
 * number at the thumb. The style still decides where the buttons and the thumb lie; only the
 * drawing is done here. The set keys and the accessible object both go through setFromPosition,
 * which moves the thumb and then emits thumbSet. The accessible object reads the bar afresh for
 * each query and converts between positions and weights with WeightFromPosition and
 * WeightPosition.
 */
#include "weight_scroll_bar.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <optional>

#include "commands/commands.h"

namespace quillmere {
namespace {

// A one-pixel bevel around `r`: raised (light above and left) or sunken.
void bevel(QPainter& p, const QRect& r, const QPalette& colours, bool sunken) {
  const QColor light = colours.color(QPalette::Light);
  const QColor dark = colours.color(QPalette::Dark);
  const QColor& topLeft = sunken ? dark : light;
  const QColor& bottomRight = sunken ? light : dark;
  // The order settles the corners: the bottom and right edges are filled last, so the top right
  // and bottom left pixels take their colour.
  p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
  p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
  p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// A small solid triangle pointing left or right, centred in `r`, drawn as vertical strokes.
void arrow(QPainter& p, const QRect& r, bool pointsRight, const QColor& colour) {
  // In a 16 by 16 button half is 4, which gives strokes 7, 5, 3 and 1 pixels high from the base to
  // the tip. The minimum of 2 keeps a triangle visible in a very small button.
  const int half = std::max(2, std::min(r.width(), r.height()) / 4);
  const int cx = r.center().x() - half / 2;
  const int cy = r.center().y();
  for (int i = 0; i < half; ++i) {
    const int x = pointsRight ? cx + i : cx + half - 1 - i;
    const int reach = half - 1 - i;
    p.fillRect(x, cy - reach, 1, 2 * reach + 1, colour);
  }
}

// A weight bar to assistive technology: its value is the weight or bias at the thumb, from -5.0
// to 5.0 in steps of 0.1, as the bar's description says; setting it moves the thumb to the
// nearest tenth and sets the number as Enter on the bar does.
class WeightBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit WeightBarAccessible(WeightScrollBar* bar)
      : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast comes before the conversion to void*, because the value interface is a second base
    // and its address differs from that of the whole object.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(WeightFromPosition(bar()->value()), 'f', 1);
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return WeightFromPosition(bar()->value()); }
  void setCurrentValue(const QVariant& value) override {
    bool isNumber = false;
    const double wanted = value.toDouble(&isNumber);
    // A NaN would pass through the clamp unchanged, so it is turned away here; an infinity is a
    // number to this test and ends at the bar's minimum or maximum.
    if (!isNumber || std::isnan(wanted)) return;
    const double clamped = std::clamp(wanted, WeightFromPosition(bar()->minimum()),
                                      WeightFromPosition(bar()->maximum()));
    if (const std::optional<int> position = WeightPosition(clamped)) {
      bar()->setFromPosition(*position);
    }
  }
  QVariant maximumValue() const override { return WeightFromPosition(bar()->maximum()); }
  QVariant minimumValue() const override { return WeightFromPosition(bar()->minimum()); }
  QVariant minimumStepSize() const override { return WeightFromPosition(bar()->singleStep()); }

 private:
  WeightScrollBar* bar() const { return static_cast<WeightScrollBar*>(widget()); }
};

QAccessibleInterface* weightBarFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(WeightScrollBar::staticMetaObject.className())) {
    if (auto* bar = qobject_cast<WeightScrollBar*>(object)) return new WeightBarAccessible(bar);
  }
  return nullptr;
}

bool isSetKey(const QKeyEvent& key) {
  // The Enter key of the number pad carries the keypad modifier, so that one is ignored; with
  // Shift, Ctrl or Alt held the key goes to the base class.
  const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  return plain &&
         (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}

}  // namespace

WeightScrollBar::WeightScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QAccessible::installFactory(weightBarFactory);  // once: a factory already known is skipped
}

void WeightScrollBar::setFromPosition(int position) {
  setValue(std::clamp(position, minimum(), maximum()));
  // Emitted even when the thumb was there already, where setValue reports no change. The value is
  // read back from the bar, so listeners get the clamped position.
  Q_EMIT thumbSet(value());
}

void WeightScrollBar::keyPressEvent(QKeyEvent* event) {
  if (!isSetKey(*event)) return QScrollBar::keyPressEvent(event);
  // A held key sets the number once. Its repeats are still accepted below, so they do not travel
  // on to the parent widget.
  if (!event->isAutoRepeat()) setFromPosition(value());
  event->accept();
}

bool WeightScrollBar::event(QEvent* event) {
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

  // Filled first and over the full rectangle, since the buttons and the thumb are drawn on top of
  // it.
  p.fillRect(rect(), colours.color(QPalette::Midlight));  // the track
  for (const QRect* button : {&subLine, &addLine}) {
    if (button->isEmpty()) continue;
    const bool pressed =
        option.activeSubControls &
        (button == &subLine ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
    // A button under a hovering mouse can be the active control too; only together with the sunken
    // state is it held down.
    const bool down = pressed && (option.state & QStyle::State_Sunken);
    p.fillRect(*button, face);
    bevel(p, *button, colours, down);
    arrow(p, button->translated(down ? 1 : 0, down ? 1 : 0), button == &addLine, ink);
  }
  // A disabled bar shows its track and arrows without a thumb.
  if (!thumb.isEmpty() && enabled) {
    p.fillRect(thumb, face);
    bevel(p, thumb, colours, false);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Two pixels in, the focus frame clears the thumb's one-pixel bevel; without room for a thumb
    // it goes around the whole bar.
    focus.rect = thumb.isEmpty() ? rect() : thumb.adjusted(2, 2, -2, -2);
    s->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

}  // namespace quillmere
