#pragma once

#include <QLayout>

namespace quillmere {

// The main window's layout, which lays out nothing: every control stands where the layout table
// puts it. It stays disabled, so a control whose size hint changes (a label's new text, each
// run) tells it and nothing more; without a layout the window would be sent a request for a
// layout pass, and the event loop woken for it, at every such change.
class PlacedLayout : public QLayout {
  Q_OBJECT

 public:
  explicit PlacedLayout(QWidget* window);

  void addItem(QLayoutItem* item) override;
  int count() const override { return 0; }
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  QSize sizeHint() const override;
};

}  // namespace quillmere
