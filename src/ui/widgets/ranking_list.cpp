#include "ui/widgets/ranking_list.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <string_view>

namespace quillmere {
namespace {

// The characters of the number texts and of the row numbers after them.
constexpr char16_t kEntryCharacters[] = u"0123456789.- NaIf";

}  // namespace

RankingList::RankingList(QWidget* parent) : QListWidget(parent) {}

void RankingList::ShowEntries(const QStringList& entries) {
  // Items of one size are as wide as the list, or as an entry that is wider: with every entry
  // shown and to be shown narrower, nothing moves when a text changes.
  bool inPlace = uniformItemSizes() && count() == entries.size();
  for (int i = 0; inPlace && i < count(); ++i) {
    inPlace = fits(item(i)->text()) && fits(entries[i]);
  }
  if (!inPlace) {
    clear();
    addItems(entries);
    return;
  }
  m_inPlace = true;
  for (int i = 0; i < count(); ++i) item(i)->setText(entries[i]);
  m_inPlace = false;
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

void RankingList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_widest = -1;
  QListWidget::changeEvent(event);
}

}  // namespace quillmere
