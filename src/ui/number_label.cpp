/*
 * Paints short numeric texts straight from cached glyph indexes and advances, and hands the rest
 * to QLabel. The first paint after construction or a font change fills the cache, and later paints
 * reuse it. Each painted character is turned into a slot number that indexes the glyphs and
 * advances alike.
 */
#include "number_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <cmath>
#include <iterator>

namespace quillmere {
namespace {

constexpr char16_t kCharacters[] = u"0123456789.-NaIf";
// Less one for the terminating zero: 17 array elements give 16 characters.
constexpr int kCharacterCount = static_cast<int>(std::size(kCharacters)) - 1;

int glyphSlot(QChar c) {
  for (int i = 0; i < kCharacterCount; ++i) {
    if (c.unicode() == kCharacters[i]) return i;
  }
  return -1;
}

}  // namespace

NumberLabel::NumberLabel(QWidget* parent) : QLabel(parent) {}

void NumberLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) m_prepared = false;
  QLabel::changeEvent(event);
}

bool NumberLabel::prepareGlyphs() {
  if (m_prepared) return m_usable;
  // Set before the lookup, so a font that fails it is not tried again at every paint.
  m_prepared = true;
  m_rawFont = QRawFont::fromFont(font());
  const QString characters = QString::fromUtf16(kCharacters, kCharacterCount);
  m_glyphs = m_rawFont.glyphIndexesForString(characters);
  m_usable = m_rawFont.isValid() && m_glyphs.size() == kCharacterCount &&
             !m_glyphs.contains(0u);  // every character has a glyph of its own
  if (m_usable) m_advances = m_rawFont.advancesForGlyphIndexes(m_glyphs);
  const QFontMetricsF metrics(font());
  m_lineHeight = metrics.height();
  m_ascent = metrics.ascent();
  return m_usable;
}

void NumberLabel::paintEvent(QPaintEvent* event) {
  const QString shown = text();
  if (shown.isEmpty()) return;  // the background is filled already
  if (!prepareGlyphs()) return QLabel::paintEvent(event);

  QVector<quint32> glyphs;
  QVector<QPointF> positions;
  glyphs.reserve(shown.size());
  positions.reserve(shown.size());
  qreal x = 0;
  for (QChar c : shown) {
    const int slot = glyphSlot(c);
    // Falls back before any painter is opened, so nothing is half drawn: "1e5" leaves here at the
    // "e".
    if (slot < 0) return QLabel::paintEvent(event);
    glyphs.append(m_glyphs[slot]);
    positions.append(QPointF(x, 0));
    x += m_advances[slot].x();
  }

  // Centred as the label centres a line of text: across by the advance, down by the line height.
  const QRectF area = contentsRect();
  // Rounded to whole pixels: a width of 100 and a text of 35 give 32.5, so 33. A text wider than
  // the area gets a negative offset and sticks out on both sides.
  const qreal left = area.left() + std::round((area.width() - x) / 2);
  const qreal baseline = area.top() + std::round((area.height() - m_lineHeight) / 2) + m_ascent;
  QGlyphRun run;
  run.setRawFont(m_rawFont);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawGlyphRun(QPointF(left, baseline), run);
}

}  // namespace quillmere
