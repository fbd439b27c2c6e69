// Ctrl+C outside the training cells and the pictures copies the report; inside a cell, the cell's
// selection; on a picture, the picture.
#include <QClipboard>
#include <QListWidget>

#include "shown_form.h"
#include "text/number_text.h"
#include "text/report.h"

namespace quillmere {
namespace {

using CopyFixture = ShownFormFixture;

// The report built from what the window shows right now.
QString expectedReport(MainForm& form) {
  ShownTexts shown;
  for (int i = 0; i < 12; ++i) shown.cells[std::size_t(i)] = ShownCell(form, i);
  for (int row = 0; row < 4; ++row) shown.rowErrors[std::size_t(row)] = ShownRowError(form, row);
  shown.totalError = ShownTotalError(form);
  shown.learnRate = form.findChild<QLabel*>("lblLearnRate")->text().toStdString();
  return QString::fromStdString(
      NetworkReport(form.document().session().net, shown, form.document().session().LearnRate));
}

TEST_F(CopyFixture, CtrlCOnAButtonOrTheListCopiesTheReport) {
  control<QPushButton>("btnTrain")->click();
  control<QLineEdit>("TrainData_7")->setText("typed");
  for (const char* focus : {"btnTrain", "List1", "sldBias1", "Command3"}) {
    QGuiApplication::clipboard()->setText("stale");
    control(focus)->setFocus();
    const auto bits = NetworkBits(form.document().session().net);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, expectedReport(form)) << focus;
    EXPECT_EQ(NetworkBits(form.document().session().net), bits) << focus;
  }
  // It is what the window shows: the numbers at full precision and the tables' texts.
  const QString copied = QGuiApplication::clipboard()->text();
  const Network& net = form.document().session().net;
  EXPECT_TRUE(copied.contains(QString::fromStdString(RoundTripText(net.HN(1).Weight(1)))));
  EXPECT_TRUE(copied.contains(QString::fromStdString(RoundTripText(net.ON.Bias))));
  EXPECT_TRUE(copied.contains("typed"));
  EXPECT_TRUE(copied.contains(control<QLabel>("lblNetOut_2")->text()));
  EXPECT_TRUE(copied.contains("Learning rate  " + control<QLabel>("lblLearnRate")->text()));
  EXPECT_TRUE(copied.contains("Total error    " + control<QLabel>("lblTotError")->text()));
}

// Before the first run the two labels hold their own names, which a report puts in words; pasted
// back, the report restores the network and the labels keep their names.
TEST_F(CopyFixture, BeforeTheFirstRunTheReportSaysNotMeasuredYetAndPastesBack) {
  control("btnTrain")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("Total error    \"not measured yet\"\n")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("Learning rate  \"not measured yet\"  (exact "))
      << copied.toStdString();
  EXPECT_FALSE(copied.contains("lblTotError")) << copied.toStdString();
  EXPECT_FALSE(copied.contains("lblLearnRate")) << copied.toStdString();
  const auto bits = NetworkBits(form.document().session().net);
  control<QPushButton>("btnTrain")->click();
  control("btnTrain")->setFocus();
  QGuiApplication::clipboard()->setText(copied);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  const auto restored = NetworkBits(form.document().session().net);
  for (std::size_t i : {0u, 1u, 2u, 5u, 6u, 7u, 10u, 11u, 12u}) EXPECT_EQ(restored[i], bits[i]);
  const ReportReading reading = ReadReport(copied.toStdString());
  ASSERT_TRUE(reading.contents);
  EXPECT_EQ(reading.contents->shown.totalError, "lblTotError");
  EXPECT_EQ(reading.contents->shown.learnRate, "lblLearnRate");
}

TEST_F(CopyFixture, CtrlCInATrainingCellCopiesTheCellsSelection) {
  QLineEdit* cell = control<QLineEdit>("TrainData_5");
  cell->setText("0.875");
  cell->setFocus();
  cell->setSelection(1, 3);  // ".87"
  QGuiApplication::clipboard()->setText("stale");
  QTest::keyClick(cell, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ".87");
  cell->selectAll();
  QTest::keyClick(cell, Qt::Key_Insert, Qt::ControlModifier);  // the other Copy key
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.875");
}

}  // namespace
}  // namespace quillmere
