// The error curve as a picture: single runs, marks, the captions, the legend and the direction of
// the language, on screen, in the PNG and in the SVG.

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>

#include "curve_pictures.h"
#include "learning/run_history.h"
#include "ui/learning/error_curve.h"

namespace quillmere {
namespace {

const QSize kSize(600, 300);
const QRectF kArea(QPointF(0, 0), QSizeF(kSize));

std::vector<QPolygonF> allLines(const CurveSeries& series) {
  std::vector<QPolygonF> lines = series.highs;
  lines.insert(lines.end(), series.lows.begin(), series.lows.end());
  lines.insert(lines.end(), series.means.begin(), series.means.end());
  return lines;
}

// The widget's own drawing, as the screen shows it.
QImage onScreen(ErrorCurve& curve, QSize size) {
  curve.resize(size);
  return curve.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pixels of a dot at `p`: coloured on all four sides of its centre, which no line is.
bool dotAt(const QImage& image, QPointF p) {
  for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)}) {
    const QPointF at = p + d;
    if (!IsCurveColour(image.pixelColor(static_cast<int>(std::floor(at.x())),
                                        static_cast<int>(std::floor(at.y())))))
      return false;
  }
  return true;
}

// A record's shape: its name, and the largest row error of each run.
struct CurveShape {
  const char* name;
  double (*largest)(int);
};

class CurvePictureTest : public testing::Test {
 protected:
  void changed() { curve.historyChanged(); }
  // The curve's drawing of a record of `runs` runs of that shape, and nothing before them.
  ErrorCurve::Drawing drawnAfter(int runs, const CurveShape& shape) {
    history.clear();
    AddRuns(history, runs, shape.largest);
    changed();
    return curve.drawingOf(kArea);
  }
  RunHistory history;
  ErrorCurve curve{history};
};

// A run alone, at the start or between two marks, is a dot of each curve on the screen, in the
// PNG and in the SVG.
TEST_F(CurvePictureTest, ARunAloneIsADotOnScreenInThePictureAndInTheDrawing) {
  struct Case {
    const char* name;
    int before, after;  // runs before and after the lone one, each behind a mark
  };
  for (const Case& c : {Case{"the only run", 0, 0}, Case{"between an undo and a redo", 10, 10}}) {
    SCOPED_TRACE(c.name);
    history.clear();
    AddRuns(history, c.before, [](int) { return 0.5; });
    if (c.before > 0) history.markEvent(MarkKind::Undo, "Undo Train");
    AddRuns(history, 1, [](int) { return 0.5; });
    if (c.after > 0) history.markEvent(MarkKind::Redo, "Redo Train");
    AddRuns(history, c.after, [](int) { return 0.5; });
    changed();
    const std::int64_t lone = c.before + 1;
    for (const QImage& image : {curve.picture(kSize, 1), onScreen(curve, kSize)}) {
      EXPECT_TRUE(dotAt(image, curve.pointOf(kArea, lone, 0.5)));
      EXPECT_TRUE(dotAt(image, curve.pointOf(kArea, lone, 0.25)));
    }
    EXPECT_TRUE(curve.svg(kSize).contains("<ellipse") || curve.svg(kSize).contains("<circle"));
  }
}

// Every kind of mark is an upright line with its label, and the curves break there: no line
// joins the run before a mark to the run after it.
TEST_F(CurvePictureTest, EveryMarkIsLabelledAndTheCurvesBreakThere) {
  struct Case {
    MarkKind kind;
    const char* label;
  };
  const Case cases[] = {{MarkKind::Problem, "AND"},
                        {MarkKind::ResetWeights, "Reset Weights"},
                        {MarkKind::RestoredReport, "Restored report"},
                        {MarkKind::LabStart, "XOR start 201 of seed 1"},
                        {MarkKind::Undo, "Undo Train"},
                        {MarkKind::Redo, "Redo Train"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    history.clear();
    AddRuns(history, 10, [](int run) { return 0.9 - 0.02 * run; });
    if (c.kind == MarkKind::Problem) {
      history.markProblem(c.label);
    } else {
      history.markEvent(c.kind, c.label);
    }
    AddRuns(history, 10, [](int run) { return 0.3 + 0.02 * run; });
    changed();
    const QImage image = curve.picture(kSize, 1);
    const ErrorCurve::Drawing d = curve.drawingOf(kArea);
    const QRectF plot = d.layout.frame.plot;
    const auto columns = [&](std::int64_t from, std::int64_t to) {
      const double left = curve.pointOf(kArea, from, 0).x() + 4;
      const double right = curve.pointOf(kArea, to, 0).x() - 4;
      return QRectF(left, plot.top() - 4, right - left, plot.height() + 8).toAlignedRect();
    };
    EXPECT_GT(CountOutside(image, columns(5, 6), {d.legend}, IsCurveColour), 0);
    EXPECT_EQ(CountOutside(image, columns(10, 11), {d.legend}, IsCurveColour), 0);
    ASSERT_EQ(d.marks.size(), 1u);
    EXPECT_EQ(d.marks[0].text, c.label);
    EXPECT_NEAR(d.marks[0].x, curve.pointOf(kArea, 11, 0).x(), 0.01);
    ASSERT_TRUE(d.marks[0].label.has_value());
    EXPECT_GT(CountOutside(image, d.marks[0].label->toAlignedRect(), {}, IsInk), 0);
    EXPECT_TRUE(curve.svg(kSize).contains(QByteArray(">") + c.label + "</text>"));
  }
}

// Marks close together keep every line; their labels never cross one another, each lies above
// the plot inside the picture, and nothing else is written there.
TEST_F(CurvePictureTest, LabelsOfCloseMarksNeverOverprint) {
  AddRuns(history, 10, [](int run) { return 0.9 - 0.02 * run; });
  for (int k = 0; k < 6; ++k) {
    history.markEvent(k % 2 ? MarkKind::Redo : MarkKind::Undo, k % 2 ? "Redo Train" : "Undo Train");
    AddRuns(history, 1, [](int) { return 0.6; });
  }
  history.markEvent(MarkKind::ResetWeights, "Reset Weights");
  history.markProblem("AND");  // before the same run
  AddRuns(history, 30, [](int run) { return 1.2 - 0.02 * run; });
  changed();
  for (const QSize size : {QSize(400, 260), QSize(900, 300)}) {
    SCOPED_TRACE(size.width());
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const ErrorCurve::Drawing d = curve.drawingOf(area);
    ASSERT_EQ(d.marks.size(), 8u);
    std::vector<QRectF> labels;
    for (const MarkLine& m : d.marks) {
      if (!m.label) continue;
      EXPECT_GE(m.label->left(), d.layout.frame.plot.left());
      EXPECT_LE(m.label->right(), area.right());
      EXPECT_LE(m.label->bottom(), d.layout.frame.plot.top());
      for (const QRectF& other : labels)
        EXPECT_FALSE(other.intersects(*m.label)) << m.text.toStdString();
      labels.push_back(*m.label);
    }
    EXPECT_GE(labels.size(), 2u);  // a row each at least
    const QImage image = curve.picture(size, 1);
    const QRect above(static_cast<int>(d.layout.frame.plot.left()) + 2, 0, size.width(),
                      static_cast<int>(d.layout.frame.plot.top()) - 1);
    std::vector<QRectF> allowed;
    for (const QRectF& r : labels) allowed.push_back(r.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(CountOutside(image, above, allowed, IsInk), 0);
  }
}

// Before the first run the plot says so between its lines, crossing none, clear of the legend
// and of the learnt line's caption; its letters lie in the place worked out for them.
TEST_F(CurvePictureTest, TheEmptyCurveSaysSoBetweenItsLines) {
  curve.setProblem("XOR");
  for (const QSize size : {QSize(400, 250), QSize(600, 300), QSize(900, 200)}) {
    SCOPED_TRACE(size.width());
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const ErrorCurve::Drawing d = curve.drawingOf(area);
    const QRectF text = d.emptyText;
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(d.layout.frame.plot.contains(text));
    std::vector<double> lines{d.layout.frame.yOf(0.1)};
    for (const PlacedTick& t : d.layout.errorTicks) lines.push_back(t.at);
    for (double y : lines) EXPECT_TRUE(y < text.top() || y > text.bottom()) << y;
    EXPECT_FALSE(text.intersects(d.legend));
    EXPECT_FALSE(text.intersects(d.caption));
    const QImage image = curve.picture(size, 1);
    const QRect inside = d.layout.frame.plot.adjusted(3, 3, -3, -3).toRect();
    EXPECT_EQ(
        CountOutside(image, inside, {d.legend, d.caption, text.adjusted(-1, -1, 1, 1)}, IsInk), 0);
    EXPECT_GT(CountOutside(image, text.toAlignedRect(), {}, IsInk), 0);
  }
}

// The caption "learnt below 0.1" stands beside its line where no curve passes.
TEST_F(CurvePictureTest, TheLearntCaptionStandsWhereTheCurveIsNot) {
  const CurveShape cases[] = {
      {"falls across the line early", [](int r) { return 0.05 + 1.45 * std::exp(-r / 60.0); }},
      {"rises across the line at once", [](int r) { return 1.5 - 1.45 * std::exp(-r / 60.0); }},
      {"falls late", [](int r) { return r < 900 ? 0.6 - r * 0.0005 : 0.02; }}};
  for (const CurveShape& c : cases) {
    SCOPED_TRACE(c.name);
    const ErrorCurve::Drawing d = drawnAfter(1000, c);
    EXPECT_EQ(InkUnder(d.caption, allLines(d.series)), 0);
    EXPECT_FALSE(d.caption.intersects(d.legend));
    const double y = d.layout.frame.yOf(0.1);
    EXPECT_TRUE(d.caption.bottom() <= y || d.caption.top() >= y);
    EXPECT_EQ(CountOutside(curve.picture(kSize, 1), d.caption.toAlignedRect(), {}, IsCurveColour),
              0);
  }
}

// The legend is opaque: where the curves pass behind it, not a tint of them shows through, in
// the PNG; in the SVG it is a filled rectangle drawn over the curves, and names the problem.
TEST_F(CurvePictureTest, TheLegendHidesWhatPassesBehindItAndNamesTheProblem) {
  AddRuns(history, 30, [](int run) { return run % 2 ? 1.4 : 0.05; });
  changed();
  curve.setProblem("your own table");
  const ErrorCurve::Drawing d = curve.drawingOf(kArea);
  ASSERT_GT(InkUnder(d.legend, allLines(d.series)), 0);  // every corner has some of the curve
  for (qreal ratio : {1.0, 2.0}) {
    const QImage image = curve.picture(kSize, ratio).scaled(kSize);
    // Right of the legend's samples of the two lines: its names and nothing more.
    const QRectF names = d.legend.adjusted(26, 1.5, -1.5, -1.5);
    EXPECT_EQ(CountOutside(image, names.toAlignedRect(), {}, IsTinted), 0) << ratio;
    EXPECT_GT(CountOutside(image, names.toAlignedRect(), {}, IsInk), 0) << ratio;
  }
  const QString svg = QString::fromUtf8(curve.svg(kSize));
  // The legend's rectangle, where drawingOf() put it.
  const QRegularExpression rect(
      R"re(<g fill="([^"]*)" fill-opacity="([^"]*)"[^>]*>\s*<rect[^>]* x="([-\d.]+)" y="([-\d.]+)" width="([\d.]+)" height="([\d.]+)")re");
  qsizetype legendAt = -1;
  for (auto it = rect.globalMatch(svg); it.hasNext();) {
    const auto m = it.next();
    const QRectF r(m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                   m.captured(6).toDouble());
    if (std::abs(r.x() - d.legend.x()) > 0.01 || std::abs(r.y() - d.legend.y()) > 0.01 ||
        std::abs(r.width() - d.legend.width()) > 0.01)
      continue;
    EXPECT_EQ(m.captured(1), curve.palette().color(QPalette::Base).name());
    EXPECT_EQ(m.captured(2), "1");
    legendAt = m.capturedStart();
  }
  ASSERT_GE(legendAt, 0);
  // Drawn after every line of the curves (the lines of many points), and the name after it.
  const QRegularExpression curveLine(R"re(<polyline[^>]*points="(?:[-\d.]+,[-\d.]+ ){3,})re");
  for (auto it = curveLine.globalMatch(svg); it.hasNext();)
    EXPECT_LT(it.next().capturedStart(), legendAt);
  EXPECT_GT(svg.indexOf(">your own table</text>"), legendAt);
}

// The legend goes to the corner with nothing of the curves under it, the same on screen, in the
// PNG and in the SVG.
TEST_F(CurvePictureTest, TheLegendTakesTheCornerWhereTheCurvesAreNot) {
  const CurveShape cases[] = {{"falls", [](int r) { return 0.05 + 1.45 * std::exp(-r / 60.0); }},
                        {"falls, then a spike at the end",
                         [](int r) { return r > 390 ? 1.5 : 0.05 + std::exp(-r / 30.0); }},
                        {"rises", [](int r) { return 1.5 - 1.45 * std::exp(-r / 60.0); }},
                        {"high, then low at the start", [](int r) {
                           return r < 40 ? 0.03 : r < 80 ? 1.4 : 0.05;
                         }}};
  for (const CurveShape& c : cases) {
    SCOPED_TRACE(c.name);
    const ErrorCurve::Drawing d = drawnAfter(400, c);
    EXPECT_EQ(InkUnder(d.legend, allLines(d.series)), 0);
    const QImage picture = curve.picture(kSize, 1);
    EXPECT_EQ(onScreen(curve, kSize), picture);
    EXPECT_EQ(
        CountOutside(picture, d.legend.adjusted(26, 1.5, -1.5, -1.5).toAlignedRect(), {}, IsTinted),
        0);
  }
}

// Under a language written right to left the curve is drawn pixel for pixel as under one written
// left to right: its numbers, names and sentences unmirrored, each where its place is, and the
// error axis's numbers clear of its name.
TEST_F(CurvePictureTest, UnderRightToLeftTheChartStillReadsLeftToRight) {
  for (int runs : {0, 400}) {
    SCOPED_TRACE(runs);
    history.clear();
    if (runs > 0) {
      AddRuns(history, runs / 2, [](int r) { return 0.05 + 1.45 * std::exp(-r / 60.0); });
      history.markProblem("AND");
      AddRuns(history, runs / 2, [](int) { return 0.4; });
    }
    changed();
    curve.setProblem("XOR");
    const QImage ltr = curve.picture(kSize, 1);
    const QImage ltrScreen = onScreen(curve, kSize);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ErrorCurve mirrored(history);
    mirrored.setProblem("XOR");
    const QImage rtl = mirrored.picture(kSize, 1);
    const QImage rtlScreen = onScreen(mirrored, kSize);
    const Qt::LayoutDirection direction = mirrored.layoutDirection();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(direction, Qt::RightToLeft);
    EXPECT_EQ(rtl, ltr);
    EXPECT_EQ(rtlScreen, ltrScreen);
    const ErrorCurve::Drawing d = mirrored.drawingOf(kArea);
    const QRectF plot = d.layout.frame.plot;
    std::vector<QRectF> allowed{d.layout.errorTitle.adjusted(-1, -1, 1, 1)};
    for (const PlacedTick& t : d.layout.errorTicks) {
      EXPECT_FALSE(t.rect.intersects(d.layout.errorTitle)) << t.text.toStdString();
      allowed.push_back(t.rect.adjusted(-1, -1, 1, 1));
    }
    const QRect margin(0, static_cast<int>(plot.top() - 8), static_cast<int>(plot.left()) - 2,
                       static_cast<int>(plot.height()) + 10);
    EXPECT_EQ(CountOutside(rtl, margin, allowed, IsInk), 0);
  }
}

}  // namespace
}  // namespace quillmere
