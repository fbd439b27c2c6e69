#pragma once

#include <QImage>
#include <QRectF>
#include <string>

#include "lab/histogram.h"

class QPainter;

namespace quillmere {

// Paints the scene into `target` of the painter, scaled from the scene's size to the target's
// (a scene laid out at the target's size is painted pixel for pixel). Needs a QGuiApplication.
void PaintPlot(QPainter& painter, const PlotScene& scene, const QRectF& target);

// Where PaintPlot puts a text of the scene, at scale 1: all that its letters cover.
QRectF PlotTextRect(const PlotText& text);

// The scene painted on white, one image pixel per scene pixel. Needs a QGuiApplication.
QImage PlotImage(const PlotScene& scene);

// The scene painted as a PNG file's bytes. Needs a QGuiApplication.
std::string PlotPng(const PlotScene& scene);

}  // namespace quillmere
