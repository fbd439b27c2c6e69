#pragma once

#include <string>

#include "lab/histogram.h"

namespace quillmere {

// Paints the scene into a PNG file; false when it cannot be written. Needs a QGuiApplication.
bool WritePlotPng(const PlotScene& scene, const std::string& path);

}  // namespace quillmere
