// Words and impossible numbers typed into the table never poison the network; numbers that are
// merely huge can break it down, and then a notice says so until Reset Weights starts again. The
// same notice explains a run that trained nothing.
#include <QAccessible>
#include <cmath>
#include <functional>
#include <vector>

#include "commands/commands.h"
#include "shown_form.h"
#include "text/number_text.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

bool finiteNetwork(const Network& net) {
  for (const ParameterInfo& p : kParameters) {
    if (!std::isfinite(ValueOf(net, p.id))) return false;
  }
  return true;
}

QString cellText(const MainForm& form, int index) {
  return form.findChild<QLineEdit*>(QStringLiteral("TrainData_%1").arg(index))->text();
}

void typeInto(MainForm& form, int index, const QString& typed) {
  auto* cell = form.findChild<QLineEdit*>(QStringLiteral("TrainData_%1").arg(index));
  cell->selectAll();
  QTest::keyClicks(cell, typed);
}

TEST(TypedWords, AWordOrAnImpossibleNumberInATargetNeverPoisonsTheNetwork) {
  for (const char* word : {"nan", "inf", "info", "1e99999"}) {
    for (int row = 0; row < 4; ++row) {
      Program program;
      MainForm& form = program.form;
      const int target = 3 * row + 2;
      typeInto(form, target, word);
      const QColor normal =
          form.findChild<QLineEdit*>("TrainData_0")->palette().color(QPalette::Base);
      form.findChild<QPushButton*>("Command1")->click();  // 400 runs
      const std::string where = std::string(word) + " in row " + std::to_string(row);
      ASSERT_EQ(program.counted.runs, 400) << where;
      EXPECT_TRUE(finiteNetwork(form.document().session().net)) << where;
      EXPECT_TRUE(std::isfinite(ReadShownNumber(ShownTotalError(form)))) << where;
      EXPECT_TRUE(std::isfinite(form.document().session().LearnRate)) << where;
      EXPECT_EQ(cellText(form, target), word) << where;
      // The test reads the word as target 0: the row's error is twice the output.
      Network copy = form.document().session().net;
      const double output = Evaluate(copy, RowInput(row, 1), RowInput(row, 2));
      EXPECT_EQ(ShownRowError(form, row), FormatError(float(std::abs(0 - output) * 2))) << where;
      // Training reads the word as no number: when the last run chose the row, its cell is
      // tinted; no other cell ever is.
      bool chosen = false;
      for (int rank : {2, 3}) chosen = chosen || ShownRankingEntry(form, rank).back() - '0' == row;
      for (int cell = 0; cell < 12; ++cell) {
        const bool tinted = form.findChild<QLineEdit*>(QStringLiteral("TrainData_%1").arg(cell))
                                ->palette()
                                .color(QPalette::Base) != normal;
        if (cell != target) {
          EXPECT_FALSE(tinted) << where << ", cell " << cell;
        } else if (chosen) {
          EXPECT_TRUE(tinted) << where;
        }
      }
    }
  }
}

struct NoticeFixture : ShownFormFixture {
  QLabel* notice() const { return control<QLabel>("breakdownNotice"); }
  QString totalErrorDescription() const {
    return QAccessible::queryAccessibleInterface(control("lblTotError"))
        ->text(QAccessible::Description);
  }
};

TEST_F(NoticeFixture, AHugeTargetBreaksTheNetworkDownAndTheNoticeSaysSoUntilReset) {
  EXPECT_TRUE(notice()->isHidden());
  typeInto(form, 5, "1e308");  // Train 2 target
  int runs = 0;
  for (; runs < 20 && finiteNetwork(form.document().session().net); ++runs) {
    control<QPushButton>("btnTrain")->click();
  }
  ASSERT_FALSE(finiteNetwork(form.document().session().net))
      << "still finite after " << runs << " runs";
  ASSERT_TRUE(notice()->isVisible());
  const QString says = notice()->text();
  EXPECT_TRUE(says.contains("broken down")) << says.toStdString();
  EXPECT_TRUE(says.contains("Train 2 target, which holds 1e308")) << says.toStdString();
  EXPECT_TRUE(says.contains("Reset Weights")) << says.toStdString();
  // Where the user looks, and what a screen reader hears.
  EXPECT_TRUE(notice()->geometry().intersects(control("lblNetOut_0")->geometry()));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(notice())->text(QAccessible::Name), says);
  EXPECT_EQ(totalErrorDescription(), says);
  // Without focus or a modal wait: the window goes on taking clicks.
  EXPECT_EQ(QApplication::focusWidget(), control("btnTrain"));

  control<QPushButton>("btnReset")->click();
  EXPECT_TRUE(finiteNetwork(form.document().session().net));
  EXPECT_TRUE(notice()->isHidden());
  EXPECT_EQ(totalErrorDescription(), "Largest row error");

  // The cause is still there: the next run's test finds the error beyond any number again.
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->isVisible());
  // A long cell is named by its start.
  typeInto(form, 5, "1e308" + QString(40, 'x'));
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->text().contains("which holds 1e308" + QString(18, 'x') + QChar(0x2026)))
      << notice()->text().toStdString();
  typeInto(form, 5, "0.9");
  control<QPushButton>("btnReset")->click();
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->isHidden());
}

void click(MainForm& form, const char* name) {
  form.findChild<QPushButton*>(name)->click();
}

// Continuous training on until it stops, for at most ten seconds; false when it never stops.
bool continuousUntilItStops(MainForm& form) {
  click(form, "continuous");
  const bool stopped = QTest::qWaitFor([&] { return !form.document().continuousRunning(); }, 10000);
  if (!stopped) click(form, "continuous");
  return stopped;
}

TEST(BrokenNetwork, TheNoticeNamesTheLikelyCauseForAsLongAsTheNetworkStaysBroken) {
  // A huge input breaks the network down in the run that trains its row. The runs after it
  // train other rows, whose inputs stand for the cells they read.
  struct Case {
    const char* how;
    std::function<void(MainForm&)> train;
  };
  const std::vector<Case> cases{
      {"run by run, and three more",
       [](MainForm& form) {
         for (int run = 0; run < 20 && finiteNetwork(form.document().session().net); ++run) {
           click(form, "btnTrain");
         }
         for (int run = 0; run < 3; ++run) click(form, "btnTrain");
       }},
      {"Train 400 times", [](MainForm& form) { click(form, "Command1"); }},
      {"continuous training", [](MainForm& form) { continuousUntilItStops(form); }},
  };
  for (const Case& c : cases) {
    Program program;
    MainForm& form = program.form;
    form.show();
    typeInto(form, 3, "1e308");  // Train 2 input 1
    c.train(form);
    ASSERT_FALSE(finiteNetwork(form.document().session().net)) << c.how;
    const auto* notice = form.findChild<QLabel*>("breakdownNotice");
    EXPECT_FALSE(notice->isHidden()) << c.how;
    EXPECT_TRUE(notice->text().contains("The likely cause is Train 2 input 1, which holds 1e308"))
        << c.how << ": " << notice->text().toStdString();
  }
}

TEST_F(NoticeFixture, ContinuousTrainingStopsByItselfWhenTheNetworkBreaksDownAndSaysSo) {
  typeInto(form, 5, "1e308");  // Train 2 target
  ASSERT_TRUE(continuousUntilItStops(form)) << "continuous training ran on a broken network";
  EXPECT_FALSE(finiteNetwork(form.document().session().net));
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "Continuous");
  const long long runs = program.counted.runs;
  QTest::qWait(50);
  EXPECT_EQ(program.counted.runs, runs);
  const QString says = notice()->text();
  EXPECT_TRUE(says.contains("Train 2 target, which holds 1e308")) << says.toStdString();
  EXPECT_TRUE(says.contains("Continuous training has stopped")) << says.toStdString();
  EXPECT_EQ(totalErrorDescription(), says);

  // Switched on again, it stops after one run, still broken.
  ASSERT_TRUE(continuousUntilItStops(form));
  EXPECT_EQ(program.counted.runs, runs + 1);
  EXPECT_EQ(control<QPushButton>("continuous")->text(), "Continuous");

  // Reset Weights ends the breakdown; a new one by Train alone says nothing of Continuous.
  control<QPushButton>("btnReset")->click();
  EXPECT_TRUE(notice()->isHidden());
  control<QPushButton>("btnTrain")->click();
  ASSERT_FALSE(notice()->isHidden());
  EXPECT_FALSE(notice()->text().contains("Continuous")) << notice()->text().toStdString();
}

TEST_F(NoticeFixture, TrainFourHundredTimesStopsAtTheRunThatBreaksTheNetworkAndSaysSo) {
  // The same program trained run by run finds the run in which the network breaks down.
  Program twinProgram;
  MainForm& twin = twinProgram.form;
  typeInto(twin, 5, "1e308");  // Train 2 target
  int breaksIn = 0;
  while (breaksIn < 400 && finiteNetwork(twin.document().session().net)) {
    click(twin, "btnTrain");
    ++breaksIn;
  }
  ASSERT_FALSE(finiteNetwork(twin.document().session().net));
  ASSERT_GT(breaksIn, 1);

  typeInto(form, 5, "1e308");
  auto* batch = control<QPushButton>("Command1");
  batch->setFocus();
  QTest::keyClick(batch, Qt::Key_Space);  // the batch runs inside the key's handling
  EXPECT_EQ(program.counted.runs, breaksIn);
  EXPECT_EQ(NetworkBits(form.document().session().net), NetworkBits(twin.document().session().net));
  EXPECT_TRUE(batch->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), batch);  // the focus comes back to the button
  ASSERT_TRUE(notice()->isVisible());
  const QString says = notice()->text();
  EXPECT_TRUE(says.contains("Train 2 target, which holds 1e308")) << says.toStdString();
  EXPECT_TRUE(
      says.contains(QStringLiteral("Train 400 times has stopped after %1 runs.").arg(breaksIn)))
      << says.toStdString();
  EXPECT_EQ(totalErrorDescription(), says);

  // Asked again, still broken, it stops after one run.
  click(form, "Command1");
  EXPECT_EQ(program.counted.runs, breaksIn + 1);
  EXPECT_TRUE(notice()->text().contains("Train 400 times has stopped after its first run."))
      << notice()->text().toStdString();

  // Reset Weights ends the breakdown, and a batch on a sound table runs its 400 runs.
  typeInto(form, 5, "0.9");
  click(form, "btnReset");
  EXPECT_TRUE(notice()->isHidden());
  click(form, "Command1");
  EXPECT_EQ(program.counted.runs, breaksIn + 401);
  EXPECT_TRUE(notice()->isHidden());
}

TEST_F(NoticeFixture, ARunThatTrainsNeitherOfItsRowsIsExplained) {
  // Equal errors: row 3 is the worst and row 2 the second; both get a cell that is no number.
  form.document().session().net = Network{};
  typeInto(form, 11, "abc");
  typeInto(form, 6, "one");
  const Network before = form.document().session().net;
  control<QPushButton>("btnTrain")->click();
  EXPECT_EQ(form.document().session().net.ON.weights, before.ON.weights);  // nothing trained
  ASSERT_TRUE(notice()->isVisible());
  const QString says = notice()->text();
  EXPECT_TRUE(says.contains("trained nothing")) << says.toStdString();
  EXPECT_TRUE(says.contains("row 3 (Train 4) and row 2 (Train 3)")) << says.toStdString();
  EXPECT_EQ(totalErrorDescription(), says);

  // One of the two readable again: that run trains a row, and the notice goes.
  typeInto(form, 6, "1");
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->isHidden());

  // Both notices at once: the run's first test finds an error beyond any number while the
  // notice still speaks of the run before.
  typeInto(form, 6, "one");
  form.document().session().net = Network{};
  control<QPushButton>("btnTrain")->click();
  ASSERT_TRUE(notice()->text().contains("trained nothing"));
  typeInto(form, 2, "-1e308");
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->text().contains("Train 1 target, which holds -1e308"))
      << notice()->text().toStdString();
}

TEST_F(NoticeFixture, ARunThatTrainsOneOfItsRowsNeedsNoNotice) {
  form.document().session().net = Network{};
  typeInto(form, 11, "abc");  // row 3 is skipped, row 2 trains
  control<QPushButton>("btnTrain")->click();
  EXPECT_TRUE(notice()->isHidden());
}

TEST(LikelyCause, IsTheCellFurthestOutsideZeroToOneThatARunOrATestReads) {
  using Cells = std::array<std::string, 12>;
  const Cells xorTable{"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"};
  auto with = [&](std::vector<std::pair<int, std::string>> changes) {
    Cells cells = xorTable;
    for (auto& [at, text] : changes) cells[std::size_t(at)] = text;
    return cells;
  };
  struct Case {
    const char* what;
    Cells cells;
    std::vector<int> trained;
    std::optional<int> cause;
  };
  const std::vector<Case> cases{
      {"every cell within 0 to 1", xorTable, {3, 2}, std::nullopt},
      {"a huge target", with({{5, "1e308"}}), {3, 2}, 5},
      {"a huge negative target", with({{2, "-1e300"}}), {}, 2},
      {"the furthest of a target and an input", with({{11, "3"}, {9, "-7"}}), {3, 1}, 9},
      {"an input of a row not trained is not read", with({{0, "100"}}), {3, 2}, std::nullopt},
      {"an input of a trained row", with({{0, "100"}}), {0, 1}, 0},
      {"equals: the first", with({{5, "4"}, {8, "4"}}), {1, 2}, 5},
      {"words read as 0", with({{5, "nan"}, {8, "inf"}}), {1, 2}, std::nullopt},
      {"just outside", with({{11, "1.5"}}), {}, 11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LikelyCauseCell(c.cells, c.trained), c.cause) << c.what;
  }
}

}  // namespace
}  // namespace quillmere
