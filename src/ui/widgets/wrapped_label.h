#pragma once

#include <QLabel>
#include <QString>

namespace quillmere {

// A plain-text label that wraps its words, and remembers the height its text takes at a width:
// a layout asks every label of a window for that height each time any of them changes, and a
// label works it out by laying its whole text out anew (and again for its least size). Asked
// again for the same text, font and width, this one answers from memory, and its least size
// takes no layout at all, so that a window whose lines change several times a second lays out
// only the lines that changed, once each.
class WrappedLabel : public QLabel {
  Q_OBJECT

 public:
  // A label of `text`, wrapped, read as plain text.
  explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);

  // The height its text takes at `width`, remembered for the next time.
  int heightForWidth(int width) const override;
  // As wide as it is, as high as its text then is: the label wraps to whatever width it is
  // given, and a layout need not try widths to find its shape.
  QSize sizeHint() const override;
  // As small as a few words on a line, without laying the text out.
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  mutable QString m_measuredText;
  mutable int m_measuredWidth = -1;
  mutable int m_measuredHeight = 0;
};

}  // namespace quillmere
