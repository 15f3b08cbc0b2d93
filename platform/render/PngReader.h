// Reads a PNG file into an RGBA image (libpng), for tests that check a screenshot.
#pragma once

#include <string>

#include "platform/render/Image.h"

namespace tt {

/// Reads `path` as RGBA8; false with a one-line `error` naming the file and the fault.
bool ReadPng(const std::string& path, RgbaImage& image, std::string* error);

}  // namespace tt
