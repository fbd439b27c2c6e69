// The lab window on a laptop's screen of 1366 x 768: its layout fits in every state and never
// grows itself after a run; the histograms are drawn to their space with no text cut or on
// another; and every control the Tab key reaches shows that it has the focus.
#include <QImage>
#include <QTabWidget>

#include "commands/commands.h"
#include "lab/app/plot_picture.h"
#include "lab/lab_options.h"
#include "lab_window_fixture.h"
#include "ui/lab/histogram_view.h"

namespace quillmere {
namespace {

// The screen's room for a window's frame, less a taskbar of 30 pixels.
const QSize kScreen(1366, 738);

using LabFitFixture = LabWindowFixture;

void ExpectFits(const QWidget& window, const QSize& before, const char* state) {
  SCOPED_TRACE(state);
  // Its parts fit the laptop's screen whole: no bar scrolls them there.
  const auto* content = window.findChild<QWidget*>(QStringLiteral("labContent"));
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->minimumSizeHint().boundedTo(kScreen) == content->minimumSizeHint())
      << content->minimumSizeHint().width() << " x " << content->minimumSizeHint().height();
  EXPECT_TRUE(window.sizeHint().boundedTo(kScreen) == window.sizeHint())
      << window.sizeHint().width() << " x " << window.sizeHint().height();
  EXPECT_TRUE(window.minimumSizeHint().boundedTo(kScreen) == window.minimumSizeHint())
      << window.minimumSizeHint().width() << " x " << window.minimumSizeHint().height();
  EXPECT_EQ(window.frameGeometry().size().boundedTo(kScreen), window.frameGeometry().size());
  EXPECT_EQ(window.size(), before) << "grown to " << window.width() << " x " << window.height();
}

TEST_F(LabFitFixture, TheWindowFitsTheScreenInEveryStateAndNeverGrowsItself) {
  // At its parts' least size: any part that asked for more room would grow it.
  lab->resize(lab->findChild<QWidget*>(QStringLiteral("labContent"))->minimumSizeHint());
  QApplication::processEvents();
  const QSize least = lab->size();
  ExpectFits(*lab, least, "shown");

  // A long list: 1,000 XOR starts, none learnt within 60 runs.
  setPlan(1000, 60, 3);
  runToTheEnd("run");
  ASSERT_EQ(listedStarts().size(), std::size_t(LabWindow::kListedUnlearnt));
  QApplication::processEvents();
  ExpectFits(*lab, least, "after Run");

  setPlan(40, 150, 3);
  runToTheEnd("compare");
  QApplication::processEvents();
  ExpectFits(*lab, least, "after Compare");

  runToTheEnd("compareRules");
  chooseAndWait(listedStarts().front());
  QApplication::processEvents();
  ExpectFits(*lab, least, "after Compare rules, a start chosen");

  // The main window's table with cells that are not numbers, named beside the table.
  form.document().sheet().SetCell(8, "one");
  form.document().sheet().SetCell(9, "");
  labControl<QComboBox>("tableChoice")->setCurrentIndex(0);
  ASSERT_TRUE(labControl<QLabel>("tableNotice")->isVisible());
  QApplication::processEvents();
  ExpectFits(*lab, least, "with the notice");

  // The first size the window takes, from its hints, fits too.
  lab->adjustSize();
  QApplication::processEvents();
  EXPECT_EQ(lab->size().boundedTo(kScreen), lab->size());
}

// Where the panel of a scene that holds the point lies.
QRectF PanelAt(const PlotScene& scene, std::size_t panels, std::size_t columns, QPointF point) {
  const std::size_t rows = (panels + columns - 1) / columns;
  const double width = scene.width / double(columns);
  const double height = scene.height / double(rows);
  return {std::floor(point.x() / width) * width, std::floor(point.y() / height) * height, width,
          height};
}

// The texts of the scene on one line, left to right, that lie in the panel.
void ExpectNoTextCutOrOnAnother(const PlotScene& scene, std::size_t panels, std::size_t columns,
                                const QRectF& widget) {
  std::vector<QRectF> placed;
  for (const PlotText& text : scene.texts) {
    const QRectF box = PlotTextRect(text);
    EXPECT_TRUE(widget.contains(box)) << text.text;
    EXPECT_TRUE(PanelAt(scene, panels, columns, {text.x, text.y}).contains(box)) << text.text;
    for (std::size_t o = 0; o < placed.size(); ++o)
      EXPECT_FALSE(placed[o].intersects(box)) << text.text << " on " << scene.texts[o].text;
    placed.push_back(box);
  }
}

// The panels the window shows for a plan of the largest numbers, as it titles them.
std::vector<HistogramPanel> Panels(std::size_t count, bool steps) {
  const long long cap = steps ? 1'000'000 * kStepsPerRun : 1'000'000;
  const std::map<long long, std::uint64_t> learnt{{3, 10}, {500, 600'000}, {cap - 1, 1}};
  std::vector<HistogramPanel> panels;
  for (std::size_t p = 0; p < count; ++p) {
    const std::string title = steps
                                  ? "your own table, fann-incremental"
                                  : "your own table: 1000000 starts, seed 2000000000, cap 1000000";
    panels.push_back(
        {title, MakeHistogram(learnt, 999'999, cap, steps ? "steps to learn" : "epochs to learn")});
  }
  return panels;
}

TEST(LabHistogramView, PaintsEveryTextInsideItsPanelAtItsLeastSize) {
  struct Shown {
    std::size_t panels;
    std::size_t columns;
    bool steps;
  };
  for (const Shown& shown : {Shown{1, 1, false}, Shown{4, 2, false}, Shown{7, 4, true}}) {
    SCOPED_TRACE(std::to_string(shown.panels) + " panels");
    for (const QSize size : {QSize(), QSize(1300, 700)}) {
      HistogramView view;
      view.setPanels(Panels(shown.panels, shown.steps), shown.columns);
      view.resize(size.isValid() ? size : view.minimumSizeHint());
      const PlotScene scene = view.scene();
      EXPECT_LE(scene.width, view.width());
      EXPECT_LE(scene.height, view.height());
      ExpectNoTextCutOrOnAnother(scene, shown.panels, shown.columns, QRectF(view.rect()));

      // Painted: the bars blue, the starts not learnt red, in every panel.
      const QImage picture = view.grab().toImage();
      for (std::size_t p = 0; p < shown.panels; ++p) {
        const QRectF panel =
            PanelAt(scene, shown.panels, shown.columns,
                    {scene.width / double(shown.columns) * double(p % shown.columns) + 1,
                     scene.height * double(p / shown.columns) /
                             double((shown.panels + shown.columns - 1) / shown.columns) +
                         1});
        bool blue = false;
        bool red = false;
        for (int y = int(panel.top()); y < int(panel.bottom()); ++y) {
          for (int x = int(panel.left()); x < int(panel.right()); ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
            blue = blue || pixel == 0x2166AC;
            red = red || pixel == 0xB2182B;
          }
        }
        EXPECT_TRUE(blue) << "panel " << p;
        EXPECT_TRUE(red) << "panel " << p;
      }
    }
  }
}

TEST_F(LabFitFixture, TheWindowsHistogramsFitAtItsLeastSize) {
  lab->resize(lab->minimumSizeHint());
  setPlan(30, 150, 1);
  runToTheEnd("compareRules");
  QApplication::processEvents();
  const auto* view = labControl<HistogramView>("histogram");
  EXPECT_TRUE(view->isVisible());
  ExpectNoTextCutOrOnAnother(view->scene(), kRules.size(), 4, QRectF(view->rect()));
}

TEST_F(LabFitFixture, EveryTabStopShowsThatItHasTheFocus) {
  setPlan(20, 150, 3);
  runToTheEnd("compareRules");
  chooseAndWait(listedStarts().front());
  lab->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lab));
  // The Tab key's way round the window, from the table's field.
  std::vector<QWidget*> stops;
  labControl<QComboBox>("tableChoice")->setFocus();
  QApplication::processEvents();
  for (QWidget* at = QApplication::focusWidget(); at && stops.size() < 80;) {
    stops.push_back(at);
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    if (at == stops.front()) break;
  }
  ASSERT_GT(stops.size(), 20u);
  // In the order they stand: the fields and buttons, the list, the results, the chosen start.
  QStringList order{
      QStringLiteral("tableChoice"), QStringLiteral("rule"),       QStringLiteral("starts"),
      QStringLiteral("cap"),         QStringLiteral("range"),      QStringLiteral("seed"),
      QStringLiteral("run"),         QStringLiteral("compare"),    QStringLiteral("compareRules"),
      QStringLiteral("classFilter"), QStringLiteral("startList"),  QStringLiteral("openStart"),
      QStringLiteral("histogram"),   QStringLiteral("studyCurves")};
  for (const RuleInfo& rule : kRules)
    order << QStringLiteral("studyMap_") +
                 QString::fromUtf8(rule.name.data(), qsizetype(rule.name.size()));
  QStringList named;
  for (QWidget* stop : stops) {
    if (order.contains(stop->objectName())) named << stop->objectName();
  }
  EXPECT_EQ(named, order);
  for (QWidget* stop : stops) {
    SCOPED_TRACE(stop->metaObject()->className() + std::string(" ") +
                 stop->objectName().toStdString());
    QWidget* other = stop == stops.front() ? stops.back() : stops.front();
    other->setFocus();
    QApplication::processEvents();
    const QImage without = stop->grab().toImage();
    stop->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(stop->hasFocus());
    EXPECT_NE(stop->grab().toImage(), without);
  }
}

}  // namespace
}  // namespace quillmere
