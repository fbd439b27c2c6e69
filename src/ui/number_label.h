#pragma once

#include <QLabel>
#include <QRawFont>
#include <QVector>

namespace quillmere {

// A label for the numbers that change with every run. Texts made only of digits, the point, the
// minus sign and the letters of "NaN" and "Inf" are drawn from glyphs looked up once, centred as
// the label centres any text, without laying the text out anew at every paint; anything else is
// drawn as a plain label draws it.
class NumberLabel : public QLabel {
  Q_OBJECT

 public:
  explicit NumberLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool prepareGlyphs();

  QRawFont m_rawFont;
  QVector<quint32> m_glyphs;    // glyph of each character of kCharacters
  QVector<QPointF> m_advances;  // and its advance
  qreal m_lineHeight = 0;       // the font's line height and ascent, for centring
  qreal m_ascent = 0;
  bool m_prepared = false;
  bool m_usable = false;
};

}  // namespace quillmere
