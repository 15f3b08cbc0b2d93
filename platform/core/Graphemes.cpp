/*
 * Splits UTF-8 text into the characters a person sees and tells which of them call for an emoji
 * picture. Range tables sort code points into extending, pictographic and emoji by default. The
 * breaker combines those classes with what it remembers of earlier code points to decide where a
 * character begins. CharacterStarts feeds it a whole text in order, and the count is taken from
 * the same offsets, so the two agree. IsEmojiCharacter keeps no state between calls and expects
 * one character already cut out.
 */
#include "platform/core/Graphemes.h"

#include "platform/core/Utf8.h"

namespace tt {

namespace {

// Both ends are inclusive; a single code point has first equal to last.
struct Range {
    char32_t first;
    char32_t last;
};

// A linear scan that stops at the first hit, so the order of a table's rows does not affect the
// answer.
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
    // The row count comes from the array itself, so a table can grow without another edit.
    return IsIn(code, ranges, sizeof ranges / sizeof ranges[0]);
}

bool IsRegionalIndicator(char32_t code) { return code >= 0x1F1E6 && code <= 0x1F1FF; }

/// Emoji and the symbols that join into emoji sequences.
bool IsPictographic(char32_t code) {
    // Skin tones (0x1F3FB to 0x1F3FF) and regional indicators fall in gaps of this table: the
    // breaker handles them by its extending and flag rules instead.
    static constexpr Range ranges[] = {
        {0x00A9, 0x00A9}, {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},   {0x2122, 0x2122},
        {0x2139, 0x2139}, {0x2194, 0x21AA},   {0x231A, 0x23FF},   {0x24C2, 0x24C2},   {0x25AA, 0x27BF},
        {0x2934, 0x2935}, {0x2B05, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},
        {0x3299, 0x3299}, {0x1F000, 0x1F1E5}, {0x1F200, 0x1F3FA}, {0x1F400, 0x1FAFF},
    };
    return IsIn(code, ranges, sizeof ranges / sizeof ranges[0]);
}

/// Emoji drawn as emoji even without a variation selector (the rest of the pictographic
/// symbols default to text, as the label font draws them).
bool IsEmojiByDefault(char32_t code) {
    static constexpr Range ranges[] = {
        {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
        {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
        {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
        {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
        {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
        {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
        {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
        {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
        {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
        {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
        {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
        {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
        {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
        {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    };
    return IsIn(code, ranges, sizeof ranges / sizeof ranges[0]);
}

}  // namespace

bool IsEmojiCharacter(std::string_view character) {
    bool isPictographicStart = false;
    for (std::size_t i = 0; i < character.size();) {
        const bool isFirst = i == 0;
        const char32_t code = NextCodePoint(character, i);
        if (isFirst) {
            isPictographicStart = IsPictographic(code);
            // Only the first code point is looked up here; later ones count only through the marks
            // tested below.
            if (IsEmojiByDefault(code)) {
                return true;
            }
        }
        const bool isSkinTone = code >= 0x1F3FB && code <= 0x1F3FF;
        // The joiner counts only after a pictographic start, because scripts such as Devanagari
        // also use it between letters.
        if (code == 0xFE0F || code == 0x20E3 || IsRegionalIndicator(code) || isSkinTone ||
            (code == zeroWidthJoiner && isPictographicStart)) {
            return true;
        }
    }
    return false;
}

bool GraphemeBreaker::StartsCharacter(char32_t code) {
    bool starts = true;
    // Tested before the other rules, so a text that opens with a combining mark still has a
    // character at offset 0.
    if (!hasAny) {
        starts = true;
    } else if (IsExtending(code) || code == zeroWidthJoiner) {
        starts = false;
    } else if (isAfterJoiner && isPictographic && IsPictographic(code)) {
        starts = false;  // a family, a profession: emoji joined into one
    } else if (IsRegionalIndicator(code) && regionalRun % 2 == 1) {
        starts = false;  // the second letter of a flag
    }
    // Updated only at a start, so a skin tone or joiner inside a character does not clear it:
    // 0x1F468, 0x1F3FD, 0x200D, 0x1F4BB stays one character.
    if (starts) {
        isPictographic = IsPictographic(code);
    }
    // Four indicators in a row meet runs of 0, 1, 2 and 3, so the first and third start
    // characters: two flags. Extending marks keep the run; anything else, the joiner included,
    // resets it.
    regionalRun = IsRegionalIndicator(code) ? regionalRun + 1 : IsExtending(code) ? regionalRun : 0;
    // Set after the decision, so it holds for the next code point only.
    isAfterJoiner = code == zeroWidthJoiner;
    hasAny = true;
    return starts;
}

std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    GraphemeBreaker breaker;
    for (std::size_t i = 0; i < text.size();) {
        // Saved first because NextCodePoint moves i past the code point. For "e", 0x0301, "a" (1,
        // 2 and 1 bytes) the starts are 0 and 3.
        const std::size_t at = i;
        if (breaker.StartsCharacter(NextCodePoint(text, i))) {
            starts.push_back(at);
        }
    }
    return starts;
}

std::size_t CharacterCount(std::string_view text) { return CharacterStarts(text).size(); }

}  // namespace tt
