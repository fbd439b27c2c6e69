#include "ui/widgets/ranking_list.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <string_view>

#include "ui/widgets/ranking_row_delegate.h"

namespace quillmere {
namespace {

// The characters of the number texts and of the row numbers after them.
constexpr char16_t kEntryCharacters[] = u"0123456789.- NaIf";

}  // namespace

RankingList::RankingList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new RankingRowDelegate(this));
}

void RankingList::ShowEntries(const QStringList& entries) {
  // Items of one size are as wide as the list, or as an entry that is wider: with every entry
  // shown and to be shown narrower, nothing moves when a text changes.
  bool inPlace = uniformItemSizes() && count() == entries.size();
  for (int i = 0; inPlace && i < count(); ++i) {
    inPlace = fits(item(i)->text()) && fits(entries[i]);
  }
  if (!inPlace) {
    m_rowRects.clear();
    clear();
    addItems(entries);
    return;
  }
  // Unless assistive technology listens, the model tells nobody (its signals reach only the
  // view's general handlers, which cost more than the change); the rows that changed are
  // repainted, and nothing else.
  const bool tellAssistiveTechnology = QAccessible::isActive();
  QRegion changed;
  m_inPlace = true;
  {
    const QSignalBlocker quiet(tellAssistiveTechnology ? nullptr : model());
    for (int i = 0; i < count(); ++i) {
      QListWidgetItem* entry = item(i);
      if (entry->text() == entries[i]) continue;
      entry->setText(entries[i]);
      if (!tellAssistiveTechnology) changed += rowRect(i);
    }
  }
  m_inPlace = false;
  if (!changed.isEmpty()) viewport()->update(changed);
  if (selectionModel()->hasSelection() || currentIndex().isValid()) selectionModel()->clear();
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    if (bar->value() != bar->minimum()) bar->setValue(bar->minimum());
  }
}

void RankingList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
  if (m_inPlace) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);  // repaints, tells assistive tech
    return;
  }
  QListWidget::dataChanged(topLeft, bottomRight, roles);
}

bool RankingList::fits(const QString& text) const {
  // Measured once per font and style: the widest character's advance and the item's margins on
  // both sides, with a few pixels more for kerning and rounding.
  if (m_widest < 0) {
    const QFontMetricsF metrics(font());
    for (char16_t c : std::u16string_view(kEntryCharacters)) {
      m_widest = std::max(m_widest, metrics.horizontalAdvance(QChar(c)));
    }
    m_margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
  }
  if (m_widest * text.size() + m_margins > viewport()->width()) return false;
  const std::u16string_view characters(kEntryCharacters);
  return std::all_of(text.begin(), text.end(), [&](QChar c) {
    return characters.find(c.unicode()) != std::u16string_view::npos;
  });
}

QRect RankingList::rowRect(int row) {
  const auto at = std::size_t(row);
  if (m_rowRects.size() != std::size_t(count())) m_rowRects.assign(std::size_t(count()), QRect());
  if (m_rowRects[at].isNull()) m_rowRects[at] = visualItemRect(item(row));
  return m_rowRects[at];
}

void RankingList::doItemsLayout() {
  m_rowRects.clear();
  QListWidget::doItemsLayout();
}

void RankingList::resizeEvent(QResizeEvent* event) {
  m_rowRects.clear();
  QListWidget::resizeEvent(event);
}

void RankingList::scrollContentsBy(int dx, int dy) {
  m_rowRects.clear();
  QListWidget::scrollContentsBy(dx, dy);
}

void RankingList::changeEvent(QEvent* event) {
  m_rowRects.clear();
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_widest = -1;
  QListWidget::changeEvent(event);
}

}  // namespace quillmere
