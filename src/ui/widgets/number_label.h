#pragma once

#include <QLabel>
#include <QRawFont>
#include <QVector>
#include <optional>

namespace quillmere {

// A label for the numbers that change with every run. Texts made only of digits, the point, the
// minus sign and the letters of "NaN" and "Inf" are drawn from glyphs looked up once, centred as
// the label centres any text, without laying the text out anew at every paint; anything else is
// drawn as a plain label draws it. A text wider than the label is cut at its end, never in its
// middle: the sign and the leading digits stay, an ellipsis marks the cut, and the tooltip
// begins with the whole text. text() is always the whole text.
class NumberLabel : public QLabel {
  Q_OBJECT

 public:
  explicit NumberLabel(QWidget* parent = nullptr);

  // True when the text is wider than the label and is shown cut.
  bool isElided() const;
  // What the label shows of its text: all of it, or its start and an ellipsis.
  QString shownText() const;
  // `tip` as the tooltip of this label: after the whole text when the label shows it cut.
  QString toolTipWithText(const QString& tip) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // How the text is drawn from the glyphs: the glyphs and their positions, and the width.
  struct GlyphLine {
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    qreal width = 0;
    int characters = 0;  // of the text, before any ellipsis
    bool elided = false;
  };

  bool prepareGlyphs() const;
  // The line for the text, cut to the label's width; nothing when a character has no glyph.
  std::optional<GlyphLine> glyphLine() const;

  mutable QRawFont m_rawFont;
  mutable QVector<quint32> m_glyphs;    // glyph of each character of kCharacters
  mutable QVector<QPointF> m_advances;  // and its advance
  mutable QVector<quint32> m_ellipsis;  // the glyphs that mark a cut: "…", or "..." without it
  mutable QVector<QPointF> m_ellipsisAdvances;
  mutable qreal m_ellipsisWidth = 0;
  mutable qreal m_lineHeight = 0;  // the font's line height and ascent, for centring
  mutable qreal m_ascent = 0;
  mutable bool m_prepared = false;
  mutable bool m_usable = false;
};

}  // namespace quillmere
