#pragma once

#include <QImage>
#include <string>

#include "lab/histogram.h"

namespace quillmere {

// The scene painted on white, one image pixel per scene pixel. Needs a QGuiApplication.
QImage PlotImage(const PlotScene& scene);

// The scene painted as a PNG file's bytes. Needs a QGuiApplication.
std::string PlotPng(const PlotScene& scene);

}  // namespace quillmere
