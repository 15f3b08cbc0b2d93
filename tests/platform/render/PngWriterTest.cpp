/*
 * Writes small images as PNG files and checks the outcome: one is read back through libpng and
 * compared byte for byte, and two that must fail are checked for an error naming the file.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/render/PngWriter.h"

namespace tt::test {
namespace {

TEST(PngWriterTest, WrittenFileReadsBackTopRowFirst) {
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    for (int i = 0; i < 6; ++i) {
        // The values run 0, 40, up to 200, with alpha from 100 to 105, so no two pixels are alike
        // and swapped rows, columns or channels would show.
        const auto v = static_cast<std::uint8_t>(i * 40);
        image.pixels.insert(image.pixels.end(),
                            {v, static_cast<std::uint8_t>(255 - v), 7, static_cast<std::uint8_t>(100 + i)});
    }
    const std::string path = ::testing::TempDir() + "png-writer-test.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, image, &error)) << error;

    png_image png;
    // libpng wants the struct zeroed and its version set before the read begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, path.c_str()), 0) << png.message;
    // Has to be set between the two read calls: it selects the layout libpng converts to, and
    // PNG_IMAGE_SIZE is worked out from it.
    png.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows with the top row first, the layout of
    // image.pixels.
    ASSERT_NE(png_image_finish_read(&png, nullptr, read.data(), 0, nullptr), 0) << png.message;
    EXPECT_EQ(read, image.pixels);
    std::remove(path.c_str());
}

TEST(PngWriterTest, UnwritablePathOrWrongSizeIsAnErrorNamingTheFile) {
    RgbaImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WritePng("/no/such/dir/out.png", image, &error));
    EXPECT_NE(error.find("/no/such/dir/out.png"), std::string::npos) << error;

    // A 1 x 1 image needs 4 bytes; the 3 left must be reported in the message.
    image.pixels.pop_back();
    const std::string path = ::testing::TempDir() + "short.png";
    EXPECT_FALSE(WritePng(path, image, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("3 bytes"), std::string::npos) << error;
}

}  // namespace
}  // namespace tt::test
