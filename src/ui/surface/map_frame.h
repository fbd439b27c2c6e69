#pragma once

// Where the texts and the square of one map go in its widget: the title above the square, the
// marks and their numbers on both axes, and the axes' names. One reckoning from the font and the
// widget's size, which the painting, the size hints and the tests all read, so that no text is
// cut and none covers another at any size.

#include <QFontMetricsF>
#include <QLineF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace quillmere {

// A text a widget paints itself.
struct PaintedText {
  QString text;
  QRectF rect;  // in the widget's coordinates: all the text covers
  Qt::Alignment align = Qt::AlignCenter;
  bool upwards = false;  // turned a quarter to the left, read from the bottom up
};

// Paints the texts left to right whatever the window's direction: they are numbers and names
// read as in a plot.
void PaintTexts(QPainter& painter, const std::vector<PaintedText>& texts);

// What a map shows around its square.
struct MapFrameParts {
  QString title;
  QString across;   // the name under the x axis, or empty
  QString upwards;  // the name beside the y axis, or empty
  double low = 0;   // the plane's span, the same on both axes
  double high = 1;
  std::vector<double> ticks;  // marked and numbered on both axes
  double leastLines = 3;      // the smallest square worth showing, in lines of text
  double hintLines = 8;       // the square's side at the window's first size, in lines
};

// The square and the texts of a map in a widget of `size`.
struct MapFrame {
  QRectF square;                   // on whole device pixels
  int deviceSide = 1;              // the square's side in device pixels
  std::vector<PaintedText> texts;  // title, tick numbers, axis names
  std::vector<QLineF> marks;       // the ticks, outside the square
};

MapFrame LayOutMapFrame(const MapFrameParts& parts, QSize size, const QFontMetricsF& metrics,
                        double ratio);

// The least widget size at which every text of the frame fits and the square has its least side;
// and the size for the square's side at the first size.
QSize MapFrameMinimum(const MapFrameParts& parts, const QFontMetricsF& metrics);
QSize MapFrameHint(const MapFrameParts& parts, const QFontMetricsF& metrics);

}  // namespace quillmere
