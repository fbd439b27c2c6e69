/*
 * Draws list rows straight from font glyphs where that gives the same pixels as the style, and
 * leaves every other row to the style. paint fills in the row's option, screens it with isPlain
 * and asks lookFor for a remembered look. A look met for the first time goes through measure,
 * which finds the baseline and room for text and compares sample images drawn both ways. The
 * glyphs, advances and permitted pairs of a font come from glyphsFor, and both measure and paint
 * draw through drawGlyphs, so what was compared is what is later painted. Both caches are filled
 * from const methods while painting.
 */
#include "ui/widgets/ranking_row_delegate.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <iterator>
#include <string_view>

namespace quillmere {
namespace {

// The characters of the error texts and of the row numbers after them.
constexpr char16_t kEntryCharacters[] = u"0123456789.- NaIf";
// Leaves out the terminating zero: the array holds 18 elements, 17 of them characters.
constexpr int kCharacterCount = static_cast<int>(std::size(kEntryCharacters)) - 1;
static_assert(kCharacterCount == 17, "the pairs of the glyphs are 17 by 17");
// Looks and fonts remembered; beyond them the style draws.
constexpr std::size_t kMostLooks = 8;
constexpr std::size_t kMostFonts = 4;
// Entries drawn both ways when a look is first met: every character, and texts as runs make.
const char* const kSamples[] = {"0123 4", "56789 0", ".1234 1", "-.5000 2", "NaN 3", "Inf 3"};

// The slot is the index into a font's glyphs and advances, and half of the index into its pairs:
// '0' is 0, '.' is 10, a space is 12.
int slotOf(QChar c) {
  const std::u16string_view characters(kEntryCharacters);
  const auto at = characters.find(c.unicode());
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// True for an entry that the glyphs may draw: text only, in the plain state, left to right.
bool isPlain(const QStyleOptionViewItem& option, const QPainter& painter) {
  constexpr auto kDrawnByTheStyle = QStyle::State_Selected | QStyle::State_HasFocus |
                                    QStyle::State_MouseOver | QStyle::State_Editing;
  // Only a shift by whole pixels passes. The samples were compared at whole pixel positions, so a
  // scale, a rotation or a half-pixel offset could rasterise the glyphs differently from what was
  // compared.
  const QTransform device = painter.deviceTransform();
  return option.features == QStyleOptionViewItem::HasDisplay &&
         !(option.state & kDrawnByTheStyle) && option.direction == Qt::LeftToRight &&
         option.displayAlignment == (Qt::AlignLeft | Qt::AlignVCenter) &&
         option.backgroundBrush.style() == Qt::NoBrush &&
         device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx()) &&
         device.dy() == qRound(device.dy());
}

QStyle* styleOf(const QStyleOptionViewItem& option) {
  return option.widget ? option.widget->style() : QApplication::style();
}

// Disabled wins over active, so a disabled row in an active window still takes the disabled
// colours.
QPalette::ColorGroup colorGroupOf(QStyle::State state) {
  if (!(state & QStyle::State_Enabled)) return QPalette::Disabled;
  return state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

RankingRowDelegate::RankingRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RankingRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem entry = option;
  // Works on a copy, because the fallback below hands the untouched option to the base class,
  // which fills in its own.
  initStyleOption(&entry, index);
  if (isPlain(entry, *painter)) {
    const Look* look = lookFor(entry);
    if (look != nullptr && look->glyphs) {
      const QPen pen = painter->pen();
      painter->setPen(look->pen);
      const bool drawn = drawGlyphs(*painter, glyphsFor(entry.font), entry.text,
                                    QPointF(entry.rect.topLeft()) + look->baseline, look->room);
      // Restored before the outcome is looked at, so that the style, too, starts from the caller's
      // pen when drawGlyphs refuses.
      painter->setPen(pen);
      if (drawn) {
        ++m_glyphEntries;
        return;
      }
    }
  }
  QStyledItemDelegate::paint(painter, option, index);
}

const RankingRowDelegate::Glyphs& RankingRowDelegate::glyphsFor(const QFont& font) const {
  for (const Glyphs& known : m_fonts) {
    if (known.font == font) return known;
  }
  static const Glyphs kNone;
  // Known fonts are never replaced: once four are held, a fifth gets this shared blank entry each
  // time.
  if (m_fonts.size() >= kMostFonts) return kNone;
  Glyphs g;
  g.font = font;
  g.raw = QRawFont::fromFont(font);
  const QString characters = QString::fromUtf16(kEntryCharacters, kCharacterCount);
  g.glyphs = g.raw.glyphIndexesForString(characters);
  // Glyph index 0 is the font's missing-character glyph, so a font lacking any of the characters
  // is refused. The refusal is remembered like any other result.
  g.usable = g.raw.isValid() && g.glyphs.size() == kCharacterCount && !g.glyphs.contains(0u);
  if (g.usable) {
    for (const QPointF& advance : g.raw.advancesForGlyphIndexes(g.glyphs)) {
      g.advances.append(advance.x());
    }
    // Each pair of the characters laid out as the style lays out a line: where a layout gives
    // other glyphs (a ligature) or other places (kerning), texts with that pair are left to
    // the style.
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::ManualWrap);
    for (int a = 0; a < kCharacterCount; ++a) {
      for (int b = 0; b < kCharacterCount; ++b) {
        QTextLayout layout(characters.mid(a, 1) + characters.mid(b, 1), font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1000);
        layout.endLayout();
        QVector<quint32> laidGlyphs;
        QVector<QPointF> laidPositions;
        for (const QGlyphRun& run : line.glyphRuns()) {
          laidGlyphs += run.glyphIndexes();
          laidPositions += run.positions();
        }
        // Row a, column b: '1' followed by '.' is 1 * 17 + 10 = 27. The glyphs are compared first,
        // so the positions are read only when exactly two glyphs were laid out.
        g.pairs[std::size_t(a * kCharacterCount + b)] =
            laidGlyphs == QVector<quint32>{g.glyphs[a], g.glyphs[b]} &&
            laidPositions[1] - laidPositions[0] == QPointF(g.advances[a], 0);
      }
    }
  }
  m_fonts.push_back(std::move(g));
  return m_fonts.back();
}

const RankingRowDelegate::Look* RankingRowDelegate::lookFor(
    const QStyleOptionViewItem& option) const {
  const qint64 palette = option.palette.cacheKey();
  for (const Look& known : m_looks) {
    // The row's size counts but not its place, since the baseline is kept relative to the row's
    // corner. The palette's key changes when the palette is modified, so new colours make a new
    // look.
    if (known.style == styleOf(option) && known.palette == palette &&
        known.state == int(option.state) && known.size == option.rect.size() &&
        known.font == option.font) {
      return &known;
    }
  }
  if (m_looks.size() >= kMostLooks) return nullptr;
  m_looks.push_back(measure(option, glyphsFor(option.font)));
  return &m_looks.back();
}

// The identifying fields are set before anything can fail, because lookFor remembers a refused
// look as well and so doesn't repeat the comparison at every paint.
RankingRowDelegate::Look RankingRowDelegate::measure(const QStyleOptionViewItem& option,
                                                     const Glyphs& glyphs) const {
  Look look;
  look.style = styleOf(option);
  look.font = option.font;
  look.palette = option.palette.cacheKey();
  look.state = int(option.state);
  look.size = option.rect.size();
  look.pen = option.palette.color(colorGroupOf(option.state), QPalette::Text);
  if (!glyphs.usable || look.size.isEmpty()) return look;

  // Where the style puts a line of text in a row of this look, and how wide a text it draws
  // uncut: its text rectangle, less the margins it keeps inside it, the line centred in it.
  const QWidget* widget = option.widget;
  QStyle* style = styleOf(option);
  QStyleOptionViewItem probe = option;
  probe.rect = QRect(QPoint(0, 0), look.size);
  probe.text = QStringLiteral("0");
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, widget);
  // Far more text than fits, 400 zeros for a row 100 pixels wide, so the rectangle comes back as
  // wide as the style lets text be.
  probe.text = QString(4 * look.size.width(), QLatin1Char('0'));
  const QRect widest = style->subElementRect(QStyle::SE_ItemViewItemText, &probe, widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  QTextLayout layout(QStringLiteral("0"), option.font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const qreal top = textRect.top() + (textRect.height() - line.height()) / 2;
  look.baseline = QPointF(textRect.left() + margin, top + line.ascent());
  // A width of 100 and a margin of 3 leave 100 - 6 - 1 = 93.
  look.room = widest.width() - 2 * margin - 1;

  // The samples drawn by the style and from the glyphs, on the row's background with room
  // around it, must give the same pixels.
  constexpr int kAround = 4;
  const QSize canvas = look.size + QSize(2 * kAround, 2 * kAround);
  const QColor background = option.palette.color(colorGroupOf(option.state), QPalette::Base);
  int compared = 0;
  for (const char* sample : kSamples) {
    const QString text = QString::fromLatin1(sample);
    QImage byStyle(canvas, QImage::Format_ARGB32_Premultiplied);
    QImage byGlyphs(canvas, QImage::Format_ARGB32_Premultiplied);
    byStyle.fill(background);
    byGlyphs.fill(background);
    bool fits = false;
    {
      // The braces end each painter before its image is compared.
      QPainter painter(&byGlyphs);
      painter.translate(kAround, kAround);
      painter.setPen(look.pen);
      fits = drawGlyphs(painter, glyphs, text, look.baseline, look.room);
    }
    // A sample that drawGlyphs refuses is no mismatch: paint would leave such a text to the style
    // too.
    if (!fits) continue;
    {
      QPainter painter(&byStyle);
      painter.translate(kAround, kAround);
      QStyleOptionViewItem drawn = option;
      drawn.rect = probe.rect;
      drawn.text = text;
      style->drawControl(QStyle::CE_ItemViewItem, &drawn, &painter, widget);
    }
    if (byStyle != byGlyphs) return look;
    ++compared;
  }
  // A row too narrow for every sample has proved nothing, so it stays with the style.
  look.glyphs = compared > 0;
  return look;
}

// Every check comes before the single draw call, so false means nothing was painted and the caller
// can still use the style.
bool RankingRowDelegate::drawGlyphs(QPainter& painter, const Glyphs& glyphs, const QString& text,
                                    QPointF at, qreal room) const {
  if (!glyphs.usable) return false;
  QVector<quint32> indexes;
  QVector<QPointF> positions;
  indexes.reserve(text.size());
  positions.reserve(text.size());
  qreal x = 0;
  int previous = -1;
  for (QChar c : text) {
    const int slot = slotOf(c);
    if (slot < 0) return false;
    if (previous >= 0 && !glyphs.pairs[std::size_t(previous * kCharacterCount + slot)])
      return false;
    previous = slot;
    indexes.append(glyphs.glyphs[slot]);
    positions.append(QPointF(x, 0));
    x += glyphs.advances[slot];
  }
  // x is now the sum of the advances: six characters of 7 give 42, which passes with a room of 42
  // and is refused with 41.
  if (x > room) return false;
  QGlyphRun run;
  run.setRawFont(glyphs.raw);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  painter.drawGlyphRun(at, run);
  return true;
}

}  // namespace quillmere
