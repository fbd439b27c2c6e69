// The decision-surface window on the real main window: opened and closed by Ctrl+D, drawn from a
// copy of the network, following every change, and changing nothing the main window shows.
// Runs at scale 1 and again with QT_SCALE_FACTOR=2 (see CMakeLists.txt): every pixel check is in
// device pixels.
#include "ui/surface/surface_window.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>

#include "commands/commands.h"
#include "drawing/surface_colors.h"
#include "fixtures/network_fixtures.h"
#include "main_window_state.h"
#include "save_obstacles.h"
#include "shown_form.h"
#include "ui/history/undo_history.h"
#include "ui/learning/learning_window.h"
#include "ui/surface/surface_map_view.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

int red(QRgb c) {
  return qRed(c);
}
int blue(QRgb c) {
  return qBlue(c);
}

struct SurfaceFixture : ShownFormFixture {
  // Opens the view as the user does: Ctrl+D in the main window.
  SurfaceWindow* open() { return openSurface(); }
  // Lets the view's own timer notice the present state and its thread draw it.
  static void settle(SurfaceWindow* surface) {
    QElapsedTimer clock;
    clock.start();
    do {
      QTest::qWait(2 * surface->frameInterval());
    } while (!(surface->upToDate() && !surface->poll()) && clock.elapsed() < 20000);
    ASSERT_TRUE(surface->upToDate());
  }
  void setNetwork(const SurfaceParameters& p) {
    form.document().session().net = fixtures::makeNetwork(p);
    form.document().ShowWeights();
  }
  // The maps of the present network and table at the window's present sizes.
  SurfaceJob presentJob(const SurfaceWindow* surface) const {
    SurfaceJob job;
    job.snapshot.parameters = CopyParameters(form.document().session().net);
    job.snapshot.cells = form.document().sheet().Cells();
    job.ratio = surface->devicePixelRatioF();
    for (const NodeInfo& node : kNodes) {
      job.sides[std::size_t(node.id)] = surface->map(node.id)->deviceSide();
    }
    return job;
  }
  // The view's pixels, in device pixels, and where its map's square lies in them.
  static QImage shot(SurfaceMapView* view) { return view->grab().toImage(); }
  static QRect deviceArea(SurfaceMapView* view) {
    const double ratio = view->devicePixelRatioF();
    const QRectF area = view->mapArea();
    return QRect(int(std::lround(area.left() * ratio)), int(std::lround(area.top() * ratio)),
                 view->deviceSide(), view->deviceSide());
  }
};

TEST_F(SurfaceFixture, CtrlDOpensAndClosesItAndTheContextMenuListsItWithItsShortcut) {
  EXPECT_EQ(program.app.surfaceWindow(), nullptr);  // nothing is made until asked for
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->isVisible());
  EXPECT_TRUE(surface->isWindow());
  EXPECT_EQ(surface->objectName(), "surfaceWindow");
  EXPECT_EQ(surface->windowTitle(), "Quillmere: what the network computes");
  for (const char* name : {"surfaceOutput", "surfaceHidden1", "surfaceHidden2"}) {
    EXPECT_NE(surface->findChild<SurfaceMapView*>(name), nullptr) << name;
  }
  // Again from a training cell, which keeps its text.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QLineEdit* cell = control<QLineEdit>("TrainData_4");
  cell->setFocus();
  cell->setCursorPosition(0);
  QTest::keyClick(cell, Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(surface->isVisible());
  EXPECT_EQ(cell->text(), "1");
  QTest::keyClick(cell, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(surface->isVisible());

  // The context menu: every command with its shortcut, this view checked while open.
  const QStringList entries = contextMenuEntries(QPoint(300, 20));
  for (const char* entry :
       {"Train\tCtrl+T", "Train 400 times\tCtrl+B", "Continuous\tCtrl+R", "Reset Weights\tF5",
        "Copy report\tCtrl+C", "What the network computes\tCtrl+D (checked)"}) {
    EXPECT_TRUE(entries.contains(entry)) << entry << " in " << entries.join(", ").toStdString();
  }

  // Esc in the view closes it, and the menu's entry follows.
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(surface->isVisible());
  EXPECT_TRUE(contextMenuEntries(QPoint(300, 20)).contains("What the network computes\tCtrl+D"));
}

// HN(1) = σ(−0.5 + x1): its 0.5 line is x1 = 0.5. ON = σ(−2 + 4 HN(1)) is above 0.5 exactly
// where HN(1) is, so the output's 0.5 line is there too.
TEST_F(SurfaceFixture, AHandSetHiddenLineLiesWhereItsSumIsZeroWithinOneDevicePixel) {
  SurfaceParameters p{};
  p[Index(Parameter::Hidden1Bias)] = -0.5;
  p[Index(Parameter::Hidden1Weight1)] = 1;
  p[Index(Parameter::Hidden2Weight2)] = 3;  // HN(2) draws x2 = 0: another line elsewhere
  p[Index(Parameter::OutputBias)] = -2;
  p[Index(Parameter::OutputWeight1)] = 4;
  setNetwork(p);
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  surface->map(NodeId::Hidden2)->setFocus();  // its keyboard cursor is not on these two maps
  settle(surface);

  for (const auto& [name, node] :
       {std::pair{"surfaceHidden1", NodeId::Hidden1}, std::pair{"surfaceOutput", NodeId::Output}}) {
    SCOPED_TRACE(name);
    auto* view = surface->findChild<SurfaceMapView*>(name);
    const QImage image = shot(view);
    const QRect area = deviceArea(view);
    const int side = area.width();
    ASSERT_GE(side, 40);
    const double expected = side / 2.0;  // x1 = 0.5 is halfway across -0.5 to 1.5
    // Row by row: the dark line's middle (in device pixels from the square's left edge) lies
    // within one device pixel of x1 = 0.5. Of the dark runs of a row, the line is the one nearest
    // to it: a dash of another line may cross the row beside it.
    int rowsWithLine = 0;
    for (int r = 0; r < side; ++r) {
      std::optional<double> nearest;
      std::optional<int> runStart;
      for (int c = side / 2 - side / 8; c <= side / 2 + side / 8 + 1; ++c) {
        const QRgb pixel = image.pixel(area.left() + c, area.top() + r);
        const bool dark = c <= side / 2 + side / 8 && qRed(pixel) < 70 && qGreen(pixel) < 70 &&
                          qBlue(pixel) < 70;
        if (dark && !runStart) runStart = c;
        if (!dark && runStart) {
          const double middle = (*runStart + c) / 2.0;
          if (!nearest || std::fabs(middle - expected) < std::fabs(*nearest - expected)) {
            nearest = middle;
          }
          runStart.reset();
        }
      }
      if (!nearest) continue;
      ++rowsWithLine;
      EXPECT_LE(std::fabs(*nearest - expected), 1.0) << "row " << r;
    }
    EXPECT_GE(rowsWithLine, side - 2);
    // Every pixel of the colour map: blue where the node's output is below 0.5, red where above,
    // away from the line, the points and the dashed unit square.
    int checked = 0;
    int candidates = 0;  // the pixels away from the line and the points
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) {
        const double x1 = ColumnInput1(c, side);
        const double x2 = RowInput2(r, side);
        const double out = OutputOf(OutputsAt(p, x1, x2), node);
        if (std::fabs(c + 0.5 - expected) < 3 || std::fabs(out - 0.5) < 0.01) continue;
        bool nearPoint = false;
        for (double px : {0.0, 1.0}) {
          for (double py : {0.0, 1.0}) {
            nearPoint =
                nearPoint || std::hypot(c + 0.5 - ColumnAt(px, side), r + 0.5 - RowAt(py, side)) <
                                 9 * view->devicePixelRatioF();
          }
        }
        if (nearPoint) continue;
        ++candidates;
        const QRgb pixel = image.pixel(area.left() + c, area.top() + r);
        const bool grey =
            std::abs(qRed(pixel) - qBlue(pixel)) < 3 && std::abs(qGreen(pixel) - qBlue(pixel)) < 3;
        if (grey) continue;
        ASSERT_EQ(red(pixel) > blue(pixel), out > 0.5) << "at " << c << "," << r << " out " << out;
        ++checked;
      }
    }
    // Most of what is left is colour: the dashed square and the marks are a few lines.
    EXPECT_GT(checked, candidates * 3 / 4) << checked << " of " << candidates;
  }
}

TEST(SurfaceMainWindow, TheSameActionsWithTheViewOpenOrClosedLeaveTheMainWindowTheSame) {
  const MainWindowState closed = DrivenAlone();
  MainWindowState open;
  long long frames = 0;
  {
    Program program;
    MainForm& form = program.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    SurfaceWindow* surface = program.app.surfaceWindow();
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface));
    const long long before = surface->framesShown();
    drive(form);
    frames = surface->framesShown() - before;
    open = capture(program);
  }
  EXPECT_GE(frames, 10);  // the view was live all along
  ExpectSameMainWindow(open, closed);
  EXPECT_EQ(open.meanError, closed.meanError);
}

// Each kind of change reaches the maps: the output map's pixels change and the maps shown are
// those of the present network and table.
TEST_F(SurfaceFixture, TheMapsFollowEveryChangeOfTheNetworkOrTheTable) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  auto* output = surface->findChild<SurfaceMapView*>("surfaceOutput");
  struct Change {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Change> changes{
      {"a training run", [&] { control<QPushButton>("btnTrain")->click(); }},
      {"a drag", [&] { drag(form, "sldOutput_2", 31); }},
      {"Halve Net, which shows nothing in the main window",
       [&] { control<QPushButton>("Command3")->click(); }},
      {"Reset Weights", [&] { control<QPushButton>("btnReset")->click(); }},
      {"a preset", [&] { control<QPushButton>("btnNXOR")->click(); }},
      {"a typed cell",
       [&] {
         QLineEdit* cell = control<QLineEdit>("TrainData_11");
         cell->selectAll();
         QTest::keyClicks(cell, "?");
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const QImage before = output->image();
    change.act();
    settle(surface);
    EXPECT_FALSE(output->image() == before);
    EXPECT_TRUE(surface->upToDate());
  }
}

// Counts the timer events that reach an object or any object under it, while it lives.
class TimerEvents : public QObject {
 public:
  explicit TimerEvents(const QObject& watched) : m_watched(watched) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  int count() const { return m_count; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::Timer) return false;
    for (const QObject* o = receiver; o != nullptr; o = o->parent()) {
      if (o == &m_watched) {
        ++m_count;
        break;
      }
    }
    return false;
  }

 private:
  const QObject& m_watched;
  int m_count = 0;
};

// While nothing changes the window does nothing: no look at the state, no timer, no maps. A
// change is looked at within a frame, a burst of changes in one look, and the maps then shown
// are those of the last state; hidden, it looks at nothing until it is shown again.
TEST_F(SurfaceFixture, QuietItDoesNothingAndAChangeIsLookedAtWithinAFrame) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  const FrameClock& clock = form.document().frameClock();
  {
    const long long looks = surface->looks();
    const long long frames = surface->framesShown();
    const TimerEvents timers(*surface);
    QTest::qWait(1000);
    EXPECT_EQ(surface->looks(), looks);
    EXPECT_EQ(surface->framesShown(), frames);
    EXPECT_EQ(timers.count(), 0);
    EXPECT_FALSE(clock.pending());
  }
  // Each change a hidden line of its own: x1 = a tenth more at every change.
  int line = 0;
  const auto change = [&] {
    SurfaceParameters p{};
    p[Index(Parameter::Hidden1Bias)] = -0.1 * (++line % 10);
    p[Index(Parameter::Hidden1Weight1)] = 1;
    p[Index(Parameter::OutputWeight1)] = 4;
    p[Index(Parameter::OutputBias)] = -2;
    setNetwork(p);
  };
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  // Every kind of change, each told by the main window itself: the test never looks for the
  // window here.
  const std::vector<Case> cases{
      {"a change shown by ShowWeights", change},
      {"fifty changes in a row",
       [&] {
         for (int i = 0; i < 50; ++i) change();
       }},
      {"Halve Net, which shows nothing in the main window",
       [&] { control<QPushButton>("Command3")->click(); }},
      {"a training run", [&] { control<QPushButton>("btnTrain")->click(); }},
      {"a drag", [&] { drag(form, "sldOutput_2", 31); }},
      {"Reset Weights", [&] { control<QPushButton>("btnReset")->click(); }},
      {"a preset", [&] { control<QPushButton>("btnNXOR")->click(); }},
      {"a typed cell",
       [&] {
         QLineEdit* cell = control<QLineEdit>("TrainData_2");
         cell->selectAll();
         QTest::keyClicks(cell, "x");
       }},
      {"an undo", [&] { form.document().undo().undo(); }},
      {"a redo", [&] { form.document().undo().redo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::qWait(2 * surface->frameInterval());
    const long long looks = surface->looks();
    c.act();
    // Looked at already (in a run's yield), or due within a frame.
    if (surface->looks() == looks) {
      ASSERT_TRUE(clock.pending());
      EXPECT_LE(clock.untilFrameMs(), surface->frameInterval());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->looks() > looks; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->upToDate(); }, 20000));
    QTest::qWait(2 * surface->frameInterval());
    EXPECT_EQ(surface->looks(), looks + 1);
    const SurfaceImages want = RenderSurface(presentJob(surface));
    for (const NodeInfo& node : kNodes) {
      EXPECT_TRUE(surface->map(node.id)->image() == want.maps[std::size_t(node.id)]) << node.name;
    }
  }
  // Hidden, it follows nothing; shown again, it shows the state as it is then.
  surface->close();
  const long long looks = surface->looks();
  change();
  EXPECT_FALSE(clock.pending());
  QTest::qWait(2 * surface->frameInterval());
  EXPECT_EQ(surface->looks(), looks);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  const SurfaceImages want = RenderSurface(presentJob(surface));
  EXPECT_TRUE(surface->map(NodeId::Output)->image() == want.maps[std::size_t(NodeId::Output)]);
}

// Continuous training changes the network every millisecond: the window looks at it every
// second frame of the clock at most, and shows the last state once it stops.
TEST_F(SurfaceFixture, DuringContinuousTrainingItLooksAtTheStateEverySecondFrameAtMost) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  QTest::qWait(2 * surface->frameInterval());  // so that the first run is looked at at once
  const long long looks = surface->looks();
  const long long runs = program.counted.runs;
  const long long framesBefore = form.document().frameClock().frames();
  auto* continuous = control<QPushButton>("continuous");
  QElapsedTimer clock;
  clock.start();
  continuous->click();
  QTest::qWait(300);
  EXPECT_TRUE(QTest::qWaitFor([&] { return program.counted.runs > runs + 1; }, 10000));
  continuous->click();
  const qint64 elapsed = clock.elapsed();
  const long long during = surface->looks() - looks;
  const long long frames = form.document().frameClock().frames() - framesBefore;
  EXPECT_GE(during, 1);
  EXPECT_LE(during, elapsed / surface->frameInterval() + 1) << elapsed << " ms";
  // Never at two frames in a row while every frame brings a change.
  EXPECT_LE(2 * during, frames + 1) << during << " looks in " << frames << " frames";
  settle(surface);
  const SurfaceImages want = RenderSurface(presentJob(surface));
  EXPECT_TRUE(surface->map(NodeId::Output)->image() == want.maps[std::size_t(NodeId::Output)]);
}

TEST_F(SurfaceFixture, TheReadOutShowsTheSumsAtTheKeyboardCursorAndUnderTheMouse) {
  const SurfaceParameters p{4.65, -3.239, 2, 0.25, 3, -6.5, 0.213, -1.5, -0.75};
  setNetwork(p);
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  auto* output = surface->findChild<SurfaceMapView*>("surfaceOutput");
  auto* readOut = surface->findChild<QLabel*>("surfaceReadOut");
  ASSERT_TRUE(output->hasFocus());  // the keyboard starts on the large map, its cursor at 0.5 0.5
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(output, Qt::Key_Right);
    QTest::keyClick(output, Qt::Key_Down);
  }
  EXPECT_EQ(readOut->text(),
            QString::fromUtf8("input 1 = 1, input 2 = 0\n"
                              "HN(1) = σ(0.213 + 4.650 × 1 − 3.239 × 0) = 0.9923\n"
                              "HN(2) = σ(−1.500 + 2.000 × 1 + 0.250 × 0) = 0.6225\n"
                              "ON = σ(−0.750 + 3.000 × 0.9923 − 6.500 × 0.6225) = 0.1396"));
  // Shift moves in hundredths; the cursor stops at the edge of the plane.
  QTest::keyClick(output, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_TRUE(readOut->text().startsWith("input 1 = 0.99, input 2 = 0\n"));
  for (int i = 0; i < 30; ++i) QTest::keyClick(output, Qt::Key_Up);
  EXPECT_TRUE(readOut->text().startsWith(QString::fromUtf8("input 1 = 0.99, input 2 = 1.5\n")));

  // The read-out follows the network while the cursor stays: Halve Net changes the sums.
  control<QPushButton>("Command3")->click();
  settle(surface);
  EXPECT_EQ(readOut->text(),
            SurfaceReadOut(CopyParameters(form.document().session().net), 0.99, 1.5));

  // Tab goes on to the two small maps.
  QTest::keyClick(output, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "surfaceHidden1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "surfaceHidden2");

  // The tooltip at a point of the map: the same text for the point under the mouse.
  auto* hidden = surface->findChild<SurfaceMapView*>("surfaceHidden2");
  const QPoint at = hidden->positionOf({1, 0}).toPoint();
  const std::optional<PlanePoint> point = hidden->pointAt(at);
  ASSERT_TRUE(point.has_value());
  const double pixel = kPlaneSpan / hidden->mapArea().width();
  EXPECT_NEAR(point->x1, 1, pixel);
  EXPECT_NEAR(point->x2, 0, pixel);
  const QString tip = toolTipAt(hidden, at);
  EXPECT_EQ(tip,
            SurfaceReadOut(CopyParameters(form.document().session().net), point->x1, point->x2));
  EXPECT_TRUE(toolTipAt(hidden, QPoint(1, 1)).isEmpty());  // beside the square: nothing
}

TEST_F(SurfaceFixture, EachMapIsNamedAndDescribedByWhatTheNetworkPutsOnTheTrueSide) {
  setNetwork({10, 10, 10, 10, 10, -10, -5, -15, -5});  // XOR, on the XOR table of the start
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  struct Case {
    const char* name;
    const char* accessibleName;
    const char* starts;
  };
  for (const Case& c :
       {Case{"surfaceOutput", "Output map",
             "Output above 0.5 for rows 1 and 2 (Train 2 and Train 3): XOR learnt"},
        Case{"surfaceHidden1", "HN(1) map",
             "HN(1) above 0.5 for rows 1, 2 and 3 (Train 2, Train 3 and Train 4)"},
        Case{"surfaceHidden2", "HN(2) map", "HN(2) above 0.5 for row 3 (Train 4)"}}) {
    QAccessibleInterface* map =
        QAccessible::queryAccessibleInterface(surface->findChild<SurfaceMapView*>(c.name));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->text(QAccessible::Name), c.accessibleName);
    EXPECT_TRUE(map->text(QAccessible::Description).startsWith(c.starts))
        << map->text(QAccessible::Description).toStdString();
  }
  // The AND table: the same network now only computes XOR.
  control<QPushButton>("btnAND")->click();
  settle(surface);
  EXPECT_EQ(surface->findChild<SurfaceMapView*>("surfaceOutput")->accessibleDescription(),
            "Output above 0.5 for rows 1 and 2 (Train 2 and Train 3): computes XOR");
}

// A point is filled by its target's colour; a row with a cell that is not a number is hollow,
// and the map shows through it.
TEST_F(SurfaceFixture, ARowThatIsNotANumberIsHollow) {
  setNetwork({});  // 0.5 everywhere: a near-white map
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  auto* output = surface->findChild<SurfaceMapView*>("surfaceOutput");
  const auto centreOf = [&](double x1, double x2) {
    const QImage image = output->image();
    const int side = image.width();
    // Just beside the point's centre, clear of the dashed unit square through it.
    const double ratio = image.devicePixelRatio();
    return image.pixel(int(ColumnAt(x1, side) + 1.2 * ratio), int(RowAt(x2, side) - 1.8 * ratio));
  };
  EXPECT_EQ(centreOf(0, 0), SurfaceColor(0.1));  // row 0's target, false
  EXPECT_EQ(centreOf(0, 1), SurfaceColor(0.9));  // row 1's, true
  QLineEdit* target = control<QLineEdit>("TrainData_2");
  target->selectAll();
  QTest::keyClicks(target, "low");
  QLineEdit* input = control<QLineEdit>("TrainData_3");
  input->selectAll();
  QTest::keyClicks(input, "0 ");  // still a number: white space around it is allowed
  settle(surface);
  EXPECT_EQ(centreOf(0, 0), SurfaceColor(0.5));  // hollow: the map's own colour
  EXPECT_EQ(centreOf(0, 1), SurfaceColor(0.9));
  EXPECT_TRUE(output->accessibleDescription().contains("Hollow: row 0 (Train 1)"));
}

TEST_F(SurfaceFixture, ResizedTheMapsStaySquareAndAreDrawnAtTheirNewDeviceSize) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  surface->resize(900, 420);
  settle(surface);
  for (SurfaceMapView* view : surface->findChildren<SurfaceMapView*>()) {
    const QRectF area = view->mapArea();
    EXPECT_EQ(area.width(), area.height()) << view->objectName().toStdString();
    EXPECT_EQ(view->image().width(), view->deviceSide());
    EXPECT_EQ(view->image().height(), view->deviceSide());
    EXPECT_EQ(view->deviceSide(), int(std::floor(area.width() * view->devicePixelRatioF() + 1e-9)));
  }
  EXPECT_GT(surface->map(NodeId::Output)->deviceSide(),
            surface->map(NodeId::Hidden1)->deviceSide());
}

TEST_F(SurfaceFixture, CtrlSSavesOnePngAtomicallyAndSaysWhyWhenItCannot) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath("maps.png");
  EXPECT_EQ(surface->saveImage(good), std::nullopt);
  QImage saved(good);
  const QImage composed = surface->composedImage();
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), composed.size());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"maps.png"});

  // Through the dialog, which blocks nothing: training goes on while it is open.
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  auto* dialog = surface->findChild<QFileDialog*>("surfaceSaveDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  const long long runs = program.counted.runs;
  control<QPushButton>("btnTrain")->click();
  EXPECT_EQ(program.counted.runs, runs + 1);
  // A folder that does not exist, then a folder in place of the file: a notice says why, and
  // nothing is left behind.
  // The maps are encoded and written on a thread of their own; the notice tells when.
  const auto saveDone = [surface] {
    return QTest::qWaitFor([surface] { return !surface->saving(); }, 20000);
  };
  for (const QString& bad : {dir.filePath("missing/maps.png"), dir.path()}) {
    Q_EMIT dialog->fileSelected(bad);
    ASSERT_TRUE(saveDone());
    auto* notice = surface->findChild<Notice*>("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith("The maps were not saved to " + bad + ": "))
        << notice->text().toStdString();
    EXPECT_GT(notice->text().size(), ("The maps were not saved to " + bad + ": ").size());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"maps.png"});
  }
  const QString second = dir.filePath("second.png");
  Q_EMIT dialog->fileSelected(second);
  ASSERT_TRUE(saveDone());
  EXPECT_FALSE(QImage(second).isNull());
  dialog->close();
}

TEST_F(SurfaceFixture, TheReplaceQuestionHoldsUpNoWindowAndTheSaveGoesOnWhileTrainingDoes) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("maps.png");
  const QByteArray old = "not the maps yet";
  {
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(old);
  }
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  auto* dialog = surface->findChild<QFileDialog*>("surfaceSaveDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  // Whatever box asks, a look from the event loop: a box with a loop of its own is found there
  // and closed again, so that the test goes on.
  QString heldUpBy;  // the box's class: a box with a loop of its own is gone once it returns
  QTimer::singleShot(0, surface, [&heldUpBy] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      heldUpBy = QString::fromLatin1(modal->metaObject()->className());
      modal->close();
    }
  });
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(file);
  static_cast<QDialog*>(dialog)->accept();
  QTest::qWait(50);
  EXPECT_EQ(heldUpBy, QString()) << "a box that holds up every window";
  QMessageBox* ask = nullptr;
  for (auto* box : surface->findChildren<QMessageBox*>("replaceMapsQuestion")) {
    if (box->isVisible()) ask = box;
  }
  ASSERT_NE(ask, nullptr);
  EXPECT_FALSE(ask->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  const long long runs = program.counted.runs;
  control<QPushButton>("btnTrain")->click();
  EXPECT_EQ(program.counted.runs, runs + 1);
  {
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old) << "replaced before the answer";
  }

  const QImage composed = surface->composedImage();
  ask->button(QMessageBox::Yes)->click();
  // Saving: the window's thread is free meanwhile, and training goes on.
  EXPECT_TRUE(surface->saving());
  control<QPushButton>("btnTrain")->click();
  EXPECT_EQ(program.counted.runs, runs + 2);
  ASSERT_TRUE(QTest::qWaitFor([surface] { return !surface->saving(); }, 20000));
  const QImage saved(file);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), composed.size());
  auto* notice = surface->findChild<Notice*>("notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "Saved the maps to " + file);
}

TEST_F(SurfaceFixture, ASaveTheDiskRefusesSaysWhyAndLeavesTheOldImageAsItWas) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* what;
    QString folder;
    int error;
  };
  const std::vector<Case> cases{{"a file size limit", dir.filePath("limited"), EFBIG},
                                {"a full file system", dir.filePath("full"), ENOSPC}};
  for (const Case& c : cases) {
    std::optional<obstacles::SmallFileSystem> small;
    if (c.error == ENOSPC) {
      small.emplace(c.folder);
      if (!small->mounted()) {
        std::cout << "[  SKIPPED ] " << c.what << ": " << small->why().toStdString() << "\n";
        continue;
      }
    } else {
      ASSERT_TRUE(QDir().mkpath(c.folder));
    }
    const QString file = c.folder + "/maps.png";
    const QByteArray old = "an older picture";
    {
      QFile kept(file);
      ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
      kept.write(old);
    }
    if (small) {
      ASSERT_TRUE(small->fill());
    }
    const QStringList before = QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden);
    {
      std::optional<obstacles::NoFileGrowth> limit;
      if (c.error == EFBIG) limit.emplace();
      for (QAction* action : surface->actions()) {
        if (action->text() == "Save the maps as an image") action->trigger();
      }
      QPointer<QFileDialog> dialog;  // the one shown: one closed before may wait for deletion
      for (auto* shown : surface->findChildren<QFileDialog*>("surfaceSaveDialog")) {
        if (shown->isVisible()) dialog = shown;
      }
      ASSERT_NE(dialog, nullptr);
      Q_EMIT dialog->fileSelected(file);
      QMessageBox* ask = nullptr;
      for (auto* box : surface->findChildren<QMessageBox*>("replaceMapsQuestion")) {
        if (box->isVisible()) ask = box;
      }
      ASSERT_NE(ask, nullptr);
      ask->button(QMessageBox::Yes)->click();
      ASSERT_TRUE(QTest::qWaitFor([surface] { return !surface->saving(); }, 20000));
      if (dialog) dialog->close();
    }
    auto* notice = surface->findChild<Notice*>("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith("The maps were not saved to " + file + ": "))
        << c.what << ": " << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains(obstacles::SystemText(c.error), Qt::CaseInsensitive))
        << c.what << ": " << notice->text().toStdString();
    EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::Hidden), before) << c.what;
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old) << c.what;
  }
}

TEST_F(SurfaceFixture, TheTrainingShortcutsWorkFromTheViewOnceEachAndItsOwnKeysKeepTheirMeaning) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  };
  const Session& session = form.document().session();
  const long long runs = program.counted.runs;
  press(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs + 1);
  press(Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, runs + 401);
  EXPECT_NE(session.LearnRate, 0.0);
  const auto trained = NetworkBits(session.net);
  press(Qt::Key_F5);
  EXPECT_EQ(session.LearnRate, 0.0);  // Reset Weights, once: the next run starts at rate 4
  EXPECT_NE(NetworkBits(session.net), trained);
  auto* continuous = control<QPushButton>("continuous");
  press(Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(form.document().continuousRunning());
  EXPECT_EQ(continuous->text(), "stop");
  EXPECT_TRUE(QTest::qWaitFor([&] { return program.counted.ticks > 0; }, 10000));
  press(Qt::Key_R, Qt::ControlModifier);
  EXPECT_FALSE(form.document().continuousRunning());
  EXPECT_EQ(continuous->text(), "Continuous");
  // The keys stayed in the view, and Ctrl+D and Esc still close it, not the main window's.
  EXPECT_TRUE(surface->isActiveWindow());
  press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_FALSE(surface->isVisible());
  EXPECT_TRUE(form.isVisible());

  // Ctrl+L from the view opens the window of how it learns; there the training keys work too,
  // and Ctrl+L closes it again.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  surface = open();
  ASSERT_NE(surface, nullptr);
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  press(Qt::Key_L, Qt::ControlModifier);
  LearningWindow* learning = program.app.learningWindow();
  ASSERT_NE(learning, nullptr);
  EXPECT_TRUE(learning->isVisible());
  learning->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(learning));
  const long long before = program.counted.runs;
  press(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(program.counted.runs, before + 1);
  press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(learning->isVisible());
  EXPECT_TRUE(surface->isVisible());
}

TEST_F(SurfaceFixture, CtrlCCopiesTheMapsAsAnImage) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  QGuiApplication::clipboard()->setText("stale");
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), surface->composedImage().size());
  EXPECT_TRUE(copied.convertToFormat(QImage::Format_RGB32) ==
              surface->composedImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace quillmere
