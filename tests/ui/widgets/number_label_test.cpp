// A number too wide for its label is shown cut at its end, never in its middle: the sign and the
// leading digits stay, an ellipsis marks the cut, and the whole text is in the tooltip and the
// accessible value. A number that fits is drawn whole.
#include "ui/widgets/number_label.h"

#include <QAccessible>
#include <algorithm>
#include <vector>

#include "commands/commands.h"
#include "shown_form.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

using NumberLabelFixture = ShownFormFixture;

// The columns of `image` that hold ink (pixels darker than half its ground's brightness), each
// as its x followed by the rows of its ink, top to bottom.
std::vector<std::vector<int>> inkedRows(const QImage& image) {
  const int ground = qGray(image.pixel(0, 0));
  std::vector<std::vector<int>> columns;
  for (int x = 0; x < image.width(); ++x) {
    std::vector<int> column{x};
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < ground / 2) column.push_back(y);
    }
    if (column.size() > 1) columns.push_back(column);
  }
  return columns;
}

TEST_F(NumberLabelFixture, AWeightTooWideForItsLabelKeepsItsSignAndLeadingDigits) {
  form.document().session().net.ON.Bias = -6395437151.255;
  form.document().ShowWeights();
  auto* label = control<NumberLabel>("lblBiasO");
  EXPECT_EQ(label->text(), "-6395437151.255");  // the text as the program wrote it
  const QString shown = label->shownText();
  EXPECT_TRUE(label->isElided());
  EXPECT_TRUE(shown.startsWith("-6395")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(label->text().startsWith(shown.chopped(1)));

  // What is drawn begins with the sign, a short dash where a digit would be tall, and ends with
  // the ellipsis, dots on the baseline; nothing touches the label's edges.
  const QImage drawn = label->grab().toImage();
  const std::vector<std::vector<int>> ink = inkedRows(drawn);
  ASSERT_GE(ink.size(), 3u);
  EXPECT_GT(ink.front().front(), 0);
  EXPECT_LT(ink.back().front(), drawn.width() - 1);
  const auto height = [](const std::vector<int>& column) { return column.back() - column[1]; };
  int tallest = 0;
  for (const auto& column : ink) tallest = std::max(tallest, height(column));
  EXPECT_LE(height(ink.front()), 2) << "the first glyph is not a minus sign";
  EXPECT_LE(height(ink.back()), 2) << "the last glyph is not a dot of the ellipsis";
  EXPECT_GE(tallest, 6);  // the digits between them
  EXPECT_GT(ink.back()[1], ink.front()[1]) << "the dots sit below the dash";

  // The whole text is read out.
  EXPECT_TRUE(toolTipAt(label).startsWith("-6395437151.255\nON.Bias = -6395437151.255"))
      << toolTipAt(label).toStdString();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Value),
            "-6395437151.255");
}

TEST_F(NumberLabelFixture, ATextThatFitsIsShownWholeAndOnlyATooWideOneIsCut) {
  struct Case {
    const char* label;
    std::string text;
    bool cut;
    const char* start;  // what a cut text keeps
  };
  const std::vector<Case> cases{
      {"lblBiasO", "-.123", false, ""},
      {"lblBiasO", "-123.456", false, ""},
      {"lblHidden1_1", "NaN", false, ""},
      {"lblHidden1_1", "-6395437151.255", true, "-6395"},
      {"lblNetOut_2", "1.8000", false, ""},
      {"lblNetOut_2", FormatError(2e30), true, "2000000"},
      {"lblTotError", FormatError(2e30), true, "2000000"},
      {"lblTotError", "lblTotError", false, ""},  // a caption, drawn as a plain label draws it
      {"lblLearnRate", "-Inf", false, ""},
  };
  for (const Case& c : cases) {
    auto* label = control<NumberLabel>(c.label);
    label->setText(QString::fromStdString(c.text));
    const QString shown = label->shownText();
    EXPECT_EQ(label->isElided(), c.cut) << c.label << " " << c.text;
    if (c.cut) {
      EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
      EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
      EXPECT_TRUE(label->text().startsWith(shown.chopped(1))) << shown.toStdString();
      EXPECT_TRUE(toolTipAt(label).startsWith(label->text())) << c.label;
    } else {
      EXPECT_EQ(shown, label->text()) << c.label;
    }
  }
}

TEST_F(NumberLabelFixture, ACutKeepsAsManyDigitsAsTheLabelHasRoomFor) {
  auto* label = control<NumberLabel>("lblNetOut_0");
  label->setText(QString::fromStdString(FormatError(2e30)));
  const QString inNarrow = label->shownText();
  label->resize(label->width() + 40, label->height());
  const QString inWider = label->shownText();
  EXPECT_GT(inWider.size(), inNarrow.size());
  EXPECT_TRUE(inWider.startsWith(inNarrow.chopped(1)));
  // Text that is not a number is cut the same way.
  label->setText("a caption much wider than its label");
  EXPECT_TRUE(label->isElided());
  EXPECT_TRUE(label->shownText().startsWith("a caption"));
}

}  // namespace
}  // namespace quillmere
