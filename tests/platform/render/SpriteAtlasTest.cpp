// Interface pictures on their pages: small and mid-size pictures scaled to share pages, large
// ones kept sharp on a page of their own.
#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/render/PngWriter.h"

namespace tt::test {
namespace {

std::string WritePicture(const std::filesystem::path& dir, const char* name, int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200);
    std::string error;
    const auto path = (dir / name).string();
    EXPECT_TRUE(WritePng(path, image, &error)) << error;
    return path;
}

TEST(SpriteAtlasTest, LargePicturesKeepTheirPixelsSmallerOnesShareAPage) {
    const auto dir = std::filesystem::temp_directory_path() / "tt-sprite-atlas";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        int width, height;
        int storedWidth;  // pixels on the page
    } cases[] = {
        {"icon.png", 64, 64, 64},       {"flag.png", 320, 240, 192},  // scaled to the small side
        {"border.png", 512, 256, 192},                                // at the large bound: still shared
        {"wheel.png", 768, 768, 768},                                 // drawn large: kept whole
        {"huge.png", 2048, 1024, 1018},                               // at most a page, less its border
    };
    SpriteAtlas atlas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteRegion* region = atlas.Find(WritePicture(dir, c.name, c.width, c.height));
        ASSERT_NE(region, nullptr) << atlas.TakeErrors();
        EXPECT_EQ(region->width, c.width) << "its own size, for its proportions";
        EXPECT_EQ(static_cast<int>(std::lround((region->u1 - region->u0) * SpriteAtlas::pageSize)), c.storedWidth);
    }
    EXPECT_EQ(atlas.Find((dir / "icon.png").string())->page, atlas.Find((dir / "flag.png").string())->page);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tt::test
