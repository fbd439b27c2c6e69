// The window during a batch shows, at every run, and during continuous training at every frame,
// exactly what the commands write: beside it runs a mirror, the same session driven by the same
// commands through a panel that keeps plain strings, a list filled by clearing and inserting, and
// picture areas that are drawn on directly, as the window did before it painted at the screen's
// rate. At each run's yield (during continuous training: wherever the window brings its widgets
// up to date), and after the last run, every text, the list, every scroll position and both
// pictures' images must be the same in both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/plain_panel.h"
#include "drawing/error_chart.h"
#include "drawing/network_diagram.h"
#include "form_texts.h"
#include "text/number_text.h"
#include "ui/desktop/refresh_interval.h"
#include "ui/main_window/paced_views.h"
#include "ui/program.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

// Each weight or bias with its value label and its scroll bar.
struct WeightNames {
  Parameter parameter;
  const char* label;
  const char* bar;
};
constexpr std::array<WeightNames, 9> kWeightNames{{
    {Parameter::Hidden1Weight1, "lblHidden1_1", "sldHidden1_1"},
    {Parameter::Hidden1Weight2, "lblHidden1_2", "sldHidden1_2"},
    {Parameter::Hidden2Weight1, "lblHidden2_1", "sldHidden2_1"},
    {Parameter::Hidden2Weight2, "lblHidden2_2", "sldHidden2_2"},
    {Parameter::OutputWeight1, "lblOutput_1", "sldOutput_1"},
    {Parameter::OutputWeight2, "lblOutput_2", "sldOutput_2"},
    {Parameter::Hidden1Bias, "lblBias1", "sldBias1"},
    {Parameter::Hidden2Bias, "lblBias2", "sldBias2"},
    {Parameter::OutputBias, "lblBiasO", "sldBiasO"},
}};

template <typename T = QWidget>
T* control(const QWidget& form, const char* name) {
  return form.findChild<T*>(QString::fromLatin1(name));
}

// The window as the commands found it before: every text a string, List1 cleared and filled
// entry by entry, the pictures drawn on directly.
class MirrorPanel : public PlainPanel {
 public:
  // A mirror of `form` as it is now; it must not have trained yet, so the chart is blank.
  explicit MirrorPanel(const MainForm& form) : session(form.document().session()) {
    for (int i = 0; i < 12; ++i) sheet().SetCell(i, ShownCell(form, i));
    for (int row = 0; row < 4; ++row) sheet().SetRowError(row, ShownRowError(form, row));
    sheet().SetTotalError(ShownTotalError(form));
    sheet().SetLearnRate(control<QLabel>(form, "lblLearnRate")->text().toStdString());
    for (std::size_t i = 0; i < kWeightNames.size(); ++i) {
      weightTexts[i] = control<QLabel>(form, kWeightNames[i].label)->text().toStdString();
      positions[i] = control<QScrollBar>(form, kWeightNames[i].bar)->value();
    }
    for (auto [picture, name] : {std::pair{&diagram, "picNetork"}, std::pair{&chart, "picError"}}) {
      const PictureWidget* shown = control<PictureWidget>(form, name);
      picture->setPalette(shown->palette());
      picture->resize(shown->size());
    }
    quillmere::DrawNetwork(diagram, session.net);
  }

  void ShowWeights() override {
    for (std::size_t i = 0; i < kWeightNames.size(); ++i) {
      const double value = ValueOf(session.net, kWeightNames[i].parameter);
      if (const std::optional<int> position = WeightPosition(value)) positions[i] = *position;
      weightTexts[i] = FormatFixed(value, 3);
    }
  }
  void DrawNetwork() override { quillmere::DrawNetwork(diagram, session.net); }
  void DrawError() override {
    quillmere::DrawError(chart, ReadShownNumber(sheet().TotalError()), session.MeanError);
  }
  bool Yield() override {
    if (onYield) onYield();
    return true;
  }
  void PressPreset(Preset preset) override {
    ++presses;
    ApplyPreset(sheet(), preset);
  }
  bool ContinuousTimerEnabled() const override { return true; }

  Session session;
  std::array<std::string, 9> weightTexts;
  std::array<int, 9> positions{};
  PictureWidget diagram;
  PictureWidget chart;
  std::function<void()> onYield;
  int presses = 0;  // presets pressed by the continuous-training ticks
};

// What differs between the window and the mirror, as a list of names; empty when nothing does.
std::vector<std::string> differences(const MainForm& form, const MirrorPanel& mirror) {
  std::vector<std::string> found;
  auto text = [&](const char* name) { return control<QLabel>(form, name)->text().toStdString(); };
  for (int row = 0; row < 4; ++row) {
    if (ShownRowError(form, row) != mirror.sheet().RowError(row)) {
      found.push_back("lblNetOut_" + std::to_string(row));
    }
  }
  if (ShownTotalError(form) != mirror.sheet().TotalError()) found.push_back("lblTotError");
  if (text("lblLearnRate") != mirror.sheet().LearnRate()) found.push_back("lblLearnRate");
  const QListWidget* list = control<QListWidget>(form, "List1");
  std::vector<std::string> entries;
  for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
  if (entries != mirror.sheet().Ranking()) found.push_back("List1");
  if (list->currentItem() != nullptr || !list->selectedItems().isEmpty()) {
    found.push_back("List1's current entry");
  }
  for (std::size_t i = 0; i < kWeightNames.size(); ++i) {
    if (text(kWeightNames[i].label) != mirror.weightTexts[i])
      found.push_back(kWeightNames[i].label);
    if (control<QScrollBar>(form, kWeightNames[i].bar)->value() != mirror.positions[i]) {
      found.push_back(kWeightNames[i].bar);
    }
  }
  if (control<PictureWidget>(form, "picNetork")->image() != mirror.diagram.image()) {
    found.push_back("picNetork");
  }
  if (control<PictureWidget>(form, "picError")->image() != mirror.chart.image()) {
    found.push_back("picError");
  }
  return found;
}

// Drives the mirror one run (or one tick) in the yield of each of the window's runs, and compares
// both in the mirror's own yield, where both stand at the same point of the same run.
struct PacedWindowFixture : ::testing::Test {
  WatchedProgram program;
  MainForm& form = program.form;
  std::optional<MirrorPanel> mirror;
  long long compared = 0;
  std::vector<std::string> firstDifference;

  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    mirror.emplace(form);
    mirror->onYield = [this] { compare("at the yield of run"); };
  }

  void compare(const char* where) {
    ++compared;
    const std::vector<std::string> found = differences(form, *mirror);
    if (!found.empty() && firstDifference.empty()) {
      firstDifference = found;
      ADD_FAILURE() << where << " " << program.counted.runs + 1 << ": " << found.front()
                    << " differs (and " << found.size() - 1 << " more)";
    }
  }

  void click(const char* name) { control<QPushButton>(form, name)->click(); }

  // Lets the window handle its events for `ms` milliseconds.
  static void pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
};

TEST_F(PacedWindowFixture, ABatchShowsEveryRunAsTheCommandsWriteIt) {
  long long mirrorRuns = 0;
  program.onYield = [&] {
    if (TrainCommand(mirror->session, mirror->sheet(), *mirror)) ++mirrorRuns;
  };
  click("Command1");
  EXPECT_EQ(program.counted.runs, 400);
  EXPECT_EQ(mirrorRuns, 400);
  EXPECT_EQ(compared, 400);
  compare("after the last run, before");
  pump(100);  // the last frame painted
  compare("after the last frame, before");
  EXPECT_TRUE(firstDifference.empty());
}

// While continuous training runs, the widgets follow once a frame: wherever the window brings
// them up to date, at the end of a tick and as training stops, they show exactly what the
// commands wrote up to there, and between two such moments at least a frame of the screen passes.
TEST_F(PacedWindowFixture, ContinuousTrainingShowsEachFrameTheTickItEndsOn) {
  // From the AND table, which is learnt soon: the ticks then move on to random presets.
  click("btnAND");
  ApplyPreset(mirror->sheet(), Preset::And);
  mirror->onYield = nullptr;  // mid-run the window shows the last tick shown, not this one
  long long mirrorTicks = 0;
  program.onYield = [&] {
    ContinuousTick(mirror->session, mirror->sheet(), *mirror);
    ++mirrorTicks;
  };
  const double frameMs = RefreshIntervalMs(form.screen());
  QElapsedTimer sinceShown;
  double shortestGapMs = 1e9;
  long long shows = 0;
  QObject::connect(&form.pacedViews(), &PacedViews::shown, &form, [&] {
    ++shows;
    // Stopping shows at once, however soon after the last show.
    if (sinceShown.isValid() && form.document().continuousRunning()) {
      shortestGapMs = std::min(shortestGapMs, double(sinceShown.nsecsElapsed()) / 1e6);
    }
    sinceShown.start();
    compare("where the views were shown, after run");
  });
  click("continuous");
  // Until two tables have been learnt and new presets drawn, a thousand ticks or so.
  QElapsedTimer clock;
  clock.start();
  while (mirror->presses < 2 && clock.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  const long long showsWhileRunning = shows;
  click("continuous");
  program.onYield = nullptr;
  EXPECT_GE(mirror->presses, 2) << "the tables were not learnt in two minutes";
  EXPECT_EQ(mirrorTicks, program.counted.ticks);
  EXPECT_GE(showsWhileRunning, 2) << "the views did not follow the training";
  // A show comes a little later or sooner within its frame's work (a fraction of a
  // millisecond on a busy machine), so two frames' shows may stand a little less than a frame
  // apart; two shows within one frame would stand far less.
  EXPECT_GE(shortestGapMs, frameMs - 1.0) << "two shows within a frame";
  EXPECT_EQ(shows, showsWhileRunning + 1) << "stopping did not show where training stopped";
  EXPECT_EQ(form.pacedViews().due(), 0u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ShownCell(form, i), mirror->sheet().Cell(i)) << "TrainData_" << i;
  }
  compare("after the last tick, before");
  EXPECT_TRUE(firstDifference.empty());
}

// At a pace of a tick a frame or slower, every tick shows, and so does what happens between two
// ticks: a Reset Weights shows its weights at once, not at the next tick.
TEST_F(PacedWindowFixture, AtASlowPaceWhatHappensBetweenTicksShowsAtOnce) {
  mirror->onYield = nullptr;
  form.document().setPace(10);
  click("continuous");
  ASSERT_TRUE(QTest::qWaitFor([this] { return program.counted.ticks >= 1; }, 10000));
  click("btnReset");
  EXPECT_EQ(form.pacedViews().due(), 0u);
  for (const WeightNames& names : kWeightNames) {
    EXPECT_EQ(control<QLabel>(form, names.label)->text().toStdString(),
              FormatFixed(ValueOf(form.document().session().net, names.parameter), 3))
        << names.label;
  }
  click("continuous");
  form.document().setPace(0);
}

}  // namespace
}  // namespace quillmere
