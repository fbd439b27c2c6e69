#include "ui/document/document.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/restore_command.h"
#include "fixtures/network_fixtures.h"
#include "text/report.h"
#include "ui/history/undo_history.h"

namespace quillmere {
namespace {

// A document at its start-up state, and what it said, signal by signal.
struct DocumentFixture : ::testing::Test {
  Document document;
  std::vector<std::string> said;  // every signal but the sheet's, by name
  std::function<void()> onYield;  // what the events waiting in a yield do

  void SetUp() override {
    document.startUp();
    Document* d = &document;
    const auto note = [this](const char* name) { return [this, name] { said.push_back(name); }; };
    QObject::connect(d, &Document::weightsShown, d, note("weightsShown"));
    QObject::connect(d, &Document::networkChanged, d, note("networkChanged"));
    QObject::connect(d, &Document::diagramDue, d, note("diagramDue"));
    QObject::connect(d, &Document::chartDue, d, note("chartDue"));
    QObject::connect(d, &Document::runEnded, d, note("runEnded"));
    QObject::connect(d, &Document::stepMade, d, note("stepMade"));
    QObject::connect(d, &Document::restarted, d, [this](Restart why) {
      said.push_back(why == Restart::ResetWeights ? "restarted: Reset Weights"
                     : why == Restart::LabStart   ? "restarted: the lab's start"
                                                  : "restarted: restored");
    });
    QObject::connect(d, &Document::yielding, d, [this] {
      said.push_back("yielding");
      if (onYield) onYield();
    });
  }
};

TEST_F(DocumentFixture, AStartOfTheLabShowsTheTextsAStartHasAndIsNamedUntilTheNextRestart) {
  for (int run = 0; run < 3; ++run) document.train();
  const Sheet before = document.sheet();
  ASSERT_NE(before.TotalError(), "lblTotError");
  ReportContents start =
      ReadReport(SessionReport(document.session(), document.sheet())).contents.value();
  start.shown.rowErrors = {};
  start.shown.totalError = "lblTotError";
  start.shown.learnRate = "lblLearnRate";
  start.learnRate = 0;
  document.openStart(start, "XOR start 201 of seed 1, from the lab");
  // No row error, rate or ranking of the network before it stays in sight.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(document.sheet().RowError(row), "") << row;
  EXPECT_EQ(document.sheet().TotalError(), "lblTotError");
  EXPECT_EQ(document.sheet().LearnRate(), "lblLearnRate");
  EXPECT_TRUE(document.sheet().Ranking().empty());
  EXPECT_EQ(document.startName(), "XOR start 201 of seed 1, from the lab");
  // Its first run trains at rate 4, as a start's does.
  document.train();
  EXPECT_EQ(document.startName(), "XOR start 201 of seed 1, from the lab");
  // Undone, the texts before come back; Reset Weights forgets the start.
  document.undo().undo();
  document.undo().undo();
  EXPECT_EQ(document.sheet().TotalError(), before.TotalError());
  EXPECT_EQ(document.sheet().LearnRate(), before.LearnRate());
  document.resetWeights();
  EXPECT_EQ(document.startName(), "");
}

TEST_F(DocumentFixture, EachCommandSaysWhatItChangedInTheOrderItHappened) {
  struct Case {
    const char* what;
    std::function<void(Document&)> act;
    std::vector<std::string> said;
  };
  const ReportContents report =
      ReadReport(SessionReport(document.session(), document.sheet())).contents.value();
  const std::vector<Case> cases{
      {"Train",
       [](Document& d) { d.train(); },
       {"weightsShown", "networkChanged", "yielding", "diagramDue", "chartDue", "runEnded"}},
      {"Halve Net, which shows nothing", [](Document& d) { d.halveNet(); }, {"networkChanged"}},
      {"Reset Weights",
       [](Document& d) { d.resetWeights(); },
       {"weightsShown", "networkChanged", "weightsShown", "networkChanged", "diagramDue",
        "restarted: Reset Weights"}},
      {"a restored report",
       [&](Document& d) { d.restore(report, "Paste report"); },
       {"weightsShown", "networkChanged", "diagramDue", "restarted: restored"}},
      {"a start of the lab",
       [&](Document& d) { d.openStart(report, "XOR start 3 of seed 1, from the lab"); },
       {"weightsShown", "networkChanged", "diagramDue", "restarted: the lab's start"}},
      {"a preset, which changes only the sheet",
       [](Document& d) { d.applyPreset(Preset::Or); },
       {}},
      {"one step by hand",
       [](Document& d) { d.oneStep(1); },
       {"weightsShown", "networkChanged", "diagramDue", "stepMade"}},
      {"a weight set by a drag",
       [](Document& d) { d.setWeight(Parameter::OutputBias, 1.5); },
       {"weightsShown", "networkChanged"}},
  };
  for (const Case& c : cases) {
    said.clear();
    c.act(document);
    EXPECT_EQ(said, c.said) << c.what;
  }
}

TEST_F(DocumentFixture, ARunRecordsItselfInTheHistoryAndItsStepsOnlyWhileFollowed) {
  document.train();
  EXPECT_EQ(document.history().runs(), 1);
  EXPECT_FALSE(document.lastRun().recorded);
  document.followSteps(true);
  document.train();
  EXPECT_TRUE(document.lastRun().recorded);
  EXPECT_EQ(document.lastRun().bursts.size(), 2u);
  document.followSteps(false);
  // The network starts afresh: the steps go, the history keeps its runs and takes a mark.
  document.resetWeights();
  EXPECT_EQ(document.history().runs(), 2);
  EXPECT_EQ(document.history().runsSinceLastMark(), 0);
  EXPECT_FALSE(document.lastRun().recorded);
}

// Whatever sets the network anew or takes it back leaves the runs before it in the record and
// puts a mark of its own there, named as the learner would name it; what leaves the network as
// it was (a preset's table, an undo of one) marks nothing but a problem's change.
TEST_F(DocumentFixture, EveryChangeOfTheNetworkFromElsewhereMarksTheRecord) {
  const ReportContents report =
      ReadReport(SessionReport(document.session(), document.sheet())).contents.value();
  struct Case {
    const char* what;
    std::function<void(Document&)> act;
    std::optional<MarkKind> kind;  // nothing: no mark of the network's
    std::string label;
    bool trainsFirst = true;  // two runs before the act; no runs when it takes back the act before
  };
  const std::vector<Case> cases = {
      {"Reset Weights", [](Document& d) { d.resetWeights(); }, MarkKind::ResetWeights,
       "Reset Weights"},
      {"a pasted report", [&](Document& d) { d.restore(report, "Paste report"); },
       MarkKind::RestoredReport, "Paste report"},
      {"a start of the lab", [&](Document& d) { d.openStart(report, "XOR start 7 of seed 1"); },
       MarkKind::LabStart, "XOR start 7 of seed 1"},
      {"an undo of a run", [](Document& d) { d.undo().undo(); }, MarkKind::Undo, "Undo Train"},
      {"a redo of it", [](Document& d) { d.undo().redo(); }, MarkKind::Redo, "Redo Train", false},
      {"a preset's table", [](Document& d) { d.applyPreset(Preset::And); }, std::nullopt, ""},
      {"its undo", [](Document& d) { d.undo().undo(); }, std::nullopt, "", false},
  };
  for (const Case& c : cases) {
    if (c.trainsFirst) {
      document.train();
      document.train();
    }
    QCoreApplication::processEvents();  // an undo asked for is done from the event loop
    const std::int64_t runs = document.history().runs();
    const std::size_t marks = document.history().marks().size();
    c.act(document);
    QCoreApplication::processEvents();
    EXPECT_EQ(document.history().runs(), runs) << c.what;  // nothing is wiped
    if (!c.kind) {
      EXPECT_EQ(document.history().marks().size(), marks) << c.what;
      continue;
    }
    ASSERT_NE(document.history().lastMark(), nullptr) << c.what;
    EXPECT_EQ(document.history().lastMark()->kind, *c.kind) << c.what;
    EXPECT_EQ(document.history().lastMark()->label, c.label) << c.what;
    EXPECT_EQ(document.history().lastMark()->run, runs + 1) << c.what;
    EXPECT_EQ(document.history().runsSinceLastMark(), 0) << c.what;
  }
}

TEST_F(DocumentFixture, AStormOfRunsNestedInEachOthersYieldsStaysWithinTheBound) {
  // A click waiting in every yield.
  int runs = 0;
  int deepest = 0;
  onYield = [&] {
    deepest = std::max(deepest, document.yieldDepth());
    if (++runs < 1000) document.train();
  };
  document.train();
  EXPECT_EQ(deepest, Document::kMaxYieldDepth);
  EXPECT_EQ(document.yieldDepth(), 0);
  // Beyond the bound the runs still train and end, yielding no more.
  EXPECT_EQ(document.history().runs(), Document::kMaxYieldDepth + 1);
}

TEST_F(DocumentFixture, ASeriesNeverRunsInsideAnotherAndAStopEndsItAfterItsRun) {
  int yields = 0;
  std::vector<std::optional<Training>> seen;
  onYield = [&] {
    seen.push_back(document.series());
    document.trainBatch();        // refused: a series runs
    document.trainUntilLearnt();  // and so is this
    if (++yields == 7) document.stopRuns();
  };
  std::vector<std::pair<Training, RunsOutcome>> ended;
  QObject::connect(&document, &Document::trainingEnded, &document,
                   [&](Training kind, const RunsOutcome& outcome) {
                     if (kind != Training::Continuous) ended.emplace_back(kind, outcome);
                   });
  document.trainBatch();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].first, Training::Batch);
  EXPECT_EQ(ended[0].second.runs, 7);
  EXPECT_EQ(ended[0].second.end, RunsEnd::Stopped);
  EXPECT_EQ(seen, std::vector<std::optional<Training>>(7, Training::Batch));
  EXPECT_EQ(document.series(), std::nullopt);
  // Train until learnt is the same series with its own stop rule: from the start-up weights it
  // learns XOR, and says after how many runs.
  onYield = nullptr;
  ended.clear();
  const auto runsBefore = document.history().runs();
  document.trainUntilLearnt();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].first, Training::UntilLearnt);
  EXPECT_EQ(ended[0].second.end, RunsEnd::Learnt);
  EXPECT_EQ(document.history().runs() - runsBefore, ended[0].second.runs);
}

TEST_F(DocumentFixture, ClosingStopsTheRunAtItsYieldAndStartsNothingAfter) {
  onYield = [&] { document.close(); };
  document.trainBatch();
  EXPECT_TRUE(document.closing());
  EXPECT_EQ(document.history().runs(), 0);  // the first run stopped at its yield
  onYield = nullptr;
  document.train();
  document.trainBatch();
  document.toggleContinuous();
  EXPECT_EQ(document.history().runs(), 0);
  EXPECT_FALSE(document.continuousRunning());
}

// A frame shows a state the commands left whole: one that falls due while a run yields comes as
// the run ends, never inside it; and while continuous training runs, ticks never nest.
TEST_F(DocumentFixture, FramesComeBetweenRunsNeverInsideOne) {
  FrameClock& clock = document.frameClock();
  int frames = 0;
  int framesInsideARun = 0;
  QObject::connect(&clock, &FrameClock::frame, &document, [&] {
    ++frames;
    if (document.yieldDepth() > 0) ++framesInsideARun;
  });
  int deepest = 0;
  onYield = [&] {
    deepest = std::max(deepest, document.yieldDepth());
    QThread::msleep(2);  // a slow yield: frames fall due in it
  };
  clock.hold();
  document.trainBatch();  // 400 runs of 2 ms and more
  EXPECT_GE(frames, 10);
  document.toggleContinuous();
  QTest::qWait(300);
  document.toggleContinuous();
  clock.release();
  EXPECT_EQ(framesInsideARun, 0);
  EXPECT_EQ(deepest, 1);  // no tick inside another's yield
}

// At any pace but 0, "Train until learnt" makes one run a beat of its own timer, the series one
// change: a stop, a close or an undo between two runs ends it at once, and one during a run
// after that run (a close at its yield); nothing runs after it, and no series starts inside it.
TEST(PacedSeries, EndsAtOnceBetweenTwoRunsAndAfterTheRunDuringOne) {
  enum class End { Stop, Close, Undo };
  enum class When { BetweenRuns, DuringARun };
  struct Case {
    const char* what;
    End end;
    When when;
    RunsEnd says;
  };
  const auto endIt = [](Document& d, End end) {
    if (end == End::Stop) d.stopRuns();
    if (end == End::Close) d.close();
    if (end == End::Undo) d.undo().undo();
  };
  for (const Case& c : {
           Case{"a stop between two runs", End::Stop, When::BetweenRuns, RunsEnd::Stopped},
           Case{"a close between two runs", End::Close, When::BetweenRuns, RunsEnd::Closing},
           Case{"an undo between two runs", End::Undo, When::BetweenRuns, RunsEnd::Stopped},
           Case{"a stop during a run", End::Stop, When::DuringARun, RunsEnd::Stopped},
           Case{"a close during a run", End::Close, When::DuringARun, RunsEnd::Closing},
           Case{"an undo during a run", End::Undo, When::DuringARun, RunsEnd::Stopped},
       }) {
    SCOPED_TRACE(c.what);
    Document d;
    d.startUp();
    d.setPace(100);
    const auto before = fixtures::NetworkBits(d.session().net);
    int runs = 0;
    std::vector<RunsOutcome> ended;
    QObject::connect(&d, &Document::runEnded, &d, [&] { ++runs; });
    QObject::connect(&d, &Document::trainingEnded, &d,
                     [&](Training kind, const RunsOutcome& outcome) {
                       EXPECT_EQ(kind, Training::UntilLearnt);
                       ended.push_back(outcome);
                     });
    QObject::connect(&d, &Document::yielding, &d, [&] {
      if (c.when == When::DuringARun && runs == 2) endIt(d, c.end);
    });
    d.trainUntilLearnt();
    EXPECT_EQ(d.series(), Training::UntilLearnt);
    EXPECT_TRUE(d.seriesPaced());
    EXPECT_EQ(runs, 0);  // the first run comes at the first beat
    d.trainBatch();
    d.trainUntilLearnt();
    EXPECT_EQ(runs, 0);  // no series inside it
    if (c.when == When::BetweenRuns) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return runs >= 3; }, 10000));
      endIt(d, c.end);
      EXPECT_EQ(d.series(), std::nullopt);
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !d.series(); }, 10000));
    }
    EXPECT_FALSE(d.seriesPaced());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].end, c.says);
    EXPECT_EQ(ended[0].runs, runs);
    if (c.when == When::DuringARun) {
      EXPECT_EQ(runs, c.says == RunsEnd::Closing ? 2 : 3);
    }
    const int made = runs;
    QTest::qWait(100);
    EXPECT_EQ(runs, made);
    if (c.end == End::Undo) {
      EXPECT_EQ(fixtures::NetworkBits(d.session().net), before);
      EXPECT_FALSE(d.undo().canUndo());
    } else {
      EXPECT_EQ(d.undo().undoName(), "Train until learnt");  // one step, closed
      EXPECT_EQ(d.undo().steps(), 1);
    }
  }
}

}  // namespace
}  // namespace quillmere
