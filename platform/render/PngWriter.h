// Saves an RGBA image as a PNG file (libpng), for screenshots and failing-test pictures.
#pragma once

#include <string>

#include "platform/render/Image.h"

namespace tt {

/// Writes `image` to `path`; false with a one-line `error` naming the file and the fault.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error);

}  // namespace tt
