#pragma once

#include <QImage>
#include <string>

#include "lab/histogram.h"

namespace quillmere {

// The scene painted on white, one image pixel per scene pixel. Needs a QGuiApplication.
QImage PlotImage(const PlotScene& scene);

// Paints the scene into a PNG file; false when it cannot be written. Needs a QGuiApplication.
bool WritePlotPng(const PlotScene& scene, const std::string& path);

}  // namespace quillmere
