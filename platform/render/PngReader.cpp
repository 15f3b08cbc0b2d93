/*
 * Decodes a PNG in libpng's two simplified steps, header first and pixels second, so that the
 * buffer can be sized in between; a failure leaves the image empty.
 */
#include "platform/render/PngReader.h"

#include <png.h>

#include <cstring>

namespace tt {

bool ReadPng(const std::string& path, RgbaImage& image, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    const auto fail = [&](const char* what) {
        if (error != nullptr) {
            *error = "cannot read PNG " + path + ": " + (png.message[0] != '\0' ? png.message : what);
        }
        // The text in `png.message` has already been used above, and wins over `what` when libpng
        // set one.
        png_image_free(&png);
        return false;
    };
    image = {};
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return fail("not a PNG file");
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // The size macro depends on the format set above: 2x3 pixels in RGBA take 24 bytes.
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        image = {};
        return fail("damaged image data");
    }
    return true;
}

}  // namespace tt
