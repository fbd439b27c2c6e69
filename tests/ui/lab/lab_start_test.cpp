// A start of the lab, opened in the window from its report and trained there click by click,
// shows exactly the texts and numbers the lab computed for it.
#include <QTemporaryDir>
#include <bit>

#include "lab/lab_options.h"
#include "lab/start.h"
#include "shown_form.h"
#include "text/number_text.h"
#include "ui/main_window/report_transfer.h"

namespace quillmere {
namespace {

struct LabStartFixture : ShownFormFixture {
  QTemporaryDir dir;

  // Opens the start's report as Ctrl+O does, then clicks Train `runs` times.
  void openAndTrain(const StartPlan& plan, const StartResult& result) {
    const QString file = dir.filePath(QStringLiteral("start-%1.txt").arg(result.outcome.index));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(StartReport("XOR", plan, result.outcome)));
    out.close();
    auto* transfer = form.findChild<ReportTransfer*>("reportTransfer");
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(transfer->openFile(file));
    auto* train = control<QPushButton>("btnTrain");
    for (long long run = 0; run < result.outcome.units; ++run) train->click();
  }

  void expectTheLabsTexts(const StartResult& result) {
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(control<QLabel>(QStringLiteral("lblNetOut_%1").arg(row))->text().toStdString(),
                result.shown.rowErrors[std::size_t(row)]);
    }
    EXPECT_EQ(control<QLabel>("lblTotError")->text().toStdString(), result.shown.totalError);
    EXPECT_EQ(control<QLabel>("lblLearnRate")->text().toStdString(), result.shown.learnRate);
    for (int cell = 0; cell < 12; ++cell) {
      EXPECT_EQ(control<QLineEdit>(QStringLiteral("TrainData_%1").arg(cell))->text().toStdString(),
                result.shown.cells[std::size_t(cell)]);
    }
    for (const ParameterInfo& p : kParameters) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ValueOf(form.document().session().net, p.id)),
                std::bit_cast<std::uint64_t>(result.final[Index(p.id)]))
          << p.name;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(form.document().session().LearnRate),
              std::bit_cast<std::uint64_t>(result.learnRate));
  }
};

TEST_F(LabStartFixture, AStartTheLabCouldNotTeachTrainsToTheSameTextsInTheWindow) {
  // XOR's starts learn after 200 to 500 runs: within 230 runs most are not learnt.
  StartPlan plan;
  plan.cells = PresetCells(Preset::Xor);
  plan.maxRuns = 230;
  plan.seed = 3;
  std::optional<StartResult> failed;
  for (std::uint64_t index = 0; index < 20 && !failed; ++index) {
    auto result = RunStart(plan, index);
    ASSERT_TRUE(result);
    if (!result->outcome.learnt) failed = std::move(result);
  }
  ASSERT_TRUE(failed);
  ASSERT_EQ(failed->outcome.units, 230);
  openAndTrain(plan, *failed);
  expectTheLabsTexts(*failed);
  EXPECT_GE(ReadShownNumber(failed->shown.totalError), kLearntLimit);
}

TEST_F(LabStartFixture, ALearntStartIsLearntAtTheSameRunInTheWindow) {
  // OR with a typed table: a cell with spaces around its number trains as the number.
  StartPlan plan;
  plan.cells = PresetCells(Preset::Or);
  plan.cells[5] = " 0.9 ";
  plan.range = 3.0f;
  const auto result = RunStart(plan, 17);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->outcome.learnt);
  openAndTrain(plan, *result);
  expectTheLabsTexts(*result);
  EXPECT_LT(ReadShownNumber(control<QLabel>("lblTotError")->text().toStdString()), kLearntLimit);
}

}  // namespace
}  // namespace quillmere
