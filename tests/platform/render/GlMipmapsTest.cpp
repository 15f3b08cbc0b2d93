/*
 * Checks how 8-bit pictures are halved and how a chain of mipmap levels is built from such
 * halvings. HalvingTest compares HalvedPixels with small results worked out by hand and makes no
 * GL call of its own. MipmapUploadTest binds a fresh texture in SetUp, fills it from TestPicture
 * and reads levels back through ReadLevel, once to compare a halving with glGenerateMipmap and
 * once to follow UploadWithMipmaps down to one pixel. ReadLevel works on whatever is bound to
 * GL_TEXTURE_2D, so SetUp's binding must stay in place during a test.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "RenderTestWindow.h"
#include "platform/render/GlMipmaps.h"

namespace tt::test {
namespace {

struct HalvingCase {
    const char* name;
    int width, height, channels;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> expected;
};

class HalvingTest : public ::testing::TestWithParam<HalvingCase> {};

TEST_P(HalvingTest, EachTexelIsThePictureSampledAtItsCentre) {
    const HalvingCase& c = GetParam();
    EXPECT_EQ(HalvedPixels(c.pixels.data(), c.width, c.height, c.channels), c.expected);
}

// Blocks: the left one is (0 + 100 + 100 + 0) / 4 = 50, the right one (200 + 255 + 255 + 200) / 4
// = 227.5, rounded up to 228. OddSideWeighsNeighbours: each result covers 2.5 texels, so the
// samples lie at 1.25 and 3.75, giving 0.25 * 0 + 0.75 * 100 = 75 and 0.75 * 200 + 0.25 * 0 = 150.
INSTANTIATE_TEST_SUITE_P(
    Pictures, HalvingTest,
    ::testing::Values(
        // 0.75 and 0.5 round up; 1.5 of 2 too
        HalvingCase{"SquareMeanRounded", 2, 2, 1, {0, 1, 1, 1}, {1}},
        HalvingCase{"HalfRoundsUp", 2, 2, 1, {0, 0, 1, 1}, {1}},
        HalvingCase{
            "ChannelsKeptApart", 2, 2, 4, {255, 0, 10, 255, 255, 0, 20, 255, 0, 0, 30, 0, 0, 0, 40, 0}, {128, 0, 25, 128}},
        // a 4 x 2 row of two blocks: left block 0/100, right block 200/255
        HalvingCase{"Blocks", 4, 2, 1, {0, 100, 200, 255, 100, 0, 255, 200}, {50, 228}},
        // a side of 1 stays 1: only the other one halves
        HalvingCase{"ColumnHalvesDownOnly", 1, 4, 1, {10, 20, 30, 50}, {15, 40}},
        HalvingCase{"RowHalvesAcrossOnly", 4, 1, 1, {10, 20, 30, 50}, {15, 40}},
        HalvingCase{"OnePixelStays", 1, 1, 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
        // odd sides: 3 -> 1 lands on the middle texel; 5 -> 2 between texels 0-1 and 3-4
        HalvingCase{"OddSideTakesTheMiddle", 3, 3, 1, {0, 0, 0, 0, 90, 0, 0, 0, 0}, {90}},
        HalvingCase{"OddSideWeighsNeighbours", 5, 1, 1, {0, 100, 0, 200, 0}, {75, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A picture of `channels` bytes a pixel with smooth areas and sharp edges.
std::vector<std::uint8_t> TestPicture(int width, int height, int channels) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
    unsigned state = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        const auto x = static_cast<int>(i / static_cast<std::size_t>(channels)) % width;
        // The remainder binds tighter than the xor: a value from 0 to 255 has its low five bits
        // disturbed by noise and still fits a byte. The wrap at 256 makes a sharp edge, for
        // example from 252 at x = 36 to 259, so 3, at x = 37.
        pixels[i] = static_cast<std::uint8_t>((x * 7 + static_cast<int>(i % 4) * 60) % 256 ^ ((state >> 16) & 0x1f));
    }
    return pixels;
}

std::vector<std::uint8_t> ReadLevel(int level, int channels, int& width, int& height) {
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
    // The vector has no room for row padding. With the default alignment of 4, a row of 37
    // one-byte texels would take 40 bytes and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct UploadCase {
    int width, height, channels;
};

class MipmapUploadTest : public ::testing::TestWithParam<UploadCase> {
protected:
    void SetUp() override {
        ASSERT_NE(SharedWindow(), nullptr);
        SharedWindow()->MakeCurrent();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture);
        // GL keeps an error flag until it is read, so this also catches an error raised earlier in
        // the test body.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    GLuint texture = 0;
};

// The driver's glGenerateMipmap is the reference for one step down.
TEST_P(MipmapUploadTest, AHalvingIsTheDriversOwnWithinOne) {
    const UploadCase& c = GetParam();
    const std::vector<std::uint8_t> picture = TestPicture(c.width, c.height, c.channels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, c.channels == 1 ? GL_R8 : GL_RGBA8, c.width, c.height, 0,
                 c.channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> reference = ReadLevel(1, c.channels, width, height);
    const std::vector<std::uint8_t> ours = HalvedPixels(picture.data(), c.width, c.height, c.channels);
    ASSERT_EQ(ours.size(), reference.size());
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        worst = std::max(worst, std::abs(static_cast<int>(ours[i]) - static_cast<int>(reference[i])));
    }
    // GL leaves the filter of glGenerateMipmap to the driver, so a difference of one step from
    // rounding is accepted.
    EXPECT_LE(worst, 1);
}

TEST_P(MipmapUploadTest, EveryLevelIsSentDownToOnePixelEachHalvingTheOneAbove) {
    const UploadCase& c = GetParam();
    const std::vector<std::uint8_t> picture = TestPicture(c.width, c.height, c.channels);
    UploadWithMipmaps(c.width, c.height, c.channels, picture.data());
    std::vector<std::uint8_t> expected = picture;
    int expectedWidth = c.width;
    int expectedHeight = c.height;
    // The loop needs no bound: a level that was not sent reads as size 0 while the expected sides
    // stay at 1 or more, so the size check ends the test. A 37 x 20 picture goes through 18 x 10,
    // 9 x 5, 4 x 2 and 2 x 1 to 1 x 1.
    for (int level = 0;; ++level) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> pixels = ReadLevel(level, c.channels, width, height);
        ASSERT_EQ(width, expectedWidth) << "level " << level;
        ASSERT_EQ(height, expectedHeight) << "level " << level;
        ASSERT_EQ(pixels, expected) << "level " << level;
        if (width == 1 && height == 1) {
            break;
        }
        expected = HalvedPixels(pixels.data(), width, height, c.channels);
        expectedWidth = std::max(1, width / 2);
        expectedHeight = std::max(1, height / 2);
    }
}

// A picture of the decals, a glyph atlas page's shape, and odd sides.
INSTANTIATE_TEST_SUITE_P(Shapes, MipmapUploadTest,
                         ::testing::Values(UploadCase{128, 128, 4}, UploadCase{1024, 128, 1}, UploadCase{136, 128, 4},
                                           UploadCase{37, 20, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
                                    std::to_string(info.param.channels);
                         });

}  // namespace
}  // namespace tt::test
