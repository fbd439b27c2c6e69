#pragma once

// The pictures' pixels, drawn exactly: every stroke of the network diagram and the error chart
// is set pixel by pixel on an image, so that the same drawing gives the same pixels at every
// scale and on every machine; and the squares in which two such images differ, which is all a
// repaint needs to send.

#include <QImage>
#include <QRegion>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace quillmere {

// One pixel, when it lies inside the image.
void PlotPixel(QImage& image, std::int64_t x, std::int64_t y, QRgb rgb);

// Columns from..to of row y, cut to the image.
void FillColumns(QImage& image, int y, std::int64_t from, std::int64_t to, QRgb rgb);

// A one-pixel line: along the longer axis one pixel per step, on the other axis the pixel
// nearest to the exact line. Only the steps inside the image are walked.
void DrawThinLine(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  QRgb rgb);

// The pixels whose centres lie within `radius` of the segment from a to b.
void FillCapsule(QImage& image, double ax, double ay, double bx, double by, double radius,
                 QRgb rgb);

// The pixels whose centre distance d from (cx, cy) satisfies radius - width/2 <= d <=
// radius + width/2.
void FillRing(QImage& image, std::int64_t cx, std::int64_t cy, std::int64_t radius, int width,
              QRgb rgb);

// The pixels whose centre distance d from (cx, cy) satisfies inner <= d <= outer, for centres
// and distances that need not be whole: a ring drawn at a device scale.
void FillScaledRing(QImage& image, double cx, double cy, double inner, double outer, QRgb rgb);

// The first device pixel of a span that starts at `edge` (in device pixels): device pixels belong
// to what their centres lie in, a centre on an edge to what lies before it.
int FirstDevicePixel(double edge);

// Which pixel of the inside each of `count` device pixels of a row or column shows, from device
// pixel `first`: the one its centre lies in. `origin` is the device position of the inside's
// edge, `size` its size in pixels.
std::vector<int> PixelOfDevice(int first, int count, double origin, qreal ratio, int size);

// The squares of `tile` pixels (cut at the edges) in which `now` differs from `before`, which
// has the same size and format: one rectangle per run of such squares in a band of squares.
QRegion DifferingTiles(const QImage& now, const QImage& before, int tile);

}  // namespace quillmere
