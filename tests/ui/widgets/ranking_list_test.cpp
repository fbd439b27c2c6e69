#include "ui/widgets/ranking_list.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "ui/widgets/ranking_row_delegate.h"

namespace quillmere {
namespace {

using Entries = std::vector<const char*>;

// List1's shape: a small list of one-line entries of one size.
void shapeLikeList1(QListWidget& list) {
  list.setUniformItemSizes(true);
  list.resize(86, 82);
  list.show();
}

// Everything the two lists show: entries, their places, the scroll bars and the pixels.
void expectLookTheSame(QListWidget& inPlace, QListWidget& refilled, const std::string& when) {
  SCOPED_TRACE(when);
  ASSERT_EQ(inPlace.count(), refilled.count());
  for (int i = 0; i < inPlace.count(); ++i) {
    EXPECT_EQ(inPlace.item(i)->text(), refilled.item(i)->text()) << i;
    EXPECT_EQ(inPlace.visualItemRect(inPlace.item(i)), refilled.visualItemRect(refilled.item(i)))
        << i;
  }
  for (auto [a, b] : {std::pair{inPlace.horizontalScrollBar(), refilled.horizontalScrollBar()},
                      std::pair{inPlace.verticalScrollBar(), refilled.verticalScrollBar()}}) {
    EXPECT_EQ(a->maximum(), b->maximum());
    EXPECT_EQ(a->value(), b->value());
    EXPECT_EQ(a->isVisible(), b->isVisible());
  }
  EXPECT_EQ(inPlace.currentRow(), refilled.currentRow());
  EXPECT_EQ(inPlace.selectedItems().size(), refilled.selectedItems().size());
  EXPECT_EQ(inPlace.grab().toImage(), refilled.grab().toImage());
}

TEST(RankingList, EntriesChangedInPlaceLookAsAListClearedAndRefilled) {
  RankingList inPlace;
  QListWidget refilled;
  shapeLikeList1(inPlace);
  shapeLikeList1(refilled);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&inPlace));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&refilled));
  // Rankings as runs make them: short texts, texts wider than the list (of targets far outside
  // 0 to 1) that need a horizontal scroll bar, and short ones again.
  const std::vector<Entries> rankings = {
      {".1234 0", ".2345 1", ".3456 2", "1.0000 3"},
      {".0999 3", ".1001 2", ".7000 1", ".7001 0"},
      {"NaN 0", "NaN 1", "NaN 2", "NaN 3"},
      {"123456789012.0000 1", ".0000 0", ".0000 2", ".0000 3"},
      {".0000 0", ".0000 2", ".0000 3", "123456789012345678.0000 1"},
      {"1.0000 0", "1.0000 1", "1.0000 2", "1.0000 3"},
      {".1234 0", ".2345 1", ".3456 2", "1.0000 3"},
  };
  for (std::size_t run = 0; run < rankings.size(); ++run) {
    const Entries& entries = rankings[run];
    if (inPlace.count() > 0) inPlace.setCurrentRow(int(run) % inPlace.count());  // as a click does
    QStringList texts;
    for (const char* entry : entries) texts.append(QString::fromLatin1(entry));
    inPlace.ShowEntries(texts);
    refilled.clear();
    for (const char* entry : entries) refilled.addItem(QString::fromLatin1(entry));
    QCoreApplication::processEvents();  // the delayed layouts
    expectLookTheSame(inPlace, refilled, "ranking " + std::to_string(run));
  }
}

// Entries of every character an error text or a row number has, at random, in the list's plain
// look and with a row current (as after a click): drawn from glyphs where the list may, they
// give the pixels of a plain list whose style draws every entry.
class RankingListGlyphs : public testing::TestWithParam<int> {};

TEST_P(RankingListGlyphs, EntriesDrawnFromGlyphsLookAsTheStyleDrawsThem) {
  RankingList inPlace;
  QListWidget refilled;
  // The toolkit's default font, or List1's own: the main window's 7 points.
  if (GetParam() > 0) {
    QFont font = inPlace.font();
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(GetParam());
    inPlace.setFont(font);
    refilled.setFont(font);
  }
  shapeLikeList1(inPlace);
  shapeLikeList1(refilled);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&inPlace));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&refilled));
  std::mt19937 random(20);
  const QString characters = QStringLiteral("0123456789.-NaIf");
  const auto randomEntry = [&](int row) {
    std::uniform_int_distribution<int> length(1, 7);
    std::uniform_int_distribution<int> pick(0, int(characters.size()) - 1);
    QString text;
    for (int i = length(random); i > 0; --i) text += characters[pick(random)];
    return text + QLatin1Char(' ') + QString::number(row);
  };
  const auto* delegate = qobject_cast<const RankingRowDelegate*>(inPlace.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  for (int run = 0; run < 60; ++run) {
    QStringList entries;
    for (int row = 0; row < 4; ++row) entries.append(randomEntry(row));
    entries.sort();
    inPlace.ShowEntries(entries);
    refilled.clear();
    refilled.addItems(entries);
    if (run % 3 == 2) {  // a click on an entry makes it current and selected
      inPlace.setCurrentRow(run % 4);
      refilled.setCurrentRow(run % 4);
    }
    QCoreApplication::processEvents();
    expectLookTheSame(inPlace, refilled, entries.join(QLatin1Char('|')).toStdString());
  }
  EXPECT_GT(delegate->glyphEntries(), 0);  // the glyphs drew some of them
}

INSTANTIATE_TEST_SUITE_P(DefaultAndList1Fonts, RankingListGlyphs, testing::Values(0, 7));

// A list that counts its layout passes.
class CountingList : public RankingList {
 public:
  void doItemsLayout() override {
    ++layouts;
    RankingList::doItemsLayout();
  }
  int layouts = 0;
};

TEST(RankingList, TextsThatKeepFittingChangeWithoutALayoutPass) {
  CountingList list;
  shapeLikeList1(list);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.ShowEntries({QStringLiteral(".1234 0"), QStringLiteral(".2345 1"), QStringLiteral(".3456 2"),
                    QStringLiteral("1.0000 3")});
  QCoreApplication::processEvents();
  struct Case {
    QStringList entries;
    bool laysOut;
  };
  const Case cases[] = {
      {{".0999 3", ".1001 2", ".7000 1", ".7001 0"}, false},
      {{"NaN 0", "-.5000 1", ".7000 2", "1.0001 3"}, false},
      {{"123456789012345678.0000 1", ".0000 0", ".0000 2", ".0000 3"}, true},  // too wide
      {{".0999 3", ".1001 2", ".7000 1", ".7001 0"}, true},  // after a wide one: cleared
      {{".0998 3", ".1002 2", ".7000 1", ".7001 0"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.join(QLatin1Char('|')).toStdString());
    list.layouts = 0;
    list.ShowEntries(c.entries);
    QCoreApplication::processEvents();  // where a delayed layout would run
    EXPECT_EQ(list.layouts > 0, c.laysOut);
    for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.item(i)->text(), c.entries[i]);
  }
}

}  // namespace
}  // namespace quillmere
