// The window as the X server shows it, read back pixel by pixel and compared with what the program
// draws. It opens the program's main window on the X display of the environment, at the scale that
// QT_SCALE_FACTOR gives, drives it as a user would and reads the window's device pixels back from
// the X server with XGetImage:
//
//   window_pixels pictures
//       after "Train 400 times", every device row and column of both picture areas on the screen
//       equals a fresh render of the whole window in the same state, and the insides of both
//       equal a fresh device-resolution render of their drawing.
//   window_pixels final
//       during and after a batch and continuous training the screen shows each run's state
//       within a few frames, and the final state once the runs stop.
//   window_pixels geometry
//       the diagram of a network with links from one to six pixels wide: every link is of one
//       device width along its length, and every disc is round.
//
// It prints what it found and exits with status 1 when a check fails, 2 when it cannot run.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/diagram_geometry.h"
#include "drawing/network_diagram.h"
#include "ui/program.h"
#include "ui/widgets/picture_widget.h"

// Xlib's macros (Bool, Status, None) clash with Qt's names: included after every Qt header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using quillmere::MainForm;
using quillmere::PictureWidget;
using quillmere::Program;

int g_failures = 0;

void fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  ++g_failures;
}

// Lets the window take and handle events for `ms` milliseconds.
void pump(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The window's device pixels as the X server holds them, or nothing when it cannot give them.
std::optional<QImage> screenPixels(Display* display, const QWidget& window) {
  XWindowAttributes attributes{};
  const auto id = static_cast<Window>(window.winId());
  if (XGetWindowAttributes(display, id, &attributes) == 0) return std::nullopt;
  XImage* image = XGetImage(display, id, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  QImage pixels(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int y = 0; y < attributes.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < attributes.width; ++x) {
      line[x] = 0xFF000000u | static_cast<QRgb>(XGetPixel(image, x, y) & 0xFFFFFFu);
    }
  }
  XDestroyImage(image);
  return pixels;
}

// The whole window painted afresh, in device pixels.
QImage freshRender(MainForm& form) {
  return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The device rectangle that `widget` covers in its window: from the first device pixel it
// touches to the last.
QRect deviceRect(const QWidget& widget, qreal ratio) {
  const QRect r(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
  const int left = int(std::floor(r.left() * ratio));
  const int top = int(std::floor(r.top() * ratio));
  const int right = int(std::ceil((r.left() + r.width()) * ratio));
  const int bottom = int(std::ceil((r.top() + r.height()) * ratio));
  return QRect(left, top, right - left, bottom - top);
}

// The rows and columns of `area` where the two images differ.
struct Difference {
  int pixels = 0;
  std::vector<int> rows;
  std::vector<int> columns;
};

Difference differ(const QImage& a, const QImage& b, QRect area) {
  Difference d;
  area &= a.rect() & b.rect();
  std::vector<bool> row(std::size_t(a.height()), false);
  std::vector<bool> column(std::size_t(a.width()), false);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++d.pixels;
      row[std::size_t(y)] = true;
      column[std::size_t(x)] = true;
    }
  }
  for (int y = 0; y < a.height(); ++y) {
    if (row[std::size_t(y)]) d.rows.push_back(y);
  }
  for (int x = 0; x < a.width(); ++x) {
    if (column[std::size_t(x)]) d.columns.push_back(x);
  }
  return d;
}

std::string list(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size() && i < 8; ++i) {
    text += ' ';
    text += std::to_string(values[i]);
  }
  if (values.size() > 8) text += " ...";
  return text;
}

// Waits, for at most `seconds`, until the screen's pixels of every named widget equal a fresh
// render of the window; reports the rows and columns that never came right.
bool screenShowsFreshRender(Display* display, MainForm& form,
                            const std::vector<std::pair<const char*, const QWidget*>>& parts,
                            double seconds, const char* when) {
  const qreal ratio = form.devicePixelRatioF();
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    pump(20);
    XSync(display, False);
    const std::optional<QImage> screen = screenPixels(display, form);
    if (!screen) {
      fail(std::string(when) + ": the X server gave no pixels of the window");
      return false;
    }
    const QImage fresh = freshRender(form);
    bool same = true;
    std::string report;
    for (const auto& [name, widget] : parts) {
      const QRect area = widget == &form ? fresh.rect() : deviceRect(*widget, ratio);
      const Difference d = differ(*screen, fresh, area);
      if (d.pixels == 0) continue;
      same = false;
      report += std::string(" ") + name + ": " + std::to_string(d.pixels) + " pixels, rows" +
                list(d.rows) + ", columns" + list(d.columns) + ";";
    }
    if (same) return true;
    if (clock.elapsed() > seconds * 1000) {
      fail(std::string(when) + ": the screen differs from a fresh render:" + report);
      return false;
    }
  }
}

// The inside of a picture area on the screen, in device pixels: every device pixel whose centre
// lies inside it, a centre on its edge counting to what lies before the edge.
QRect insideOnScreen(const PictureWidget& picture, qreal ratio) {
  const QPoint at =
      picture.mapTo(picture.window(), QPoint(PictureWidget::kBorder, PictureWidget::kBorder));
  auto first = [ratio](int logical) { return int(std::floor(logical * ratio + 0.5 + 1e-9)); };
  const int left = first(at.x());
  const int top = first(at.y());
  return QRect(left, top, first(at.x() + picture.image().width()) - left,
               first(at.y() + picture.image().height()) - top);
}

QPushButton* button(MainForm& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

PictureWidget* picture(MainForm& form, const char* name) {
  return form.findChild<PictureWidget*>(QString::fromLatin1(name));
}

int checkPictures(Display* display, MainForm& form) {
  button(form, "Command1")->click();
  PictureWidget* diagram = picture(form, "picNetork");
  PictureWidget* chart = picture(form, "picError");
  if (!screenShowsFreshRender(display, form, {{"picNetork", diagram}, {"picError", chart}}, 5,
                              "after Train 400 times")) {
    return 1;
  }
  // The insides against the pictures' own device-resolution renders, made afresh.
  const qreal ratio = form.devicePixelRatioF();
  const std::optional<QImage> screen = screenPixels(display, form);
  for (const PictureWidget* area : {diagram, chart}) {
    const QImage fresh = area->DeviceImage(ratio);
    const QRect inside = insideOnScreen(*area, ratio);
    if (fresh.size() != inside.size()) {
      fail(area->objectName().toStdString() + ": a device render of " +
           std::to_string(fresh.width()) + " x " + std::to_string(fresh.height()) +
           " for an inside of " + std::to_string(inside.width()) + " x " +
           std::to_string(inside.height()) + " device pixels");
      continue;
    }
    QImage placed(screen->size(), QImage::Format_RGB32);
    placed.fill(Qt::magenta);
    for (int y = 0; y < fresh.height(); ++y) {
      std::memcpy(placed.scanLine(inside.top() + y) + 4 * inside.left(), fresh.constScanLine(y),
                  std::size_t(fresh.width()) * 4);
    }
    const Difference d = differ(*screen, placed, inside);
    if (d.pixels != 0) {
      fail(area->objectName().toStdString() + ": " + std::to_string(d.pixels) +
           " device pixels of the inside differ from its device render, rows" + list(d.rows) +
           ", columns" + list(d.columns));
    }
  }
  std::printf("scale %.2f: both pictures on the screen as freshly drawn (%d x %d device pixels)\n",
              ratio, screen->width(), screen->height());
  return g_failures == 0 ? 0 : 1;
}

// --- Lines of one width, round discs -------------------------------------------------------

// A device position of the window, in device pixels counted from the window's corner, with the
// centre of pixel k at k (not k + 1/2).
struct DevicePoint {
  double x = 0;
  double y = 0;
};

// Where the centre of pixel (x, y) of a picture's inside lies among the window's device pixels.
DevicePoint onDevice(const PictureWidget& picture, qreal ratio, int x, int y) {
  const QPoint at =
      picture.mapTo(picture.window(), QPoint(PictureWidget::kBorder, PictureWidget::kBorder));
  return {(at.x() + x + 0.5) * ratio - 0.5, (at.y() + y + 0.5) * ratio - 0.5};
}

// One link: its ends among the diagram's nodes, its colour and its width in pixels.
struct Link {
  const char* name;
  quillmere::DiagramPlace from;
  quillmere::DiagramPlace to;
  QRgb rgb;
  int width;
};

// Walks the middle stretches of a link (a quarter to two fifths and three fifths to three
// quarters of its length, clear of the nodes and of the links it crosses) one device pixel at a
// time along its longer axis. Across it, the link's colour must form one run whose length is
// what a band of its width gives at that slope (the whole numbers in an interval of that length:
// one of two counts), centred on the exact line within half a device pixel.
int checkLink(const QImage& screen, const PictureWidget& picture, qreal ratio, const Link& link) {
  const DevicePoint a = onDevice(picture, ratio, link.from.x, link.from.y);
  const DevicePoint b = onDevice(picture, ratio, link.to.x, link.to.y);
  const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
  const double major1 = steep ? a.y : a.x;
  const double major2 = steep ? b.y : b.x;
  const double minor1 = steep ? a.x : a.y;
  const double minor2 = steep ? b.x : b.y;
  const double slope = (minor2 - minor1) / (major2 - major1);
  const double across = link.width * ratio * std::sqrt(1 + slope * slope);  // band along minor
  const int shortest = int(std::floor(across - 1e-6));
  const int longest = int(std::floor(across + 1e-6)) + 1;
  int wrong = 0;
  int samples = 0;
  int least = 1 << 30;
  int most = 0;
  for (const auto& [from, to] : {std::pair{0.25, 0.4}, std::pair{0.6, 0.75}}) {
    const double begin = major1 + from * (major2 - major1);
    const double end = major1 + to * (major2 - major1);
    for (int m = int(std::ceil(std::min(begin, end))); m <= int(std::floor(std::max(begin, end)));
         ++m) {
      const double centre = minor1 + (m - major1) * slope;
      const int reach = int(std::ceil(across / 2)) + 3;
      int first = -1;
      int last = -1;
      int runs = 0;
      for (int k = int(std::floor(centre)) - reach; k <= int(std::ceil(centre)) + reach; ++k) {
        const int x = steep ? k : m;
        const int y = steep ? m : k;
        const bool on = screen.valid(x, y) && screen.pixel(x, y) == link.rgb;
        if (on && (last != k - 1 || first < 0)) ++runs;
        if (on) {
          if (first < 0) first = k;
          last = k;
        }
      }
      ++samples;
      const int length = first < 0 ? 0 : last - first + 1;
      least = std::min(least, length);
      most = std::max(most, length);
      const bool centred = first >= 0 && std::abs((first + last) / 2.0 - centre) <= 0.5 + 1e-6;
      if (runs != 1 || length < shortest || length > longest || !centred) {
        if (++wrong <= 3) {
          fail(std::string(link.name) + " at device " + (steep ? "row " : "column ") +
               std::to_string(m) + ": " + std::to_string(runs) + " runs, " +
               std::to_string(length) + " device pixels across from " + std::to_string(first) +
               ", the exact line at " + std::to_string(centre) + ", expected " +
               std::to_string(shortest) + " or " + std::to_string(longest));
        }
      }
    }
  }
  std::printf("%s, %d pixels wide: %d device pixels across (%d to %d) at %d places\n", link.name,
              link.width, least == most ? least : -1, least, most, samples);
  return wrong;
}

// A bias disc: in every device row and column through it the node's colour spans what a disc of
// radius 2s gives there, to within one device pixel at either end, and symmetric about its
// centre to within half a device pixel; a black rim lies around it.
int checkDisc(const QImage& screen, const PictureWidget& picture, qreal ratio, const char* name,
              quillmere::DiagramPlace place, QRgb rgb, int size) {
  const DevicePoint c = onDevice(picture, ratio, place.x, place.y);
  const double radius = 2 * size * ratio;
  int wrong = 0;
  for (const bool columns : {false, true}) {
    const double centreAlong = columns ? c.x : c.y;
    const double centreAcross = columns ? c.y : c.x;
    for (int m = int(std::ceil(centreAlong - radius + 1));
         m <= int(std::floor(centreAlong + radius - 1)); ++m) {
      const double half = std::sqrt(radius * radius - (m - centreAlong) * (m - centreAlong));
      auto at = [&](int k) {
        const int x = columns ? m : k;
        const int y = columns ? k : m;
        return screen.valid(x, y) ? screen.pixel(x, y) : 0u;
      };
      const int middle = int(std::lround(centreAcross));
      if (at(middle) != rgb) {
        if (++wrong <= 3)
          fail(std::string(name) + ": no disc colour at its centre line " + std::to_string(m));
        continue;
      }
      int low = middle;
      int high = middle;
      while (at(low - 1) == rgb) --low;
      while (at(high + 1) == rgb) ++high;
      const bool spans = std::abs(low - (centreAcross - half)) <= 1 + 1e-6 &&
                         std::abs(high - (centreAcross + half)) <= 1 + 1e-6;
      const bool symmetric = std::abs((low + high) / 2.0 - centreAcross) <= 0.5 + 1e-6;
      const bool rimmed = at(low - 1) == qRgb(0, 0, 0) && at(high + 1) == qRgb(0, 0, 0);
      if ((!spans || !symmetric || !rimmed) && ++wrong <= 3) {
        fail(std::string(name) + (columns ? " column " : " row ") + std::to_string(m) +
             ": the disc spans " + std::to_string(low) + " to " + std::to_string(high) +
             ", a round one " + std::to_string(centreAcross - half) + " to " +
             std::to_string(centreAcross + half) + (rimmed ? "" : ", without its black rim"));
      }
    }
  }
  std::printf("%s, radius %d: %s\n", name, 2 * size, wrong == 0 ? "round" : "not round");
  return wrong;
}

int checkGeometry(Display* display, MainForm& form) {
  // Links from one to six pixels wide in all three colours, three bias discs, deltas of 0.
  quillmere::Network& net = form.document().session().net;
  net = quillmere::Network{};
  net.HN(2).Weight(1) = 1.0;   // green, 2 wide
  net.HN(1).Weight(1) = -1.5;  // red, 3 wide
  net.HN(1).Weight(2) = 0.1;   // blue, 1 wide
  net.HN(2).Weight(2) = -2.0;  // red, 4 wide
  net.ON.Weight(1) = 2.5;      // green, 5 wide
  net.ON.Weight(2) = -3.0;     // red, 6 wide
  net.HN(1).Bias = -1.0;       // red, size 2
  net.HN(2).Bias = 1.5;        // green, size 3
  net.ON.Bias = -2.0;          // red, size 4
  form.document().DrawNetwork();
  PictureWidget& diagram = *picture(form, "picNetork");
  if (!screenShowsFreshRender(display, form, {{"picNetork", &diagram}}, 5, "the diagram drawn")) {
    return 1;
  }
  const std::optional<QImage> screen = screenPixels(display, form);
  const qreal ratio = form.devicePixelRatioF();
  const auto places = quillmere::DiagramNodePlaces(diagram.InnerWidth(), diagram.InnerHeight());
  const QRgb green = qRgb(0, 255, 0);
  const QRgb red = qRgb(255, 0, 0);
  const QRgb blue = qRgb(0, 0, 255);
  const Link links[] = {
      {"input 1 to HN(2)", places.input1, places.hidden2, green, 2},
      {"input 1 to HN(1)", places.input1, places.hidden1, red, 3},
      {"input 2 to HN(1)", places.input2, places.hidden1, blue, 1},
      {"input 2 to HN(2)", places.input2, places.hidden2, red, 4},
      {"HN(1) to ON", places.hidden1, places.output, green, 5},
      {"HN(2) to ON", places.hidden2, places.output, red, 6},
  };
  std::printf("scale %.2f:\n", ratio);
  int wrong = 0;
  for (const Link& link : links) wrong += checkLink(*screen, diagram, ratio, link);
  wrong += checkDisc(*screen, diagram, ratio, "HN(1)", places.hidden1, red, 2);
  wrong += checkDisc(*screen, diagram, ratio, "HN(2)", places.hidden2, green, 3);
  wrong += checkDisc(*screen, diagram, ratio, "ON", places.output, red, 4);
  return wrong == 0 && g_failures == 0 ? 0 : 1;
}

// --- The final state on the screen -----------------------------------------------------------

// The chart's pixels on the screen.
std::optional<QImage> chartOnScreen(Display* display, MainForm& form) {
  const std::optional<QImage> screen = screenPixels(display, form);
  if (!screen) return std::nullopt;
  return screen->copy(deviceRect(*picture(form, "picError"), form.devicePixelRatioF()));
}

int checkFinal(Display* display, Program& program) {
  MainForm& form = program.form;
  const std::vector<std::pair<const char*, const QWidget*>> window = {{"the window", &form}};
  // A batch: the screen follows it and shows its last run once it ends.
  QPushButton* batch = button(form, "Command1");
  const long long before = program.counted.runs;
  batch->click();
  std::printf("a batch of %lld runs\n", program.counted.runs - before);
  if (screenShowsFreshRender(display, form, window, 2, "after a batch")) {
    std::printf("after the batch the screen shows its last run\n");
  }

  // Continuous training: the chart on the screen moves on while it runs.
  QPushButton* continuous = button(form, "continuous");
  continuous->click();
  pump(200);
  std::optional<QImage> last = chartOnScreen(display, form);
  int moved = 0;
  for (int i = 0; i < 5; ++i) {
    pump(100);
    const std::optional<QImage> now = chartOnScreen(display, form);
    if (now && last && *now != *last) ++moved;
    last = now;
  }
  continuous->click();
  const long long runs = program.counted.runs;
  std::printf("continuous training: the chart on the screen moved in %d of 5 looks\n", moved);
  // A busy machine may let a look come before the next frame; a screen that stands still fails.
  if (moved < 3) fail("the screen stood still during continuous training");
  pump(50);
  if (program.counted.runs != runs) fail("runs went on after continuous training stopped");
  if (screenShowsFreshRender(display, form, window, 2, "after continuous training")) {
    std::printf("after continuous training the screen shows its last run\n");
  }
  return g_failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s pictures|final|geometry\n", argv[0]);
    return 2;
  }
  const std::string check = argv[1];
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  quillmere::Program program;
  MainForm& form = program.form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form, 20000)) {
    std::fprintf(stderr, "the window was never shown\n");
    return 2;
  }
  pump(100);
  int status = 2;
  if (check == "pictures") status = checkPictures(display, form);
  if (check == "geometry") status = checkGeometry(display, form);
  if (check == "final") status = checkFinal(display, program);
  XCloseDisplay(display);
  return status;
}
