#include "ui/widgets/wrapped_label.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace quillmere {
namespace {

// What it remembers is what a plain label works out, and it forgets it when the text, the
// width or the font changes.
TEST(WrappedLabel, AnswersAsAPlainWrappedLabelDoesAfterEveryChange) {
  WrappedLabel label;
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  plain.setWordWrap(true);
  const QString words = QStringLiteral(
      "HN(1) error term h(1 - h) x ON.Weight(1) x d(ON) x eta = 0.2071 x 0.7929 x -6.0663 x "
      "0.0028 x 0.4873 = -0.0001: within 0.15, kept");
  struct Step {
    QString text;
    int width;
    double pointSize;
  };
  for (const Step& step : {Step{words, 400, 9}, Step{words, 120, 9}, Step{"short", 120, 9},
                           Step{words, 120, 9}, Step{words, 120, 18}, Step{words, 400, 18}}) {
    label.setText(step.text);
    plain.setText(step.text);
    QFont font = label.font();
    font.setPointSizeF(step.pointSize);
    label.setFont(font);
    plain.setFont(font);
    EXPECT_EQ(label.heightForWidth(step.width), plain.heightForWidth(step.width))
        << step.text.size() << " characters at " << step.width << " pixels, " << step.pointSize;
  }
  EXPECT_LE(label.minimumSizeHint().width(), 20 * label.fontMetrics().averageCharWidth());
  EXPECT_GT(label.heightForWidth(60), label.heightForWidth(600));  // narrower, more lines
}

}  // namespace
}  // namespace quillmere
