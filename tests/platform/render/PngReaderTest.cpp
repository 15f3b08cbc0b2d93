/*
 * Checks PNG reading against the project's own writer and against paths that cannot be read. Files
 * go to the test temp directory and are removed at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/render/PngReader.h"
#include "platform/render/PngWriter.h"

namespace tt::test {
namespace {

TEST(PngReaderTest, ReadsBackWhatTheWriterWrote) {
    // Unequal sides would expose swapped dimensions.
    RgbaImage image;
    image.width = 2;
    image.height = 3;
    for (int i = 0; i < 6; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 50);
        image.pixels.insert(image.pixels.end(), {v, 9, static_cast<std::uint8_t>(255 - v), 255});
    }
    const std::string path = ::testing::TempDir() + "png-reader-test.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, image, &error)) << error;
    RgbaImage read;
    ASSERT_TRUE(ReadPng(path, read, &error)) << error;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.pixels, image.pixels);
    std::remove(path.c_str());
}

TEST(PngReaderTest, MissingOrForeignFilesAreErrorsNamingTheFile) {
    const std::string text = ::testing::TempDir() + "not-a.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadPng opens it.
    std::ofstream(text) << "plain text, not an image";
    for (const std::string& path : {std::string("/no/such/dir/in.png"), text}) {
        SCOPED_TRACE(path);
        RgbaImage read;
        std::string error;
        EXPECT_FALSE(ReadPng(path, read, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // A failed read leaves the image without a size.
        EXPECT_EQ(read.width, 0);
    }
    std::remove(text.c_str());
}

}  // namespace
}  // namespace tt::test
