/*
 * Checks how text becomes glyph quads and atlas texels: cutting a line to a width, centring,
 * wrapping, adding glyphs on demand, colour emoji and replacement glyphs. The tests ask a newly
 * created atlas for a layout, then compare quads, widths and pixels with each other rather than
 * with stored images. Widths to fit or wrap to are measured with the same atlas, so those limits
 * follow whatever font is found. In layouts y grows upwards while atlas rows run downwards, so a
 * quad's bottom edge has the larger v.
 */
#include <gtest/gtest.h>

#include "platform/render/GlyphAtlas.h"

#include <algorithm>

#include "platform/core/Graphemes.h"

namespace tt::test {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use `atlas`
    // without a null check.
    void SetUp() override {
        std::string error;
        const std::string font = FindDefaultFont(&error);
        ASSERT_FALSE(font.empty()) << error;
        atlas = GlyphAtlas::Create(font, 48, &error);
        ASSERT_NE(atlas, nullptr) << error;
    }

    struct Box {
        // The limits start inverted so that the first quad replaces all four: min(1e9, -12) is -12
        // and max(-1e9, 12) is 12. Without quads the box stays inverted, so the caller checks the
        // quad count first.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    };
    static Box Extent(const TextLayout& layout) {
        Box box;
        for (const GlyphQuad& q : layout.quads) {
            box = {std::min(box.minX, q.x0), std::max(box.maxX, q.x1), std::min(box.minY, q.y0), std::max(box.maxY, q.y1)};
        }
        return box;
    }

    // GoogleTest builds a new fixture for each test, so glyphs added or marked as uploaded in one
    // test do not reach the next.
    std::unique_ptr<GlyphAtlas> atlas;
};

TEST_F(GlyphAtlasTest, ALineTooLongIsCutBetweenCharactersWithAnEllipsis) {
    const std::string ellipsis = "\u2026";
    // Byte counts decide which cuts are right. An "e" with its mark takes 3 bytes, so a cut may
    // fall at 3 or 6 but not at 1. In "ab" plus the emoji, picture and skin tone fill bytes 2 to
    // 9, so a cut at 6 would split them.
    struct Case {
        const char* what;
        std::string text;
        float widthShare;  // of the whole text's width
        bool isCut;
    } cases[] = {
        {"it fits: whole", "WWWW", 1.0f, false},
        {"half the room: cut, the ellipsis counted in", "WWWWWWWWWWWW", 0.5f, true},
        {"a mark stays with its letter", "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", 0.6f, true},
        {"an emoji with its skin tone stays whole", "ab\U0001F44D\U0001F3FDcdefghijkl", 0.4f, true},
        {"no space before the ellipsis", "Ab Cdefghijkmnopq", 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a share of 1.0 the room equals the measured width exactly, so a line that only just
        // fits must come back unchanged.
        const float room = atlas->LineWidth(c.text) * c.widthShare;
        const std::string fitted = atlas->FitLine(c.text, room);
        if (!c.isCut) {
            EXPECT_EQ(fitted, c.text);
            continue;
        }
        // Strictly longer than the ellipsis means `kept` is not empty; the subtraction below
        // cannot wrap and `kept.back()` is valid.
        ASSERT_GT(fitted.size(), ellipsis.size());
        ASSERT_EQ(fitted.substr(fitted.size() - ellipsis.size()), ellipsis);
        const std::string kept = fitted.substr(0, fitted.size() - ellipsis.size());
        // Started at position 0, rfind can match only at the very beginning, so a result of 0
        // means `kept` is a prefix.
        EXPECT_EQ(c.text.rfind(kept, 0), 0u) << "the start of the text is kept";
        EXPECT_LE(atlas->LineWidth(fitted), room + 0.01f);
        EXPECT_NE(kept.back(), ' ');
        // Cut where a character begins: what follows is not a mark, a skin tone or a joiner.
        const std::vector<std::size_t> starts = CharacterStarts(c.text);
        // The spaces trimmed before the ellipsis aside, the cut is where a character begins.
        std::size_t cut = kept.size();
        // Cut and starts are byte offsets. If "Ab" is kept, the cut begins at 2, on the space, and
        // moves to 3, where "C" starts.
        while (cut < c.text.size() && c.text[cut] == ' ') {
            ++cut;
        }
        EXPECT_NE(std::find(starts.begin(), starts.end(), cut), starts.end()) << kept;
    }
    // The ellipsis comes back even though it is wider than one pixel, so a result can exceed a
    // very small room.
    EXPECT_EQ(atlas->FitLine("WWWW", 1.0f), ellipsis) << "no room for one letter: the ellipsis alone";
}

TEST_F(GlyphAtlasTest, CapitalsAreCentredOnTheOrigin) {
    const TextLayout layout = atlas->Layout("HELL");  // no round letters that overshoot
    ASSERT_EQ(layout.quads.size(), 4u);
    const Box box = Extent(layout);
    // Mirrored edges mean a centred box: -50 to 50 passes, while 0 to 100 would compare 0 with
    // -100.
    EXPECT_NEAR(box.minX, -box.maxX, 0.5f);
    EXPECT_NEAR(box.minY, -box.maxY, 1.0f);
    EXPECT_NEAR(box.maxY - box.minY, atlas->CapHeight(), 1.0f);
    EXPECT_NEAR(layout.width, box.maxX - box.minX, 0.5f);
    // 0.73 times 48 is about 35, so the bound leaves some margin yet still rejects a height given
    // in em units.
    EXPECT_GT(atlas->CapHeight(), 30.0f);  // about 0.73 em of DejaVu Sans Bold at 48 px
    for (const GlyphQuad& q : layout.quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.u0, q.u1);
        EXPECT_GT(q.v0, q.v1) << "the quad's bottom samples the glyph's lower rows";
    }
}

TEST_F(GlyphAtlasTest, LinesStackDownwardsEachCentred) {
    const TextLayout one = atlas->Layout("WIDE LINE");
    const TextLayout two = atlas->Layout("WIDE LINE\nI");
    ASSERT_EQ(two.quads.size(), 9u);  // spaces have no ink
    EXPECT_GT(two.height, one.height * 1.8f);
    const GlyphQuad& lone = two.quads.back();
    // The sum of the edges is twice the middle, so a tolerance of 1 allows half a pixel off
    // centre.
    EXPECT_NEAR(lone.x0 + lone.x1, 0.0f, 1.0f) << "the short line is centred on its own";
    EXPECT_LT(lone.y1, two.quads.front().y0) << "below the first line";
}

TEST_F(GlyphAtlasTest, NewGlyphsAreAddedOnDemandAndBadUtf8IsSurvived) {
    // The change flag is cleared first, so that it can only report glyphs added by the layouts
    // below.
    atlas->MarkUploaded();
    EXPECT_EQ(atlas->Layout("ASCII only").quads.size(), 9u);
    EXPECT_FALSE(atlas->IsChanged()) << "printable ASCII is there from the start";
    EXPECT_EQ(atlas->Layout("Жé").quads.size(), 2u);
    EXPECT_TRUE(atlas->IsChanged());
    // A two-byte lead with no continuation, a byte that UTF-8 never uses, and a three-byte
    // sequence cut short at the end of the string. Only a minimum of one quad is asked for, so the
    // number of replacements drawn is left open.
    const std::string broken = std::string("A") + "\xC3" + "\xFF" + "\xE2\x82";
    EXPECT_GE(atlas->Layout(broken).quads.size(), 1u);
}

TEST_F(GlyphAtlasTest, BlocksBreakAtSpacesWithinTheWidthAndZeroWidthCharactersTakeNoRoom) {
    const TextBlock one = atlas->LayoutBlock("Drag up and release", 0.0f);
    ASSERT_EQ(one.lines.size(), 1u);
    const float full = one.lines[0].width;
    EXPECT_NEAR(one.caretX, full, 0.01f);

    const float firstThree = atlas->LayoutBlock("Drag up and", 0.0f).lines[0].width;
    struct Case {
        const char* text;
        float maxWidth;                         // pixels; 0 for no wrapping
        std::vector<std::size_t> quadsPerLine;  // empty: more than one line, not counted
    };
    // The words have 4 + 2 + 3 + 7 = 16 inked letters, and a break after "and" splits them into 9
    // and 7. Half a pixel more or less than a measured width puts the limit just above or just
    // below what fits, without resting on float equality.
    const Case cases[] = {
        {"Drag up and release", full + 0.5f, {16}},
        {"Drag up and release", firstThree + 0.5f, {9, 7}},  // "Drag up and" / "release"
        {"Drag up and release", firstThree - 0.5f, {}},      // "and" goes down too
        {"Drag\nup", 0.0f, {4, 2}},
        {"Supercalifragilistic", full * 0.25f, {}},  // broken inside the word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock block = atlas->LayoutBlock(c.text, c.maxWidth);
        if (c.quadsPerLine.empty()) {
            EXPECT_GT(block.lines.size(), 1u);
        } else {
            ASSERT_EQ(block.lines.size(), c.quadsPerLine.size());
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                EXPECT_EQ(block.lines[i].quadCount, c.quadsPerLine[i]) << "line " << i;
            }
        }
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            const TextBlock::Line& line = block.lines[i];
            if (c.maxWidth > 0.0f) {
                EXPECT_LE(line.width, c.maxWidth + 0.01f) << "line " << i;
            }
            // `firstQuad` and `quadCount` mark a line's slice of the block's single quad list.
            for (std::size_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
                // Each line's baseline is a line height below the one before.
                EXPECT_GT(block.quads[q].y1, -atlas->LineHeight() * static_cast<float>(i) - 1.0f);
                EXPECT_LT(block.quads[q].y0, -atlas->LineHeight() * static_cast<float>(i) + atlas->Ascender());
            }
        }
    }

    // Zero-width spaces inside and at the end must add neither a quad nor any advance, so both
    // blocks have to measure the same.
    const TextBlock plain = atlas->LayoutBlock("Kim", 0.0f);
    const TextBlock marked = atlas->LayoutBlock("K\u200bim\u200b", 0.0f);
    EXPECT_EQ(marked.quads.size(), plain.quads.size());
    EXPECT_FLOAT_EQ(marked.caretX, plain.caretX);
    EXPECT_FLOAT_EQ(marked.lines[0].width, plain.lines[0].width);
    // Even an empty text has one line, so `lines[0]` exists for it.
    EXPECT_EQ(atlas->LayoutBlock("", 0.0f).lines.size(), 1u);
    EXPECT_GT(atlas->LayoutBlock("a ", 0.0f).caretX, atlas->LayoutBlock("a ", 0.0f).lines[0].width)
        << "the caret goes past a typed space";
}

/// Whether the atlas texels under `quad` hold colour (not the font's white or grey).
bool HasColourTexels(const GlyphAtlas& atlas, const GlyphQuad& quad) {
    const int size = atlas.Size();
    const std::vector<std::uint8_t>& pixels = atlas.Pixels();
    // v1 belongs to the quad's top edge and so gives the smaller row; looping from v0 to v1 would
    // visit nothing.
    for (int y = static_cast<int>(quad.v1 * size); y < static_cast<int>(quad.v0 * size); ++y) {
        for (int x = static_cast<int>(quad.u0 * size); x < static_cast<int>(quad.u1 * size); ++x) {
            // Four bytes per texel, row by row: in an atlas 512 wide, x 3 and y 2 give (2 * 512 +
            // 3) * 4 = 4108. The casts make the product size_t rather than int.
            const std::uint8_t* texel = &pixels[(static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 4];
            // White or grey has equal channels and a spread of 0, whereas (255, 200, 0) has 255.
            // The margin of 40 lets faint tints pass as uncoloured.
            if (std::max({texel[0], texel[1], texel[2]}) - std::min({texel[0], texel[1], texel[2]}) > 40) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(GlyphAtlasTest, EmojiAreColourPicturesTheSizeOfALineAndSequencesDrawAsOne) {
    if (!atlas->HasFallback()) {
        GTEST_SKIP() << "no colour emoji font (fonts-noto-color-emoji)";
    }
    const float emojiWidth = atlas->LineWidth("\U0001F600");
    struct Case {
        const char* what;
        std::string text;
        float widthInEmoji;  // one picture for a sequence the font holds; its parts side by side else
    } cases[] = {
        {"an emoji", "\U0001F600", 1},
        {"a flag joined into one", "\U0001F3F3\uFE0F\u200D\U0001F308", 1},
        {"a job with a skin tone joined into one", "\U0001F469\U0001F3FD\u200D\U0001F680", 1},
        {"a skin tone", "\U0001F44D\U0001F3FD", 1},
        {"a flag's pair", "\U0001F1EB\U0001F1F7", 1},
        {"a symbol asked as emoji", "\u2764\uFE0F", 1},
        {"a keycap", "1\uFE0F\u20E3", 1},
        {"a joined pair the font lacks: its parts", "\U0001F996\u200D\U0001F355", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The letter in front gives each layout a quad from the text font to set against the
        // picture.
        const TextLayout layout = atlas->Layout("A" + c.text);
        ASSERT_EQ(layout.quads.size(), 2u) << "the letter and one picture";
        EXPECT_FALSE(layout.quads[0].isColor) << "the letter stays the font's, tinted";
        EXPECT_FALSE(HasColourTexels(*atlas, layout.quads[0]));
        const GlyphQuad& emoji = layout.quads[1];
        EXPECT_TRUE(emoji.isColor);
        // The flag and the stored pixels are checked apart, since a quad marked as colour could
        // still point at grey texels.
        EXPECT_TRUE(HasColourTexels(*atlas, emoji));
        EXPECT_NEAR(emoji.y1 - emoji.y0, atlas->LineHeight(), atlas->LineHeight() * 0.25f);
        EXPECT_GE(emoji.x0, layout.quads[0].x1 - 2.0f) << "after the letter";
        EXPECT_NEAR(atlas->LineWidth(c.text), emojiWidth * c.widthInEmoji, 2.0f);
    }
    // Left as text, a heart is the font's own glyph.
    EXPECT_FALSE(atlas->Layout("\u2764").quads.at(0).isColor);
}

TEST_F(GlyphAtlasTest, WhatNoFontHasDrawsAVisibleReplacement) {
    // Measured first as the reference: a character that no font has must take exactly this width.
    const TextLayout replacement = atlas->Layout("\uFFFD");
    ASSERT_EQ(replacement.quads.size(), 1u);
    for (const std::string& text : {std::string("\U0002FFFD"), std::string("\U000F0001"), std::string("\U0001F1E6")}) {
        SCOPED_TRACE(text);
        const TextLayout layout = atlas->Layout(text);
        ASSERT_EQ(layout.quads.size(), 1u) << "never nothing, never a crash";
        EXPECT_GT(layout.quads[0].x1 - layout.quads[0].x0, 1.0f);
        // With a fallback font, a lone regional indicator may have a picture of its own, so its
        // width is compared only when there is none.
        if (text != "\U0001F1E6" || !atlas->HasFallback()) {
            EXPECT_FLOAT_EQ(layout.width, replacement.width);
        }
    }
    EXPECT_EQ(atlas->LayoutBlock("a\U0002FFFDb", 0.0f).quads.size(), 3u);
}

}  // namespace
}  // namespace tt::test
