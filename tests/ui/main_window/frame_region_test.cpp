// During continuous training each frame of the main window repaints what changed since the frame
// before and nothing else: the labels, cells and scroll bars whose value changed, the list rows
// whose text changed and, in the pictures, the squares of pixels that differ from what the frame
// before painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/painted_region.h"
#include "ui/program.h"
#include "ui/widgets/picture_widget.h"

namespace quillmere {
namespace {

// What the window's changing controls show.
struct Shown {
  std::vector<QString> labels;
  std::vector<int> bars;
  std::vector<QString> cells;  // and the colour each is tinted in
  std::vector<QRgb> cellTints;
  std::vector<QString> rows;
  std::vector<QImage> pictures;
};

std::string describe(const QRegion& region) {
  QString text;
  for (const QRect& r : region) {
    text += QStringLiteral(" %1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
  }
  return text.toStdString();
}

struct FrameRegionFixture : ::testing::Test {
  WatchedProgram program;
  MainForm& form = program.form;
  QList<QLabel*> labels;
  QList<QScrollBar*> bars;
  QList<QLineEdit*> cells;
  QListWidget* list = nullptr;
  QList<PictureWidget*> pictures;

  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (QLabel* label : form.findChildren<QLabel*>()) {
      if (label->isVisible()) labels.append(label);
    }
    for (QScrollBar* bar : form.findChildren<QScrollBar*>()) {
      if (bar->isVisible()) bars.append(bar);
    }
    cells = form.findChildren<QLineEdit*>();
    list = form.findChild<QListWidget*>(QStringLiteral("List1"));
    pictures = form.findChildren<PictureWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(pictures.size(), 2);
  }

  Shown shown() const {
    Shown now;
    for (const QLabel* label : labels) now.labels.push_back(label->text());
    for (const QScrollBar* bar : bars) now.bars.push_back(bar->value());
    for (const QLineEdit* cell : cells) {
      now.cells.push_back(cell->text());
      now.cellTints.push_back(cell->palette().color(QPalette::Base).rgb());
    }
    for (int i = 0; i < list->count(); ++i) now.rows.push_back(list->item(i)->text());
    for (const PictureWidget* picture : pictures) now.pictures.push_back(picture->image());
    return now;
  }

  QRect inWindow(const QWidget& widget, const QRect& rect) const {
    return rect.translated(widget.mapTo(&form, QPoint(0, 0)));
  }

  // The controls that show something else in `now` than in `before`, as a region of the window.
  QRegion changedControls(const Shown& before, const Shown& now) const {
    QRegion region;
    for (qsizetype i = 0; i < labels.size(); ++i) {
      if (before.labels[std::size_t(i)] != now.labels[std::size_t(i)]) {
        region += inWindow(*labels[i], labels[i]->rect());
      }
    }
    for (qsizetype i = 0; i < bars.size(); ++i) {
      if (before.bars[std::size_t(i)] != now.bars[std::size_t(i)]) {
        region += inWindow(*bars[i], bars[i]->rect());
      }
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
      const std::size_t at = std::size_t(i);
      if (before.cells[at] != now.cells[at] || before.cellTints[at] != now.cellTints[at]) {
        region += inWindow(*cells[i], cells[i]->rect());
      }
    }
    if (before.rows.size() != now.rows.size()) return region + inWindow(*list, list->rect());
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
      if (before.rows[i] != now.rows[i]) {
        region += inWindow(*list->viewport(), list->visualItemRect(list->item(int(i))));
      }
    }
    return region;
  }

  // The squares of the pictures' insides in which a pixel differs between the two.
  QRegion changedPictureSquares(const Shown& before, const Shown& now) const {
    QRegion region;
    constexpr int kTile = PictureWidget::kChangeTile;
    for (qsizetype p = 0; p < pictures.size(); ++p) {
      const QImage& a = before.pictures[std::size_t(p)];
      const QImage& b = now.pictures[std::size_t(p)];
      const QPoint inside =
          pictures[p]->mapTo(&form, QPoint(PictureWidget::kBorder, PictureWidget::kBorder));
      if (a.size() != b.size()) {
        region += QRect(inside, b.size());
        continue;
      }
      for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
          if (a.pixel(x, y) != b.pixel(x, y)) {
            const QRect square(x / kTile * kTile, y / kTile * kTile, kTile, kTile);
            region += (square & b.rect()).translated(inside);
          }
        }
      }
    }
    return region;
  }
};

TEST_F(FrameRegionFixture, ContinuousTrainingRepaintsOnlyWhatChangedSinceTheFrameBefore) {
  form.findChild<QPushButton*>(QStringLiteral("continuous"))->click();
  QTest::qWait(100);  // the caption's change is painted

  fixtures::PaintedRegion painted(form);
  std::vector<Shown> frameStates;   // what each frame painted
  std::vector<QRegion> changed(1);  // what changed before each frame, at the runs' yields
  Shown lastPainted = shown();
  painted.onFrameStart = [&] {
    frameStates.push_back(shown());
    changed.emplace_back();
  };
  program.onYield = [&] {
    const Shown now = shown();
    changed.back() += changedControls(frameStates.empty() ? lastPainted : frameStates.back(), now);
  };
  QElapsedTimer clock;
  clock.start();
  while (painted.frames().size() < 25 && clock.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  program.onYield = nullptr;
  painted.onFrameStart = nullptr;
  form.findChild<QPushButton*>(QStringLiteral("continuous"))->click();
  ASSERT_GE(painted.frames().size(), 25u);

  long long paintedArea = 0;
  // The first frame recorded may have started before the recording: it is not judged.
  for (std::size_t k = 1; k < painted.frames().size(); ++k) {
    SCOPED_TRACE(k);
    const Shown& before = frameStates[k - 1];
    const Shown& now = frameStates[k];
    const QRegion shownChanged = changedControls(before, now) + changedPictureSquares(before, now);
    const QRegion beyond = painted.frames()[k] - (changed[k] + shownChanged);
    EXPECT_TRUE(beyond.isEmpty()) << "painted beyond what changed: " << describe(beyond);
    // And everything that shows something new is painted in this frame, within the window.
    const QRegion missed = (shownChanged & form.rect()) - painted.frames()[k];
    EXPECT_TRUE(missed.isEmpty()) << "changed, not painted: " << describe(missed);
    paintedArea += fixtures::RegionArea(painted.frames()[k]);
  }
  EXPECT_GT(paintedArea, 0);  // the window moved on
}

}  // namespace
}  // namespace quillmere
