#pragma once

#include <QListWidget>
#include <QString>

namespace quillmere {

// List1: one-line entries of one height, whose texts change with every run. Qt's list view lays
// out all its items again whenever the text of one changes; with items of one size, taken from
// the first entry, and entries no wider than the list, the layout cannot change that way, so a
// new text then only repaints its entry. Anything else is laid out as any list lays it out.
class RankingList : public QListWidget {
  Q_OBJECT

 public:
  explicit RankingList(QWidget* parent = nullptr);

  void doItemsLayout() override;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void changeEvent(QEvent* event) override;

 private:
  // True when an entry of this text is certainly no wider than the list.
  bool fits(const QString& text) const;

  QString m_laidOutFirst;       // the first entry's text at the last layout
  mutable qreal m_widest = -1;  // the widest entry character's advance; -1 until measured
};

}  // namespace quillmere
