// The interface's geometry: one batch while the sprites share a page, labels laid out once
// until their text changes, text aligned in its rectangle, sprites kept at their proportions.
#include <gtest/gtest.h>

#include <map>

#include "platform/render/UiBatchBuilder.h"

namespace tt::test {
namespace {

/// Sprites of known sizes on known pages, without files.
class FakeSprites final : public SpriteSource {
public:
    // The pointer leads into the map, whose entries stay in place, so it holds as long as the
    // fixture does. An unknown path gives null: a picture that cannot be had.
    const SpriteRegion* Find(const std::string& path) override {
        const auto found = regions.find(path);
        return found == regions.end() ? nullptr : &found->second;
    }
    // Each entry is a page, the corners u0, v0, u1, v1 on it and the picture's own size in pixels.
    // Two pictures share page 0 and one lies on page 1, which the batch test relies on.
    std::map<std::string, SpriteRegion> regions{
        {"flag.png", {0, 0.0f, 0.0f, 0.25f, 0.1875f, 320, 240}},
        {"diamond.png", {0, 0.5f, 0.5f, 0.6f, 0.6f, 64, 64}},
        {"other-page.png", {1, 0.0f, 0.0f, 0.5f, 0.5f, 100, 100}},
    };
};

class UiBatchBuilderTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so no test goes on to use a null
    // atlas.
    void SetUp() override {
        std::string error;
        const std::string font = FindDefaultFont(&error);
        ASSERT_FALSE(font.empty()) << error;
        glyphs = GlyphAtlas::Create(font, 64, &error);
        ASSERT_NE(glyphs, nullptr) << error;
    }

    static RenderUiItem Shape(Rect rect, std::string sprite = "") {
        RenderUiItem item;
        item.rect = rect;
        item.sprite = std::move(sprite);
        return item;
    }
    // `key` is what the builder knows the label by from one build to the next; with 0 it is not
    // remembered.
    static RenderUiItem Text(Rect rect, std::string text, TextAlign align, std::uintptr_t key) {
        RenderUiItem item;
        item.kind = RenderUiItem::Kind::Text;
        item.rect = rect;
        item.text = std::move(text);
        item.fontSize = 32.0f;
        item.align = align;
        item.key = key;
        return item;
    }
    /// The extent of the quads of mode `mode`.
    Rect Extent(UiMode mode) const {
        // The box starts inside out so that the first matching vertex sets both corners; with no
        // vertex of that mode it stays so.
        Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const UiVertex& v : builder.Vertices()) {
            if (static_cast<int>(v.mode) == static_cast<int>(mode)) {
                box = {{std::min(box.min.x, v.x), std::min(box.min.y, v.y)},
                       {std::max(box.max.x, v.x), std::max(box.max.y, v.y)}};
            }
        }
        return box;
    }

    std::unique_ptr<GlyphAtlas> glyphs;
    FakeSprites sprites;
    UiBatchBuilder builder;
};

TEST_F(UiBatchBuilderTest, ShapesTextsAndSpritesOfOnePageAreOneBatch) {
    const std::vector<RenderUiItem> items = {
        Shape({{0, 0}, {540, 960}}),
        Shape({{20, 20}, {120, 120}}, "flag.png"),
        Text({{0, 800}, {540, 900}}, "Level 3", TextAlign::Center, 1),
        Shape({{400, 20}, {460, 80}}, "diamond.png"),
        Text({{0, 700}, {540, 800}}, "1200", TextAlign::Right, 2),
    };
    builder.Build(items, *glyphs, sprites);
    ASSERT_EQ(builder.Batches().size(), 1u);
    // Both sprites lie on page 0, and the plain shape and the texts around them must not split the
    // batch.
    EXPECT_EQ(builder.Batches()[0].spritePage, 0);
    EXPECT_EQ(builder.Batches()[0].count, builder.Vertices().size());

    // A sprite of another page starts a batch; plain shapes and text join any batch.
    std::vector<RenderUiItem> more = items;
    more.push_back(Shape({{300, 300}, {400, 400}}, "other-page.png"));
    more.push_back(Shape({{0, 0}, {10, 10}}));
    // The diamond is on page 0 again but comes after the page 1 picture, so it opens a third
    // batch; joining the first would draw it out of its order.
    more.push_back(Shape({{200, 200}, {260, 260}}, "diamond.png"));
    builder.Build(more, *glyphs, sprites);
    ASSERT_EQ(builder.Batches().size(), 3u);
    EXPECT_EQ(builder.Batches()[1].spritePage, 1);
    EXPECT_EQ(builder.Batches()[2].spritePage, 0);
    // The batches cut the vertex list into runs without gaps or overlaps: each starts where the
    // counts before it add up to.
    std::size_t vertices = 0;
    for (const UiBatch& batch : builder.Batches()) {
        EXPECT_EQ(batch.first, vertices);
        vertices += batch.count;
    }
    EXPECT_EQ(vertices, builder.Vertices().size());

    // A picture that cannot be had draws nothing.
    builder.Build({Shape({{0, 0}, {10, 10}}, "missing.png")}, *glyphs, sprites);
    EXPECT_TRUE(builder.Vertices().empty());
}

TEST_F(UiBatchBuilderTest, ALabelIsLaidOutAgainOnlyWhenItsTextChanges) {
    std::vector<RenderUiItem> items = {Text({{0, 0}, {300, 100}}, "Level 1", TextAlign::Center, 1),
                                       Text({{0, 100}, {300, 200}}, "0", TextAlign::Left, 2)};
    builder.Build(items, *glyphs, sprites);
    // The count covers the latest build alone: two new labels give 2, the same items again give 0,
    // one changed text gives 1.
    EXPECT_EQ(builder.LaidOutCount(), 2);
    builder.Build(items, *glyphs, sprites);
    EXPECT_EQ(builder.LaidOutCount(), 0);
    items[1].text = "10";
    builder.Build(items, *glyphs, sprites);
    EXPECT_EQ(builder.LaidOutCount(), 1);
    // Moved, recoloured or scaled with its rectangle (a pressed button), it keeps its layout.
    items[0].rect = {{10, 10}, {280, 100}};
    items[0].color = {1, 0, 0, 1};
    items[0].isWrapping = true;
    builder.Build(items, *glyphs, sprites);
    EXPECT_EQ(builder.LaidOutCount(), 1) << "wrapping is new";
    // Width and font size shrink together, 270 to 243 and 32 to 28.8, so the width stays 8.4375
    // font sizes and the lines can break at the same places. The height goes from 90 to 80, not
    // quite in step, and does not count.
    items[0].rect = {{20, 10}, {20 + 270 * 0.9f, 90}};
    items[0].fontSize *= 0.9f;
    builder.Build(items, *glyphs, sprites);
    EXPECT_EQ(builder.LaidOutCount(), 0);
    // A label without a key has no memory.
    items[1].key = 0;
    builder.Build(items, *glyphs, sprites);
    // Its text is still the "10" of the build before, so the one layout comes from the missing key
    // alone.
    EXPECT_EQ(builder.LaidOutCount(), 1);
}

TEST_F(UiBatchBuilderTest, TextSitsInItsRectangleAsAligned) {
    const Rect rect{{100, 500}, {500, 700}};
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    const Case cases[] = {{TextAlign::Left, TextVerticalAlign::Top},
                          {TextAlign::Center, TextVerticalAlign::Middle},
                          {TextAlign::Right, TextVerticalAlign::Bottom},
                          {TextAlign::Left, TextVerticalAlign::Bottom}};
    for (const Case& c : cases) {
        // Key and text are the same in each case, so a layout kept from the case before may serve
        // again; the alignment must still be the one this item asks for.
        RenderUiItem item = Text(rect, "HELLO", c.align, 1);
        item.verticalAlign = c.vertical;
        builder.Build({item}, *glyphs, sprites);
        const Rect ink = Extent(UiMode::Text);
        SCOPED_TRACE(static_cast<int>(c.align) * 10 + static_cast<int>(c.vertical));
        EXPECT_GE(ink.min.x, rect.min.x - 1.0f);
        EXPECT_LE(ink.max.x, rect.max.x + 1.0f);
        EXPECT_GE(ink.min.y, rect.min.y);
        EXPECT_LE(ink.max.y, rect.max.y);
        switch (c.align) {
            case TextAlign::Left:
                EXPECT_NEAR(ink.min.x, rect.min.x, 6.0f);
                break;
            case TextAlign::Center:
                // The sum of two edges is twice the centre, here 100 + 500 = 600, so a tolerance
                // of 4 lets the centre be 2 pixels off.
                EXPECT_NEAR(ink.min.x + ink.max.x, rect.min.x + rect.max.x, 4.0f);
                break;
            case TextAlign::Right:
                EXPECT_NEAR(ink.max.x, rect.max.x, 6.0f);
                break;
        }
        switch (c.vertical) {
            case TextVerticalAlign::Top:
                // y grows upwards, so the top is max.y: the ink must reach above 680 of 700, and
                // for Bottom it must start below 520.
                EXPECT_GT(ink.max.y, rect.max.y - 20.0f);
                break;
            case TextVerticalAlign::Middle:
                EXPECT_NEAR(ink.min.y + ink.max.y, rect.min.y + rect.max.y, 4.0f);
                break;
            case TextVerticalAlign::Bottom:
                EXPECT_LT(ink.min.y, rect.min.y + 20.0f);
                break;
        }
    }

    // Wrapped, the lines stay within the width.
    RenderUiItem wrapped = Text({{100, 100}, {260, 400}}, "Drag up and release to throw", TextAlign::Center, 3);
    wrapped.isWrapping = true;
    builder.Build({wrapped}, *glyphs, sprites);
    const Rect ink = Extent(UiMode::Text);
    EXPECT_GE(ink.min.x, 99.0f);
    EXPECT_LE(ink.max.x, 261.0f);
    EXPECT_GT(ink.Height(), 80.0f) << "more than one line";

    // Lines are one line height apart: two lines of capitals span that plus a capital's height,
    // centred in the rectangle.
    const float scale = 32.0f / static_cast<float>(glyphs->PixelSize());
    builder.Build({Text(rect, "HH\nHH", TextAlign::Center, 4)}, *glyphs, sprites);
    const Rect twoLines = Extent(UiMode::Text);
    // H has nothing below its baseline, so the ink runs from the lower baseline to a capital's
    // height above the upper one. The atlas gives both measures at its own pixel size, and `scale`
    // brings them to font size 32.
    EXPECT_NEAR(twoLines.Height(), (glyphs->LineHeight() + glyphs->CapHeight()) * scale, 2.0f);
    EXPECT_NEAR(twoLines.min.y + twoLines.max.y, rect.min.y + rect.max.y, 4.0f);
}

TEST_F(UiBatchBuilderTest, SpritesKeepTheirProportionsWhenAskedAndCaretsFollowTheText) {
    RenderUiItem flag = Shape({{0, 0}, {200, 200}}, "flag.png");
    flag.isPreservingAspect = true;
    builder.Build({flag}, *glyphs, sprites);
    ASSERT_EQ(builder.Vertices().size(), 6u);
    const UiVertex& v = builder.Vertices()[0];
    // The scale is 200 / 320 = 0.625, the smaller of the two that would fill a side, and the
    // vertex carries half of the resulting size.
    EXPECT_FLOAT_EQ(v.halfWidth, 100.0f);
    EXPECT_FLOAT_EQ(v.halfHeight, 75.0f) << "320 x 240 fits 200 x 150";

    RenderUiItem empty = Text({{100, 100}, {400, 200}}, "", TextAlign::Left, 4);
    // The caret is drawn in Shape mode and the letters in Text mode, which lets Extent measure
    // them apart.
    empty.hasCaret = true;
    builder.Build({empty}, *glyphs, sprites);
    const Rect caretAlone = Extent(UiMode::Shape);
    EXPECT_NEAR(caretAlone.min.x, 100.0f, 4.0f) << "an empty field's caret at its start";
    RenderUiItem typed = empty;
    typed.text = "Bob";
    builder.Build({typed}, *glyphs, sprites);
    const Rect ink = Extent(UiMode::Text);
    const Rect caret = Extent(UiMode::Shape);
    EXPECT_GT(caret.min.x, ink.max.x - 1.0f) << "after the last letter";
    EXPECT_LT(caret.min.x, ink.max.x + 12.0f);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(UiBatchBuilderTest, ATurnedItemTurnsItsCornersAboutItsCentre) {
    RenderUiItem wheel = Shape({{100, 100}, {300, 200}});
    wheel.rotation = 90.0f;
    builder.Build({wheel}, *glyphs, sprites);
    const Rect extent = Extent(UiMode::Shape);
    // 200 x 100 about (200, 150) turned a quarter: 100 x 200, plus the smoothing border.
    EXPECT_NEAR(extent.Width(), 100.0f + 2.0f, 1e-3f);
    EXPECT_NEAR(extent.Height(), 200.0f + 2.0f, 1e-3f);
    EXPECT_NEAR(extent.Center().x, 200.0f, 1e-3f);
    EXPECT_NEAR(extent.Center().y, 150.0f, 1e-3f);
    for (const UiVertex& v : builder.Vertices()) {
        // 101 is half the width, 100, plus one pixel of border. Only the positions are turned; a
        // turned localX would show half the height, 51.
        EXPECT_NEAR(std::fabs(v.localX), 101.0f, 1e-3f) << "the shape's own coordinates stay upright";
    }
}

}  // namespace
}  // namespace tt::test
