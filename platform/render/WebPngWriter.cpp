// WritePng for the browser build, which has no libpng: stb_image_write (libstb-dev).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/render/PngWriter.h"

namespace tt {

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0) {
        return true;
    }
    if (error != nullptr) {
        *error = "cannot write " + path;
    }
    return false;
}

}  // namespace tt
