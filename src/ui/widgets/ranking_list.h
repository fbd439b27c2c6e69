#pragma once

#include <QListWidget>
#include <QStringList>
#include <vector>

namespace quillmere {

// List1: a list of one-line entries of one size, whose texts change with every run. Qt's list
// view lays out all its items again whenever one text changes. Entries no wider than the list
// cannot change that layout, so ShowEntries changes such texts in place and only repaints them.
class RankingList : public QListWidget {
  Q_OBJECT

 public:
  explicit RankingList(QWidget* parent = nullptr);

  // Shows `entries`, in this order, as clearing the list and adding them one by one shows them:
  // nothing selected or current, scrolled to the start.
  void ShowEntries(const QStringList& entries);

  void doItemsLayout() override;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // True when an entry of this text is certainly narrower than the list.
  bool fits(const QString& text) const;
  // Where entry `row` lies in the viewport: asked of the view once per layout and scroll.
  QRect rowRect(int row);

  bool m_inPlace = false;         // ShowEntries is changing texts that keep the layout
  mutable qreal m_widest = -1;    // the widest entry character's advance; -1 until measured
  mutable int m_margins = 0;      // and the room an entry needs beside its text
  std::vector<QRect> m_rowRects;  // rowRect's answers since the last layout or scroll
};

}  // namespace quillmere
