#include "ui/ranking_list.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>

namespace quillmere {
namespace {

// The characters of the number texts and of the row numbers after them.
constexpr char16_t kEntryCharacters[] = u"0123456789.- NaIf";

}  // namespace

RankingList::RankingList(QWidget* parent) : QListWidget(parent) {}

void RankingList::doItemsLayout() {
  m_laidOutFirst = count() > 0 ? item(0)->text() : QString();
  QListWidget::doItemsLayout();
}

void RankingList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
  const bool textOnly = !roles.isEmpty() && std::all_of(roles.begin(), roles.end(), [](int role) {
    return role == Qt::DisplayRole || role == Qt::EditRole;
  });
  // Items of one size take the first entry's; the layout makes every item as wide as the list
  // or as the first entry, whichever is wider. Texts that fit leave it as it is.
  if (textOnly && uniformItemSizes() && count() > 0 && fits(m_laidOutFirst) &&
      fits(item(0)->text())) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);  // repaints, tells assistive tech
    return;
  }
  QListWidget::dataChanged(topLeft, bottomRight, roles);
}

bool RankingList::fits(const QString& text) const {
  const QString characters = QString::fromUtf16(kEntryCharacters);
  if (!std::all_of(text.begin(), text.end(), [&](QChar c) { return characters.contains(c); })) {
    return false;
  }
  if (m_widest < 0) {
    const QFontMetricsF metrics(font());
    for (QChar c : characters) m_widest = std::max(m_widest, metrics.horizontalAdvance(c));
  }
  // The item's margins on both sides, and a few pixels more for kerning and rounding.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  return m_widest * text.size() + margins + 4 <= viewport()->width();
}

void RankingList::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_widest = -1;
  QListWidget::changeEvent(event);
}

}  // namespace quillmere
