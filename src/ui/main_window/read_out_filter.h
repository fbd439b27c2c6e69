#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace quillmere {

class Sheet;
struct FormControls;
struct Network;

// Gives the window's numbers their live read-outs: the tooltip of a weight's label or bar, of an
// output row and of what lies under the mouse in the diagram, worked out from the network and the
// texts when it is shown; and Ctrl+C on a focused picture, which copies that picture. It reads the
// network and the sheet and changes neither.
class ReadOutFilter : public QObject {
  Q_OBJECT

 public:
  // Watches the controls of `controls` that have read-outs.
  ReadOutFilter(QObject* parent, const FormControls& controls, const Network& net,
                const Sheet& sheet);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The read-out of `widget` at `pos`: nothing for a control without one, an empty text where
  // such a control shows nothing.
  std::optional<QString> readOut(const QObject* widget, QPoint pos) const;

  const FormControls& m_controls;
  const Network& m_net;
  const Sheet& m_sheet;
};

}  // namespace quillmere
