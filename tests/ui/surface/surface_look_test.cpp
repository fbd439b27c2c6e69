// How the decision-surface window looks at every size and in both directions: texts that fit,
// none over another, every axis number there; points that say what their map does with them;
// the rows in the hidden plane where the hidden nodes put them; its menu, its keys, its notices.
// Runs at scale 1 and again with QT_SCALE_FACTOR=2 (see CMakeLists.txt).
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "drawing/surface_colors.h"
#include "model/network.h"
#include "shown_form.h"
#include "surface_state.h"
#include "ui/surface/hidden_space_view.h"
#include "ui/surface/surface_legend.h"
#include "ui/surface/surface_map_view.h"
#include "ui/surface/surface_window.h"
#include "ui/widgets/notice.h"
#include "ui/widgets/read_outs.h"

namespace quillmere {
namespace {

// The XOR table as the preset writes it.
SurfaceSnapshot xorSnapshot(const SurfaceParameters& p) {
  SurfaceSnapshot snapshot;
  snapshot.parameters = p;
  const std::array<const char*, 12> cells{"0", "0", ".1", "0", "1", ".9",
                                          "1", "0", ".9", "1", "1", ".1"};
  for (std::size_t i = 0; i < cells.size(); ++i) snapshot.cells[i] = cells[i];
  return snapshot;
}

// XOR learnt: HN(1) is "either input", HN(2) "both", ON "HN(1) and not HN(2)".
const SurfaceParameters kXorLearnt{10, 10, 10, 10, 10, -10, -5, -15, -5};

// Lets the window lay itself out after a change of size or font.
void settleLayout() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Lets the window's timer notice the present state and its thread draw the maps.
void settleMaps(SurfaceWindow& surface) {
  QElapsedTimer clock;
  clock.start();
  do {
    QTest::qWait(2 * surface.frameInterval());
  } while (!(surface.upToDate() && !surface.poll()) && clock.elapsed() < 20000);
  ASSERT_TRUE(surface.upToDate());
  settleLayout();
}

// A text as the window shows it, in the window's coordinates.
struct ShownText {
  QString text;
  QString where;  // the widget's name
  QRectF rect;    // where it is painted
  QSizeF needs;   // what the text itself takes
  QRectF widget;  // the widget it is painted in
};

void addPainted(std::vector<ShownText>& out, const QWidget* window, const QWidget* widget,
                const std::vector<PaintedText>& texts) {
  const QPointF at = widget->mapTo(window, QPoint(0, 0));
  const QFontMetricsF metrics(widget->font());
  for (const PaintedText& text : texts) {
    QSizeF needs(metrics.horizontalAdvance(text.text), metrics.height());
    if (text.upwards) needs.transpose();
    out.push_back({text.text, widget->objectName(), text.rect.translated(at), needs,
                   QRectF(at, QSizeF(widget->size()))});
  }
}

std::vector<ShownText> shownTexts(const SurfaceWindow& window) {
  std::vector<ShownText> out;
  for (const SurfaceMapView* view : window.findChildren<SurfaceMapView*>()) {
    addPainted(out, &window, view, view->texts());
  }
  addPainted(out, &window, window.hiddenSpace(), window.hiddenSpace()->texts());
  const SurfaceLegend* legend = window.findChild<SurfaceLegend*>("surfaceLegend");
  addPainted(out, &window, legend, legend->texts());
  for (const char* name : {"surfaceKey", "surfaceReadOut", "surfaceKeys"}) {
    const QLabel* label = window.findChild<QLabel*>(name);
    const QRectF rect(label->mapTo(&window, QPoint(0, 0)), QSizeF(label->size()));
    out.push_back({label->text(), label->objectName(), rect,
                   QSizeF(label->width(), label->heightForWidth(label->width())), rect});
  }
  return out;
}

struct Look {
  QSize asked;
  Qt::LayoutDirection direction;
};

void PrintTo(const Look& look, std::ostream* os) {
  *os << look.asked.width() << " x " << look.asked.height()
      << (look.direction == Qt::RightToLeft ? " right to left" : " left to right");
}

class SurfaceLook : public ::testing::TestWithParam<Look> {
 protected:
  void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_P(SurfaceLook, EveryTextFitsNoneCoversAnotherAndEveryAxisIsNumbered) {
  const Look look = GetParam();
  QGuiApplication::setLayoutDirection(look.direction);
  const SurfaceSnapshot snapshot = xorSnapshot(kXorLearnt);
  SurfaceState state(snapshot);
  SurfaceWindow window(state.document);
  const QFont first = window.font();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Twice, as a drag goes on: the least height follows the width, since the wrapped texts need
  // fewer lines on a wider window.
  window.resize(look.asked);
  settleLayout();
  window.resize(look.asked);
  settleLayout();
  EXPECT_EQ(window.layoutDirection(), look.direction);
  EXPECT_EQ(window.size(), look.asked.expandedTo(window.minimumSize()));
  // The parts are never below their least size, at which everything fits: on a window smaller
  // than that they scroll, and on one as large they fill it with no scroll bar.
  const QWidget* parts = window.findChild<QWidget*>(QStringLiteral("surfaceParts"));
  const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("surfaceScroll"));
  ASSERT_TRUE(parts && scroll);
  const QSize least = parts->minimumSizeHint();
  EXPECT_GE(parts->width(), least.width());
  EXPECT_GE(parts->height(), least.height());
  if (window.width() >= least.width() && window.height() >= least.height()) {
    EXPECT_EQ(parts->size(), window.size());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  }

  const std::vector<ShownText> texts = shownTexts(window);
  const QRectF inside(QPointF(parts->mapTo(&window, QPoint(0, 0))), QSizeF(parts->size()));
  const double slack = 0.01;
  for (const ShownText& t : texts) {
    SCOPED_TRACE(t.where.toStdString() + " \"" + t.text.toStdString() + "\"");
    EXPECT_TRUE(inside.adjusted(-slack, -slack, slack, slack).contains(t.widget));
    EXPECT_TRUE(t.widget.adjusted(-slack, -slack, slack, slack).contains(t.rect))
        << "cut by its widget";
    EXPECT_LE(t.needs.width(), t.rect.width() + slack) << "cut at its side";
    EXPECT_LE(t.needs.height(), t.rect.height() + slack) << "cut at its foot";
    if (t.where.startsWith("surfaceKey")) {
      EXPECT_EQ(t.needs.height(), t.rect.height()) << "a wrapped text takes room it does not need";
    }
    if (t.where == "surfaceReadOut") {  // room for four sums, or as many lines as they take
      const double four = 4 * QFontMetricsF(window.font()).lineSpacing();
      EXPECT_LE(t.rect.height(), std::max(t.needs.height(), std::ceil(four)) + slack);
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const QRectF both = texts[i].rect.intersected(texts[j].rect);
      EXPECT_FALSE(both.width() > slack && both.height() > slack)
          << texts[i].where.toStdString() << " \"" << texts[i].text.toStdString() << "\" covers "
          << texts[j].where.toStdString() << " \"" << texts[j].text.toStdString() << "\"";
    }
  }

  // Every map numbers both axes at 0 and 1, its title just above its square.
  std::vector<std::pair<const QWidget*, QRectF>> maps;
  for (const SurfaceMapView* view : window.findChildren<SurfaceMapView*>()) {
    maps.emplace_back(view, view->mapArea());
  }
  maps.emplace_back(window.hiddenSpace(), window.hiddenSpace()->mapArea());
  for (const auto& [widget, square] : maps) {
    SCOPED_TRACE(widget->objectName().toStdString());
    std::vector<PaintedText> own;
    if (const auto* view = qobject_cast<const SurfaceMapView*>(widget)) {
      own = view->texts();
    } else {
      own = window.hiddenSpace()->texts();
    }
    std::map<QString, int> count;
    for (const PaintedText& t : own) ++count[t.text];
    EXPECT_EQ(count[QStringLiteral("0")], 2);
    EXPECT_EQ(count[QStringLiteral("1")], 2);
    const PaintedText& title = own.front();
    const double line = QFontMetricsF(widget->font()).height();
    EXPECT_GE(square.top() - title.rect.bottom(), -slack);
    EXPECT_LE(square.top() - title.rect.bottom(), line / 2);
    EXPECT_GE(square.width(), 2 * line);
  }

  // The scale reads from false at the left to true at the right, in either direction.
  const auto* legend = window.findChild<SurfaceLegend*>("surfaceLegend");
  const std::vector<PaintedText> scale = legend->texts();
  ASSERT_EQ(scale.size(), 4U);
  EXPECT_EQ(scale[1].text, "0.1 or less: false");
  EXPECT_NEAR(scale[1].rect.left(), legend->bar().left(), slack);
  EXPECT_LT(scale[1].rect.right(), scale[2].rect.left());
  EXPECT_LT(scale[2].rect.right(), scale[3].rect.left());
  EXPECT_NEAR(scale[3].rect.right(), legend->bar().right(), slack);

  // The texts grow with the window, from its first size, and stop growing at twice that.
  const double grown = window.font().pointSizeF() / first.pointSizeF();
  EXPECT_GE(grown, 1);
  EXPECT_LE(grown, 2);
  if (look.asked.width() >= 1270 && look.asked.height() >= 1000) {
    EXPECT_GT(grown, 1.4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndDirections, SurfaceLook,
    ::testing::Values(Look{{200, 150}, Qt::LeftToRight}, Look{{200, 150}, Qt::RightToLeft},
                      Look{{1270, 1000}, Qt::LeftToRight}, Look{{1270, 1000}, Qt::RightToLeft},
                      Look{{300, 600}, Qt::LeftToRight}, Look{{300, 600}, Qt::RightToLeft},
                      Look{{1270, 300}, Qt::LeftToRight}, Look{{400, 1000}, Qt::RightToLeft},
                      Look{{2600, 1900}, Qt::LeftToRight}));

// Under a right-to-left direction the windows' parts change places, but each map and the scale
// read as a plot does, pixel for pixel as from left to right: "0.1 or less: false" at the left.
TEST(SurfaceLookAlone, TheScaleAndEachMapReadTheSameInEitherDirection) {
  const SurfaceSnapshot snapshot = xorSnapshot(kXorLearnt);
  const auto pictures = [&](Qt::LayoutDirection direction) {
    QGuiApplication::setLayoutDirection(direction);
    SurfaceState state(snapshot);
    SurfaceWindow window(state.document);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(900, 600);
    settleLayout();
    settleMaps(window);
    std::vector<QImage> shots;
    for (const char* name : {"surfaceOutput", "surfaceHidden1", "surfaceHidden2",
                             "surfaceHiddenSpace", "surfaceLegend"}) {
      QWidget* part = window.findChild<QWidget*>(name);
      part->clearFocus();
      shots.push_back(part->grab().toImage());
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return shots;
  };
  const std::vector<QImage> ltr = pictures(Qt::LeftToRight);
  const std::vector<QImage> rtl = pictures(Qt::RightToLeft);
  ASSERT_EQ(ltr.size(), rtl.size());
  for (std::size_t i = 0; i < ltr.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ltr[i].size(), rtl[i].size());
    EXPECT_TRUE(ltr[i] == rtl[i]);
  }
}

TEST(SurfaceLookAlone, TheReadOutHasRoomForEveryLineOfLongNumbers) {
  SurfaceParameters p{-6395437151.255, 4.65, 2, -0.25, 3, -6.5, 123456789.125, -1.5, -0.75};
  const SurfaceSnapshot snapshot = xorSnapshot(p);
  SurfaceState state(snapshot);
  SurfaceWindow window(state.document);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.resize(1, 1);  // the least size
  settleLayout();
  settleMaps(window);
  SurfaceMapView* output = window.map(NodeId::Output);
  output->setFocus();
  QTest::keyClick(output, Qt::Key_Right, Qt::ShiftModifier);  // 0.51, 0.5
  settleLayout();
  const auto* readOut = window.findChild<QLabel*>("surfaceReadOut");
  ASSERT_TRUE(readOut->text().contains(QString::fromUtf8("6395437151.255")));
  const QFontMetrics metrics(readOut->font());
  EXPECT_GT(readOut->heightForWidth(readOut->width()), 4 * metrics.lineSpacing());  // it wraps
  EXPECT_GE(readOut->height(), readOut->heightForWidth(readOut->width()));
  EXPECT_LE(readOut->geometry().bottom(),
            window.findChild<QLabel*>("surfaceKeys")->geometry().top());
}

struct LookFixture : ShownFormFixture {
  SurfaceWindow* open() { return openSurface(); }
  static void settle(SurfaceWindow* surface) { settleMaps(*surface); }
  void setNetwork(const SurfaceParameters& p) {
    form.document().session().net = fixtures::makeNetwork(p);
    form.document().ShowWeights();
  }
};

TEST_F(LookFixture, TheContextMenuAndTheKeysLineNameTheWindowsKeys) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  const QStringList entries = contextMenuEntries(QPoint(20, 20), surface);
  for (const char* entry :
       {"Save the maps as an image\tCtrl+S", "Copy the maps as an image\tCtrl+C", "Close\tEsc"}) {
    EXPECT_TRUE(entries.contains(entry)) << entry << " in " << entries.join(", ").toStdString();
  }
  const QString keys = surface->findChild<QLabel*>("surfaceKeys")->text();
  for (const char* key : {"Esc", "Ctrl+S", "Ctrl+C"}) EXPECT_TRUE(keys.contains(key)) << key;
  // The menu's entries do what they say: Close closes.
  for (QAction* action : surface->actions()) {
    if (action->text() == "Close") action->trigger();
  }
  EXPECT_FALSE(surface->isVisible());
}

TEST_F(LookFixture, NoticesTimeOutCoverNoTitleAndEachTakesItsOwnSize) {
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  auto* dialog = surface->findChild<QFileDialog*>("surfaceSaveDialog");
  ASSERT_NE(dialog, nullptr);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Q_EMIT dialog->fileSelected(dir.filePath("missing/folder/with/a/long/name/maps.png"));
  dialog->close();
  auto* notice = surface->findChild<Notice*>("notice");
  ASSERT_NE(notice, nullptr);
  // The image is written on a thread of its own; the notice then says how it went.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return notice->text().startsWith("The maps were not saved to "); }, 20000))
      << notice->text().toStdString();
  ASSERT_TRUE(notice->isVisible());
  EXPECT_GE(notice->shownFor(), 10000);  // long enough to read, then it goes
  for (const ShownText& t : shownTexts(*surface)) {
    if (t.where == "surfaceReadOut" || t.where == "surfaceKeys") continue;  // under it by design
    EXPECT_FALSE(QRectF(notice->geometry()).intersects(t.rect))
        << "covers " << t.where.toStdString() << " \"" << t.text.toStdString() << "\"";
  }
  const QSize failed = notice->size();

  // A short notice after it is as small as its own words.
  for (QAction* action : surface->actions()) {
    if (action->text() == "Copy the maps as an image") action->trigger();
  }
  ASSERT_EQ(notice->text(), "Copied the maps as an image");
  EXPECT_GT(notice->shownFor(), 0);
  EXPECT_LT(notice->height(), failed.height());
  EXPECT_LT(notice->width(), failed.width());
  EXPECT_EQ(notice->height(), notice->heightForWidth(notice->width()));
  const int chrome = 2 * (notice->margin() + notice->frameWidth());
  EXPECT_GE(notice->width() - chrome, notice->fontMetrics().horizontalAdvance(notice->text()));
}

// HN(1) = σ(5 − 10 x1 − 10 x2) is true at (0, 0), where XOR's target is false: that point on
// HN(1)'s map says what HN(1) makes of it, on the output's map what the row asks for.
TEST_F(LookFixture, AHiddenMapsPointIsFilledByThatNodesOutputAndTheOutputsByItsTarget) {
  const SurfaceParameters p{-10, -10, 10, 10, 10, -10, 5, -15, -5};
  setNetwork(p);
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  const auto colourAt = [&](NodeId node, double x1, double x2) {
    const QImage image = surface->map(node)->image();
    const int side = image.width();
    const double ratio = image.devicePixelRatio();
    // Just beside the point's centre, clear of the dashed unit square through it.
    return image.pixel(int(ColumnAt(x1, side) + 1.2 * ratio), int(RowAt(x2, side) - 1.8 * ratio));
  };
  const auto check = [&](const SurfaceParameters& now) {
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(row);
      const double x1 = RowInput(row, 1);
      const double x2 = RowInput(row, 2);
      const NodeOutputs out = OutputsAt(now, x1, x2);
      EXPECT_EQ(colourAt(NodeId::Hidden1, x1, x2), SurfaceColor(out.hidden1));
      EXPECT_EQ(colourAt(NodeId::Hidden2, x1, x2), SurfaceColor(out.hidden2));
      EXPECT_EQ(colourAt(NodeId::Output, x1, x2), SurfaceColor(row == 1 || row == 2 ? 0.9 : 0.1));
    }
  };
  check(p);
  // The points follow the network, also when the table stays as it was.
  const SurfaceParameters turned{10, 10, -10, -10, 10, -10, -5, 15, -5};
  setNetwork(turned);
  settle(surface);
  check(turned);
  EXPECT_NE(SurfaceColor(OutputsAt(p, 0, 0).hidden1), SurfaceColor(0.1));  // the case that tells
}

// A row beyond the map is an arrow whose tip is at the edge, not half a point cut by it.
TEST_F(LookFixture, ARowBeyondTheMapIsAnArrowAtItsEdgePointingThere) {
  setNetwork({});  // 0.5 everywhere
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  QLineEdit* cell = control<QLineEdit>("TrainData_9");  // row 3's input 1: 1 -> 2.5
  cell->selectAll();
  QTest::keyClicks(cell, "2.5");
  settle(surface);
  const QImage image = surface->map(NodeId::Output)->image();
  const int side = image.width();
  const double ratio = image.devicePixelRatio();
  const QRgb fill = SurfaceColor(0.1);  // row 3's target
  const int centre = int(RowAt(1, side));
  // The fill's height in a column near the edge and one further in.
  const auto filled = [&](int column) {
    int count = 0;
    for (int r = centre - int(12 * ratio); r <= centre + int(12 * ratio); ++r) {
      if (r >= 0 && r < side && image.pixel(column, r) == fill) ++count;
    }
    return count;
  };
  const int nearEdge = filled(side - 1 - int(4 * ratio));
  const int furtherIn = filled(side - 1 - int(13 * ratio));
  EXPECT_GT(furtherIn, nearEdge + int(2 * ratio)) << nearEdge << " " << furtherIn;
  EXPECT_GT(nearEdge, 0);  // the tip reaches the edge
  // Nothing of it anywhere else.
  for (int c = 0; c < side - int(20 * ratio); ++c) {
    for (int r = centre - int(8 * ratio); r <= centre + int(8 * ratio); ++r) {
      if (c > int(ColumnAt(1, side)) - int(8 * ratio) &&
          c < int(ColumnAt(1, side)) + int(8 * ratio))
        continue;  // row 1's point at (0, 1) is elsewhere; (1, 1) holds nothing now
      ASSERT_NE(image.pixel(c, r), fill) << c << "," << r;
    }
  }
}

// Four rows at four different places of the hidden plane, each where a forward pass of the
// network itself (the model's Evaluate, not the maps' arithmetic) puts HN(1) and HN(2).
TEST_F(LookFixture, TheHiddenPlanePlacesEachRowAtItsHiddenOutputsWithinOneDevicePixel) {
  const SurfaceParameters p{2, -1, 1, 1.5, 3, -2.5, 0.5, -0.5, -0.25};
  setNetwork(p);
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  HiddenSpaceView* space = surface->hiddenSpace();
  EXPECT_EQ(space->objectName(), "surfaceHiddenSpace");
  const QImage image = space->grab().toImage();
  const double ratio = image.devicePixelRatio();
  const QRectF area = space->mapArea();
  const double span = kHiddenPlaneHigh - kHiddenPlaneLow;
  Network net = fixtures::makeNetwork(p);
  std::array<QPointF, 4> expected{};  // in device pixels
  for (int row = 0; row < 4; ++row) {
    Evaluate(net, RowInput(row, 1), RowInput(row, 2));
    const double h1 = net.HN(1).Output;
    const double h2 = net.HN(2).Output;
    expected[std::size_t(row)] =
        QPointF(area.left() + (h1 - kHiddenPlaneLow) / span * area.width(),
                area.bottom() - (h2 - kHiddenPlaneLow) / span * area.height()) *
        ratio;
  }
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const QRgb fill = SurfaceColor(row == 1 || row == 2 ? 0.9 : 0.1);
    const QPointF want = expected[std::size_t(row)];
    double sx = 0;
    double sy = 0;
    int count = 0;
    for (int y = int(want.y() - 10 * ratio); y <= int(want.y() + 10 * ratio); ++y) {
      for (int x = int(want.x() - 10 * ratio); x <= int(want.x() + 10 * ratio); ++x) {
        if (!image.rect().contains(x, y) || image.pixel(x, y) != fill) continue;
        sx += x + 0.5;
        sy += y + 0.5;
        ++count;
      }
    }
    ASSERT_GT(count, int(20 * ratio * ratio));
    EXPECT_LE(std::hypot(sx / count - want.x(), sy / count - want.y()), 1.0)
        << "found at " << sx / count << "," << sy / count << " want " << want.x() << ","
        << want.y();
  }
  // No point anywhere else.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel != SurfaceColor(0.9) && pixel != SurfaceColor(0.1)) continue;
      double nearest = 1e9;
      for (const QPointF& at : expected)
        nearest = std::min(nearest, QLineF(at, {x + 0.5, y + 0.5}).length());
      ASSERT_LT(nearest, 8 * ratio) << x << "," << y;
    }
  }

  // The output's line crosses h2 = 0.5 where bias + 0.5 w2 + w1 h1 = 0: dark within a device
  // pixel of there, the tints of its two sides a few pixels either way.
  const double h1 = -(p[Index(Parameter::OutputBias)] + 0.5 * p[Index(Parameter::OutputWeight2)]) /
                    p[Index(Parameter::OutputWeight1)];
  ASSERT_GT(h1, 0.05);
  ASSERT_LT(h1, 0.95);
  const double lineX = (area.left() + (h1 - kHiddenPlaneLow) / span * area.width()) * ratio;
  const int y = int((area.bottom() - (0.5 - kHiddenPlaneLow) / span * area.height()) * ratio);
  const auto darkness = [&](int x) {
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
  };
  int darkest = 1000;
  for (int x = int(std::floor(lineX - 1)); x <= int(std::floor(lineX + 1)); ++x) {
    darkest = std::min(darkest, darkness(x));
  }
  EXPECT_LT(darkest, 3 * 70);
  EXPECT_EQ(image.pixel(int(lineX - 6 * ratio), y), SurfaceColor(0.3));  // the false side
  EXPECT_EQ(image.pixel(int(lineX + 6 * ratio), y), SurfaceColor(0.7));  // the true side
}

TEST_F(LookFixture, TheHiddenPlaneSaysHowTheOutputsLinePartsTheRowsAndFollowsTheNetwork) {
  setNetwork(kXorLearnt);
  SurfaceWindow* surface = open();
  ASSERT_NE(surface, nullptr);
  settle(surface);
  const QString said = surface->hiddenSpace()->accessibleDescription();
  EXPECT_TRUE(
      said.startsWith("The output's line separates rows 1 and 2 (Train 2 and Train 3) "
                      "from rows 0 and 3 (Train 1 and Train 4), as their targets ask."))
      << said.toStdString();
  EXPECT_EQ(surface->hiddenSpace()->accessibleName(), "Hidden plane map");
  // Tab reaches it after the three maps of the input plane, as it reaches them.
  surface->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(surface));
  surface->map(NodeId::Hidden2)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), surface->hiddenSpace());
  QImage before = surface->hiddenSpace()->grab().toImage();
  control<QPushButton>("Command3")->click();  // Halve Net moves every row
  settle(surface);
  EXPECT_FALSE(surface->hiddenSpace()->grab().toImage() == before);
  control<QPushButton>("btnAND")->click();
  settle(surface);
  EXPECT_FALSE(surface->hiddenSpace()->accessibleDescription().contains("as their targets ask"))
      << surface->hiddenSpace()->accessibleDescription().toStdString();
}

}  // namespace
}  // namespace quillmere
