#pragma once

#include <QFont>
#include <QRawFont>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVector>
#include <array>
#include <vector>

namespace quillmere {

// Draws List1's entries. The style lays out an entry's text anew every time it draws it, twice
// over, which is most of what a frame of continuous training costs in the list. An entry made
// only of the characters of an error text and a row number, drawn plain (not selected, no
// focus, no hover, no check or icon, left to right) and fitting its row, is drawn here from
// glyphs looked up once, at the place where the style puts the text.
//
// That this gives the style's pixels is checked, not assumed: once per font, each pair of the
// characters is laid out as the style lays out a line, and a text with a pair that the layout
// places otherwise (kerning) or draws with other glyphs (a ligature) is left to the style; once
// per look of a row (its style, font, palette, state and size), sample entries are drawn by the
// style and from the glyphs side by side, and where a pixel differs the style draws every entry of
// that look.
class RankingRowDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit RankingRowDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The entries drawn from glyphs so far.
  long long glyphEntries() const { return m_glyphEntries; }

 private:
  // The glyphs of one font: each entry character's glyph and advance, in the order of the
  // characters "0123456789.- NaIf".
  struct Glyphs {
    QFont font;
    QRawFont raw;
    QVector<quint32> glyphs;
    QVector<qreal> advances;
    std::array<bool, 17 * 17> pairs{};  // a layout of these two places them by their advances
    bool usable = false;                // every character has a glyph of its own
  };
  // One look of a row, and whether entries of it are drawn from glyphs.
  struct Look {
    const QStyle* style = nullptr;
    QFont font;
    qint64 palette = 0;
    int state = 0;
    QSize size;
    QColor pen;
    QPointF baseline;  // where the text starts, from the row's corner
    qreal room = 0;    // the widest text the style draws without cutting it
    bool glyphs = false;
  };

  const Glyphs& glyphsFor(const QFont& font) const;
  const Look* lookFor(const QStyleOptionViewItem& option) const;
  Look measure(const QStyleOptionViewItem& option, const Glyphs& glyphs) const;
  // Draws `text` from the glyphs with its baseline starting at `at`; false when a character
  // has no glyph here or the text is wider than `room`.
  bool drawGlyphs(QPainter& painter, const Glyphs& glyphs, const QString& text, QPointF at,
                  qreal room) const;

  mutable std::vector<Glyphs> m_fonts;
  mutable std::vector<Look> m_looks;
  mutable long long m_glyphEntries = 0;
};

}  // namespace quillmere
