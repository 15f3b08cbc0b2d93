// ReadPng for the browser build, which has no libpng: stb_image (libstb-dev).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstring>

#include "platform/render/PngReader.h"

namespace tt {

bool ReadPng(const std::string& path, RgbaImage& image, std::string* error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb convert every picture to RGBA, whatever the file holds; `channels`
    // only receives the file's own count, so it plays no part in the size.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) {
            *error = path + ": cannot read the PNG: " +
                     (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unknown fault");
        }
        return false;
    }
    image.width = width;
    image.height = height;
    // A 2x3 picture copies 24 bytes, which must happen before stb's buffer is freed.
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace tt
