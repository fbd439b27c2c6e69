/*
 * Draws a label's text from a small table of glyphs when all its characters are in kCharacters,
 * and leaves other texts to QLabel or the style. prepareGlyphs fills the table when it is first
 * needed after a font change, glyphLine places the text's glyphs and cuts them to the label's
 * width, and paintEvent draws the result. shownText, and through it isElided and the tooltip, use
 * the same glyphLine, so they agree with what is painted. The cached members are valid only after
 * prepareGlyphs has run.
 */
#include "number_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <cmath>
#include <iterator>

namespace quillmere {
namespace {

// The place of a character here is its slot in m_glyphs and m_advances, so kPointSlot must change
// if the full stop moves.
constexpr char16_t kCharacters[] = u"0123456789.-NaIf";
// Less the terminating zero: 17 elements, 16 characters.
constexpr int kCharacterCount = static_cast<int>(std::size(kCharacters)) - 1;
constexpr int kPointSlot = 10;  // the full stop in kCharacters
const QString kEllipsis = QStringLiteral("\u2026");

int glyphSlot(QChar c) {
  for (int i = 0; i < kCharacterCount; ++i) {
    if (c.unicode() == kCharacters[i]) return i;
  }
  return -1;
}

}  // namespace

NumberLabel::NumberLabel(QWidget* parent) : QLabel(parent) {
  // Its texts are numbers and names, never markup: no new text is searched for tags.
  setTextFormat(Qt::PlainText);
}

void NumberLabel::changeEvent(QEvent* event) {
  // Glyph indexes mean nothing in another font; the table is filled again at the next use.
  if (event->type() == QEvent::FontChange) m_prepared = false;
  QLabel::changeEvent(event);
}

bool NumberLabel::prepareGlyphs() const {
  if (m_prepared) return m_usable;
  // Set before the outcome is known, so a font that proves unusable is not tried again until it
  // changes.
  m_prepared = true;
  m_rawFont = QRawFont::fromFont(font());
  const QString characters = QString::fromUtf16(kCharacters, kCharacterCount);
  m_glyphs = m_rawFont.glyphIndexesForString(characters);
  m_usable = m_rawFont.isValid() && m_glyphs.size() == kCharacterCount &&
             !m_glyphs.contains(0u);  // every character has a glyph of its own
  if (m_usable) {
    m_advances = m_rawFont.advancesForGlyphIndexes(m_glyphs);
    m_ellipsis = m_rawFont.glyphIndexesForString(kEllipsis);
    // Glyph 0 stands for a missing character; three full stops then mark the cut.
    if (m_ellipsis.size() != 1 || m_ellipsis[0] == 0) {
      m_ellipsis = {m_glyphs[kPointSlot], m_glyphs[kPointSlot], m_glyphs[kPointSlot]};
    }
    m_ellipsisAdvances = m_rawFont.advancesForGlyphIndexes(m_ellipsis);
    m_ellipsisWidth = 0;
    for (const QPointF& advance : m_ellipsisAdvances) m_ellipsisWidth += advance.x();
  }
  const QFontMetricsF metrics(font());
  m_lineHeight = metrics.height();
  m_ascent = metrics.ascent();
  return m_usable;
}

std::optional<NumberLabel::GlyphLine> NumberLabel::glyphLine() const {
  if (!prepareGlyphs()) return std::nullopt;
  const QString shown = text();
  GlyphLine line;
  line.glyphs.reserve(shown.size());
  line.positions.reserve(shown.size());
  qreal x = 0;
  for (QChar c : shown) {
    const int slot = glyphSlot(c);
    // One character outside the table, such as the comma in "1,5", gives up the whole line, so a
    // text is never drawn half in each way.
    if (slot < 0) return std::nullopt;
    line.glyphs.append(m_glyphs[slot]);
    line.positions.append(QPointF(x, 0));
    x += m_advances[slot].x();
  }
  line.width = x;
  line.characters = static_cast<int>(shown.size());
  const qreal room = contentsRect().width();
  if (x <= room) return line;

  // Too wide: keep the longest start that leaves room for the ellipsis after it and a pixel on
  // either side. Glyph k starts where the k glyphs before it end.
  const qreal cutRoom = room - 2;
  int keep = 0;
  // With advances of 7, an ellipsis of 9 and a room of 40, "12345678" is 56 wide; cutRoom is 38,
  // and 4 digits stay because 28 + 9 fits while 35 + 9 does not. In a very narrow label keep stays
  // 0 and the ellipsis stands alone.
  while (keep + 1 < line.characters && line.positions[keep + 1].x() + m_ellipsisWidth <= cutRoom) {
    ++keep;
  }
  // Read before the resize below drops this entry: the ellipsis starts where the first dropped
  // glyph stood.
  x = line.positions[keep].x();
  line.glyphs.resize(keep);
  line.positions.resize(keep);
  for (qsizetype i = 0; i < m_ellipsis.size(); ++i) {
    line.glyphs.append(m_ellipsis[i]);
    line.positions.append(QPointF(x, 0));
    x += m_ellipsisAdvances[i].x();
  }
  line.width = x;
  line.characters = keep;
  line.elided = true;
  return line;
}

QString NumberLabel::shownText() const {
  if (const std::optional<GlyphLine> line = glyphLine()) {
    if (!line->elided) return text();
    const QString mark = m_ellipsis.size() == 1 ? kEllipsis : QStringLiteral("...");
    return text().left(line->characters) + mark;
  }
  return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool NumberLabel::isElided() const {
  return shownText() != text();
}

QString NumberLabel::toolTipWithText(const QString& tip) const {
  if (!isElided()) return tip;
  return tip.isEmpty() ? text() : text() + QLatin1Char('\n') + tip;
}

bool NumberLabel::event(QEvent* event) {
  // Handled here only for a cut text, so that even a label without a tooltip of its own can show
  // the whole number.
  if (event->type() == QEvent::ToolTip && isElided()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipWithText(toolTip()),
                       this);
    return true;
  }
  return QLabel::event(event);
}

void NumberLabel::paintEvent(QPaintEvent* event) {
  if (text().isEmpty()) return;  // the background is filled already
  const std::optional<GlyphLine> line = glyphLine();
  if (!line) {
    const QString shown = shownText();
    // QLabel does not shorten plain text by itself, so only a text that fits goes to it; a cut one
    // is drawn through the style.
    if (shown == text()) return QLabel::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
    return;
  }

  // Centred as the label centres a line of text: across by the advance, down by the line height.
  const QRectF area = contentsRect();
  const qreal left = area.left() + std::round((area.width() - line->width) / 2);
  // Glyph positions are relative to the baseline, hence the ascent added to the top of the line.
  const qreal baseline = area.top() + std::round((area.height() - m_lineHeight) / 2) + m_ascent;
  QGlyphRun run;
  run.setRawFont(m_rawFont);
  run.setGlyphIndexes(line->glyphs);
  run.setPositions(line->positions);
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawGlyphRun(QPointF(left, baseline), run);
}

}  // namespace quillmere
