/*
 * Answers tooltip and copy events for the watched widgets before the widgets handle them. One
 * filter object serves them all: eventFilter asks readOut which text belongs to the widget under
 * the mouse and shows it, so a tip tells the state of the moment it appears. The controls, the
 * network and the sheet are held by reference and must stay alive as long as events can arrive.
 */
#include "ui/main_window/read_out_filter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolTip>

#include "commands/sheet.h"
#include "drawing/diagram_geometry.h"
#include "ui/main_window/form_controls.h"
#include "ui/widgets/number_label.h"
#include "ui/widgets/picture_widget.h"
#include "ui/widgets/read_outs.h"
#include "ui/widgets/weight_scroll_bar.h"

namespace quillmere {

ReadOutFilter::ReadOutFilter(QObject* parent, const FormControls& controls, const Network& net,
                             const Sheet& sheet)
    : QObject(parent), m_controls(controls), m_net(net), m_sheet(sheet) {
  for (const WeightControls& weight : controls.weights) {
    weight.label->installEventFilter(this);
    weight.bar->installEventFilter(this);
  }
  for (QLabel* label : controls.rowErrors) label->installEventFilter(this);
  for (QLabel* label : controls.rowInputs) label->installEventFilter(this);
  controls.diagram->installEventFilter(this);
  // The chart has no branch in readOut; it is watched for its copy key.
  controls.chart->installEventFilter(this);
}

std::optional<QString> ReadOutFilter::readOut(const QObject* widget, QPoint pos) const {
  for (const ParameterInfo& p : kParameters) {
    const WeightControls& weight = m_controls.weight(p.id);
    if (widget == weight.label) return WeightReadOut(m_net, p.id);
    if (widget == weight.bar) {
      return WeightReadOut(m_net, p.id) + QLatin1Char('\n') + WeightBarDescription(p.id);
    }
  }
  for (int row = 0; row < 4; ++row) {
    const auto at = static_cast<std::size_t>(row);
    if (widget == m_controls.rowErrors[at] || widget == m_controls.rowInputs[2 * at] ||
        widget == m_controls.rowInputs[2 * at + 1]) {
      // Cells run three to a row and inputs two to a row: row 2 matches input labels 4 and 5 and
      // reads cell 3 * 2 + 2 = 8.
      return RowReadOut(m_net, row, ToQString(m_sheet.Cell(3 * row + 2)));
    }
  }
  if (widget == m_controls.diagram) {
    const PictureWidget& picture = *m_controls.diagram;
    // The event's position counts from the widget's outer corner, the diagram's from inside the
    // border, so a point on the left or top border comes out negative.
    const QPoint pixel = pos - QPoint(PictureWidget::kBorder, PictureWidget::kBorder);
    return DiagramReadOut(m_net, DiagramItemAt(m_net, picture.InnerWidth(), picture.InnerHeight(),
                                               pixel.x(), pixel.y()));
  }
  return std::nullopt;
}

bool ReadOutFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (std::optional<QString> text = readOut(widget, help->pos())) {
      // A number shown cut is read out whole first.
      if (const auto* number = qobject_cast<const NumberLabel*>(widget)) {
        text = number->toolTipWithText(*text);
      }
      if (text->isEmpty()) {
        // Without this, the tip of the item the mouse has just left could stay up over an empty
        // spot of the diagram.
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), *text, widget);
      }
      // Handled here, so the widget's own tooltip handling doesn't run after it.
      return true;
    }
  }
  // Ctrl+C on a focused picture copies the picture rather than the report.
  const bool keyEvent =
      event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  auto* picture = qobject_cast<PictureWidget*>(watched);
  if (picture && keyEvent && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    // Qt sends ShortcutOverride first; accepting it makes the key arrive as a KeyPress instead of
    // setting off a shortcut. Copying waits for that KeyPress.
    if (event->type() == QEvent::KeyPress) {
      QGuiApplication::clipboard()->setImage(picture->image());
    }
    event->accept();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quillmere
