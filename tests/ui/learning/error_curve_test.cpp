#include "ui/learning/error_curve.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "learning/run_history.h"
#include "text/number_text.h"

namespace quillmere {
namespace {

// A curve over a history of `runs` runs whose errors fall from 1.5 towards 0.05.
class ErrorCurveTest : public testing::Test {
 protected:
  void fill(int runs) {
    m_history.markProblem("XOR");
    for (int run = 1; run <= runs; ++run) {
      if (run == runs / 2 + 1) m_history.markProblem("AND");
      const double e = ReadShownNumber(FormatError(0.05 + 1.45 * std::exp(-run / 60.0)));
      m_history.addRun(e, static_cast<float>(e / 2));
    }
    m_curve.historyChanged();
  }

  RunHistory m_history;
  ErrorCurve m_curve{m_history};
};

TEST_F(ErrorCurveTest, TheCrossReadsOutTheRunAndBothErrorsAsTheWindowWritesThem) {
  fill(400);
  QSignalSpy spy(&m_curve, &ErrorCurve::readOutChanged);
  m_curve.setCrossRun(312);
  const RunPoint p = *m_history.at(312);
  const QString expected = QString("Run 312: largest row error %1, mean error %2")
                               .arg(QString::fromStdString(FormatError(p.largest)),
                                    QString::fromStdString(FormatError(p.mean)));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), expected);
  EXPECT_TRUE(m_curve.accessibleDescription().contains(expected));
  EXPECT_TRUE(m_curve.accessibleDescription().contains("400 runs"));
  EXPECT_TRUE(m_curve.accessibleDescription().contains("From run 201 the problem is AND"));
}

TEST_F(ErrorCurveTest, ThePointerAndTheKeysMoveTheCrossRunByRun) {
  fill(300);
  m_curve.resize(800, 320);
  m_curve.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_curve));
  const QRectF area(m_curve.rect());
  for (std::int64_t run : {1, 77, 150, 300}) {
    const QPointF at = m_curve.pointOf(area, run, 0.5);
    QTest::mouseMove(&m_curve, at.toPoint());
    EXPECT_EQ(m_curve.crossRun(), run);
  }
  m_curve.setFocus();
  QTest::keyClick(&m_curve, Qt::Key_Home);
  EXPECT_EQ(m_curve.crossRun(), 1);
  QTest::keyClick(&m_curve, Qt::Key_Left);  // stays on the first run
  EXPECT_EQ(m_curve.crossRun(), 1);
  QTest::keyClick(&m_curve, Qt::Key_Right);
  EXPECT_EQ(m_curve.crossRun(), 2);
  QTest::keyClick(&m_curve, Qt::Key_PageDown);
  EXPECT_EQ(m_curve.crossRun(), 32);
  QTest::keyClick(&m_curve, Qt::Key_End);
  EXPECT_EQ(m_curve.crossRun(), 300);
  QTest::keyClick(&m_curve, Qt::Key_Right);
  EXPECT_EQ(m_curve.crossRun(), 300);
}

// The curve's colour is drawn where the plot puts a run's largest error, on either scale, and the
// two scales put it at different heights.
TEST_F(ErrorCurveTest, TheLargestErrorIsDrawnWhereTheScalePutsIt) {
  fill(200);
  const QSize size(600, 300);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  double heights[2] = {};
  for (bool log : {false, true}) {
    SCOPED_TRACE(log ? "logarithmic" : "linear");
    m_curve.setLogarithmic(log);
    const QImage image = m_curve.picture(size, 1);
    for (std::int64_t run : {20, 100, 180}) {
      const QPointF p = m_curve.pointOf(area, run, m_history.at(run)->largest);
      bool found = false;
      for (int dy = -2; dy <= 2 && !found; ++dy) {
        const QColor c = image.pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()) + dy);
        found = c.red() - std::max(c.green(), c.blue()) > 50;  // the curve's red, antialiased
      }
      EXPECT_TRUE(found) << "run " << run << " at " << p.x() << ", " << p.y();
    }
    heights[log ? 1 : 0] = m_curve.pointOf(area, 100, m_history.at(100)->largest).y();
  }
  EXPECT_GT(std::abs(heights[0] - heights[1]), 5);
}

TEST_F(ErrorCurveTest, ThePictureIsSharpAtEveryScaleAndSavesAsSvg) {
  fill(50);
  const QImage twice = m_curve.picture(QSize(400, 200), 2);
  EXPECT_EQ(twice.size(), QSize(800, 400));
  EXPECT_EQ(twice.devicePixelRatio(), 2);
  const QByteArray svg = m_curve.svg(QSize(400, 200));
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("learnt below 0.1"));
}

// Every mark is in the words too, each as what happened there.
TEST_F(ErrorCurveTest, TheDescriptionTellsEveryMarkAsItsLabelSays) {
  fill(10);
  m_history.markEvent(MarkKind::Undo, "Undo Train");
  m_history.addRun(0.5, 0.25f);
  m_history.markEvent(MarkKind::LabStart, "XOR start 201 of seed 1");
  m_history.addRun(0.5, 0.25f);
  m_curve.historyChanged();
  const QString words = m_curve.accessibleDescription();
  EXPECT_TRUE(words.contains("From run 6 the problem is AND.")) << words.toStdString();
  EXPECT_TRUE(words.contains("Before run 11: Undo Train.")) << words.toStdString();
  EXPECT_TRUE(words.contains("Before run 12: XOR start 201 of seed 1.")) << words.toStdString();
  EXPECT_FALSE(words.contains("the problem is XOR")) << words.toStdString();
}

TEST_F(ErrorCurveTest, AnEmptyHistoryHasNoCrossAndSaysSo) {
  m_curve.setCrossRun(5);
  EXPECT_FALSE(m_curve.crossRun().has_value());
  EXPECT_EQ(m_curve.accessibleDescription(), "No training run yet.");
  fill(10);
  m_curve.setCrossRun(5);
  EXPECT_EQ(m_curve.crossRun(), 5);
  m_history.clear();
  m_curve.historyChanged();
  EXPECT_FALSE(m_curve.crossRun().has_value());
}

}  // namespace
}  // namespace quillmere
