/*
 * Checks that an image's size and byte count agree, then hands it to libpng in one call, with both
 * kinds of failure reported through the same lambda.
 */
#include "platform/render/PngWriter.h"

#include <png.h>

#include <cstring>

namespace tt {

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = "cannot write PNG " + path + ": " + why;
        }
        return false;
    };
    // The casts come before the multiplication so that large sides don't overflow int; a 2x2 image
    // must hold exactly 16 bytes, because libpng reads that many.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return fail("image is " + std::to_string(image.width) + "x" + std::to_string(image.height) + " with " +
                    std::to_string(image.pixels.size()) + " bytes");
    }
    // The simplified API reports faults in `message` instead of longjmp, which suits C++.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, top row first.
    if (png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        const std::string why = png.message[0] != '\0' ? png.message : "unknown libpng fault";
        png_image_free(&png);
        return fail(why);
    }
    return true;
}

}  // namespace tt
