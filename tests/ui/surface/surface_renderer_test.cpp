// The maps' renderer and its thread: a burst of requests ends with the last request's maps, a
// newer request or closing abandons a drawing under way at once, and the pictures it draws hold
// at every pixel the colour of an independent forward pass.
#include "ui/surface/surface_renderer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "drawing/surface_colors.h"
#include "surface_state.h"
#include "ui/surface/surface_map_view.h"
#include "ui/surface/surface_window.h"

namespace quillmere {
namespace {

// A job of the XOR table, all three maps `side` device pixels square, told apart by its
// first weight.
SurfaceJob jobOf(int side, double tag) {
  SurfaceJob job;
  job.snapshot.parameters = {4.6, -3.2, 2, 0.25, 3, -6.5, 0.2, -1.5, -0.75};
  job.snapshot.parameters[0] = tag;
  job.snapshot.cells = {"0", "0", "0.1", "0", "1", "0.9", "1", "0", "0.9", "1", "1", "0.1"};
  job.sides = {side, side, side};
  return job;
}

long long rowsOf(const SurfaceJob& job) {
  return job.sides[0] + job.sides[1] + job.sides[2];
}

// Waits, handling events, until `done` holds or ten seconds have passed.
template <typename Done>
bool waitFor(Done done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Records the tags of the maps the renderer delivers, in their order.
struct Delivered {
  std::vector<double> tags;
  explicit Delivered(SurfaceRenderer& renderer) {
    QObject::connect(
        &renderer, &SurfaceRenderer::rendered, &renderer,
        [this](const SurfaceImages& images) { tags.push_back(images.job.snapshot.parameters[0]); });
  }
};

constexpr int kHuge = 4000;  // a map far larger than any screen's, 12,000 rows in all

TEST(SurfaceRenderer, ABurstOfRequestsEndsWithTheLastRequestsMapsAndNoneOlderAfterThem) {
  SurfaceRenderer renderer;
  Delivered delivered(renderer);
  constexpr int kRequests = 40;
  for (int i = 1; i <= kRequests; ++i) renderer.request(jobOf(60 + i % 7, i));
  ASSERT_TRUE(
      waitFor([&] { return !delivered.tags.empty() && delivered.tags.back() == kRequests; }));
  // Some time more: nothing else comes.
  QTest::qWait(100);
  ASSERT_FALSE(delivered.tags.empty());
  EXPECT_EQ(delivered.tags.back(), kRequests);
  EXPECT_TRUE(std::is_sorted(delivered.tags.begin(), delivered.tags.end()));
  EXPECT_EQ(std::adjacent_find(delivered.tags.begin(), delivered.tags.end()),
            delivered.tags.end());  // each once
}

TEST(SurfaceRenderer, ClosingWhileAHugeMapIsDrawnStopsItAtOnce) {
  auto renderer = std::make_unique<SurfaceRenderer>();
  const std::shared_ptr<const SurfaceProgress> progress = renderer->progress();
  const SurfaceJob huge = jobOf(kHuge, 1);
  renderer->request(huge);
  ASSERT_TRUE(waitFor([&] { return progress->rows > 0; }));
  renderer.reset();  // returns once the thread has ended
  const long long rows = progress->rows;
  EXPECT_LT(rows, rowsOf(huge) / 2) << "the huge map was mostly drawn before the close ended";
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(progress->rows, rows);  // nothing draws on
}

TEST(SurfaceRenderer, ANewerRequestAbandonsTheDrawingUnderWay) {
  SurfaceRenderer renderer;
  Delivered delivered(renderer);
  const std::shared_ptr<const SurfaceProgress> progress = renderer.progress();
  const SurfaceJob huge = jobOf(kHuge, 1);
  renderer.request(huge);
  ASSERT_TRUE(waitFor([&] { return progress->rows > 0; }));
  renderer.request(jobOf(30, 2));
  ASSERT_TRUE(waitFor([&] { return !delivered.tags.empty(); }));
  EXPECT_EQ(delivered.tags, std::vector<double>{2});
  EXPECT_LT(progress->rows, rowsOf(huge) / 2 + 90);
}

// Maps that take longer to draw than requests come still move on: the drawing after an
// abandoned one is finished before the next request is drawn.
TEST(SurfaceRenderer, TheDrawingAfterAnAbandonedOneIsFinished) {
  SurfaceRenderer renderer;
  Delivered delivered(renderer);
  const std::shared_ptr<const SurfaceProgress> progress = renderer.progress();
  renderer.request(jobOf(kHuge, 1));
  ASSERT_TRUE(waitFor([&] { return progress->rows > 0; }));
  const SurfaceJob second = jobOf(400, 2);
  renderer.request(second);
  // The first stops within the row it is drawing; then the second starts.
  const long long atSecond = progress->rows;
  ASSERT_TRUE(waitFor([&] { return progress->rows > atSecond + 2; }));
  renderer.request(jobOf(30, 3));
  ASSERT_TRUE(waitFor([&] { return delivered.tags.size() >= 2; }));
  EXPECT_EQ(delivered.tags, (std::vector<double>{2, 3}));
}

// Maps handed back after being shown are drawn into again, and hold the new maps.
TEST(SurfaceRenderer, DrawsIntoTheImagesHandedBack) {
  SurfaceRenderer renderer;
  std::vector<SurfaceImages> shown;
  QObject::connect(&renderer, &SurfaceRenderer::rendered, &renderer,
                   [&](const SurfaceImages& images) { shown.push_back(images); });
  renderer.request(jobOf(50, 1));
  ASSERT_TRUE(waitFor([&] { return shown.size() == 1; }));
  const uchar* first = shown[0].maps[0].constBits();
  renderer.recycle(std::move(shown[0].maps));
  renderer.request(jobOf(50, -3));
  ASSERT_TRUE(waitFor([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[1].maps[0].constBits(), first);
  const SurfaceImages fresh = RenderSurface(jobOf(50, -3));
  for (std::size_t at = 0; at < 3; ++at) EXPECT_TRUE(shown[1].maps[at] == fresh.maps[at]) << at;
}

// The step of the colour scale a value takes, computed again here: 257 steps from 0.1 to 0.9.
int scaleStep(double value) {
  const double t = std::clamp((value - 0.1) / 0.8, 0.0, 1.0);
  return static_cast<int>(std::floor(t * 256 + 0.5));
}

// Every pixel of every map of random networks, away from the lines, the dashed square and the
// points, has the colour of an independent forward pass at its centre or of a step beside it.
TEST(SurfacePictures, EveryPixelHasTheColourOfAnIndependentForwardPassWithinAStep) {
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> weight(-8.0, 8.0);
  std::array<SurfaceRgb, kScaleSteps> scale{};
  for (int i = 0; i < kScaleSteps; ++i) scale[std::size_t(i)] = ScaleColor(i);
  const auto sigmoid = [](double v) { return 1.0 / (1.0 + std::exp(-v)); };
  SurfaceScratch scratch;
  int checked = 0;
  for (int trial = 0; trial < 8; ++trial) {
    SCOPED_TRACE(trial);
    SurfaceJob job = jobOf(90 + trial * 7, 0);
    for (double& v : job.snapshot.parameters) v = weight(random);
    const SurfaceParameters& p = job.snapshot.parameters;
    const std::optional<SurfaceImages> images = RenderSurface(job, scratch);
    ASSERT_TRUE(images.has_value());
    for (const NodeInfo& node : kNodes) {
      const QImage& image = images->maps[std::size_t(node.id)];
      const int side = image.width();
      ASSERT_EQ(side, job.sides[std::size_t(node.id)]);
      const auto valueAt = [&](double x1, double x2) {
        const double a1 =
            sigmoid(p[Index(Parameter::Hidden1Bias)] + p[Index(Parameter::Hidden1Weight1)] * x1 +
                    p[Index(Parameter::Hidden1Weight2)] * x2);
        const double a2 =
            sigmoid(p[Index(Parameter::Hidden2Bias)] + p[Index(Parameter::Hidden2Weight1)] * x1 +
                    p[Index(Parameter::Hidden2Weight2)] * x2);
        return node.id == NodeId::Hidden1   ? a1
               : node.id == NodeId::Hidden2 ? a2
                                            : sigmoid(p[Index(Parameter::OutputBias)] +
                                                      p[Index(Parameter::OutputWeight1)] * a1 +
                                                      p[Index(Parameter::OutputWeight2)] * a2);
      };
      const double pixel = 2.0 / side;
      for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
          const double x1 = -0.5 + (c + 0.5) * pixel;
          const double x2 = 1.5 - (r + 0.5) * pixel;
          // Clear of the points at the corners of the unit square, of its dashed edges and of
          // the 0.5 line (no value within three pixels lies on the other side of 0.5).
          bool clear = std::fabs(x1) > 3 * pixel && std::fabs(x1 - 1) > 3 * pixel &&
                       std::fabs(x2) > 3 * pixel && std::fabs(x2 - 1) > 3 * pixel;
          for (double px : {0.0, 1.0}) {
            for (double py : {0.0, 1.0}) {
              clear = clear && std::hypot(x1 - px, x2 - py) > 10 * pixel;
            }
          }
          const bool above = valueAt(x1, x2) > 0.5;
          for (int dy = -3; clear && dy <= 3; ++dy) {
            for (int dx = -3; clear && dx <= 3; dx += 6) {
              clear = (valueAt(x1 + dx * pixel, x2 + dy * pixel) > 0.5) == above &&
                      (valueAt(x1 + dy * pixel, x2 + dx * pixel) > 0.5) == above;
            }
          }
          if (!clear) continue;
          const int step = scaleStep(valueAt(x1, x2));
          const SurfaceRgb drawn = image.pixel(c, r);
          const bool near = drawn == scale[std::size_t(step)] ||
                            (step > 0 && drawn == scale[std::size_t(step - 1)]) ||
                            (step + 1 < kScaleSteps && drawn == scale[std::size_t(step + 1)]);
          ASSERT_TRUE(near) << node.name << " at " << c << "," << r;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

// The window's first maps are drawn once, on the renderer's thread; until they come each map
// says that it is being computed.
TEST(SurfaceWindowMaps, TheFirstShowDrawsTheMapsOnceAndSaysSoUntilTheyCome) {
  SurfaceState state(jobOf(1, 0.5).snapshot);
  SurfaceWindow window(state.document);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(waitFor([&] { return window.upToDate(); }));
  QTest::qWait(100);
  EXPECT_EQ(window.framesShown(), 1);
  EXPECT_GT(window.looks(), 0);
  // A view without maps yet shows its square with the words in it.
  SurfaceMapView empty(NodeId::Output, true);
  empty.resize(300, 300);
  QImage drawn(empty.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    empty.paintMap(painter, false);
  }
  const QRect square = empty.mapArea().toAlignedRect().adjusted(2, 2, -2, -2);
  int dark = 0;
  for (int y = square.top(); y < square.bottom(); ++y) {
    for (int x = square.left(); x < square.right(); ++x) dark += qGray(drawn.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 20);  // the text
}

// A burst of changes in the window ends with the last state's maps on screen.
TEST(SurfaceWindowMaps, ABurstOfChangesEndsWithTheLastStatesMapsOnScreen) {
  SurfaceState state(jobOf(1, 0).snapshot);
  SurfaceWindow window(state.document);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int i = 1; i <= 30; ++i) {
    state.set(jobOf(1, i * 0.1).snapshot);
    EXPECT_TRUE(window.poll());
  }
  ASSERT_TRUE(waitFor([&] { return window.upToDate(); }));
  const long long frames = window.framesShown();
  QTest::qWait(100);
  EXPECT_EQ(window.framesShown(), frames);  // nothing older comes after
  SurfaceJob last;
  last.snapshot = jobOf(1, 3.0).snapshot;
  last.ratio = window.devicePixelRatioF();
  for (const NodeInfo& node : kNodes) {
    last.sides[std::size_t(node.id)] = window.map(node.id)->deviceSide();
  }
  const SurfaceImages want = RenderSurface(last);
  for (const NodeInfo& node : kNodes) {
    EXPECT_TRUE(window.map(node.id)->image() == want.maps[std::size_t(node.id)]) << node.name;
  }
}

}  // namespace
}  // namespace quillmere
