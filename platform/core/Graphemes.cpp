#include "platform/core/Graphemes.h"

#include "platform/core/Utf8.h"

namespace tt {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

bool IsIn(char32_t code, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (code >= ranges[i].first && code <= ranges[i].last) {
            return true;
        }
    }
    return false;
}

constexpr char32_t zeroWidthJoiner = 0x200D;

/// Code points that stay with the character before them: combining marks of the common
/// scripts, the zero-width non-joiner, variation selectors, skin tones and emoji tags.
bool IsExtending(char32_t code) {
    static constexpr Range ranges[] = {
        {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
        {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
        {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0900, 0x0903}, {0x093A, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},
        {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200C},
        {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF},
        {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
    };
    return IsIn(code, ranges, sizeof ranges / sizeof ranges[0]);
}

bool IsRegionalIndicator(char32_t code) { return code >= 0x1F1E6 && code <= 0x1F1FF; }

/// Emoji and the symbols that join into emoji sequences.
bool IsPictographic(char32_t code) {
    static constexpr Range ranges[] = {
        {0x00A9, 0x00A9}, {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
        {0x2139, 0x2139}, {0x2194, 0x21AA},   {0x231A, 0x23FF},   {0x24C2, 0x24C2},   {0x25AA, 0x27BF},
        {0x2934, 0x2935}, {0x2B05, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},
        {0x3299, 0x3299}, {0x1F000, 0x1F1E5}, {0x1F200, 0x1F3FA}, {0x1F400, 0x1FAFF},
    };
    return IsIn(code, ranges, sizeof ranges / sizeof ranges[0]);
}

}  // namespace

bool GraphemeBreaker::StartsCharacter(char32_t code) {
    bool starts = true;
    if (!hasAny) {
        starts = true;
    } else if (IsExtending(code) || code == zeroWidthJoiner) {
        starts = false;
    } else if (isAfterJoiner && isPictographic && IsPictographic(code)) {
        starts = false;  // a family, a profession: emoji joined into one
    } else if (IsRegionalIndicator(code) && regionalRun % 2 == 1) {
        starts = false;  // the second letter of a flag
    }
    if (starts) {
        isPictographic = IsPictographic(code);
    }
    regionalRun = IsRegionalIndicator(code) ? regionalRun + 1 : IsExtending(code) ? regionalRun : 0;
    isAfterJoiner = code == zeroWidthJoiner;
    hasAny = true;
    return starts;
}

std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    GraphemeBreaker breaker;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (breaker.StartsCharacter(NextCodePoint(text, i))) {
            starts.push_back(at);
        }
    }
    return starts;
}

std::size_t CharacterCount(std::string_view text) { return CharacterStarts(text).size(); }

}  // namespace tt
