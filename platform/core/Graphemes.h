// Characters as a person sees them (grapheme clusters): a letter with its combining marks, an
// emoji with its skin tone, variation selector and zero-width-joined parts, a flag's pair of
// regional indicators. Text fields count and delete by them, and text is cut between them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tt {

/// Feeds code points one by one and says where a new character begins.
class GraphemeBreaker {
public:
    /// Whether `code` begins a new character after the ones fed so far (the first always does).
    bool StartsCharacter(char32_t code);

private:
    bool hasAny = false;
    bool isPictographic = false;  // the character so far began with an emoji
    bool isAfterJoiner = false;   // the last code point was a zero-width joiner
    int regionalRun = 0;          // regional indicators in a row, for flags' pairs
};

/// The byte offsets where each character of UTF-8 `text` begins, in order.
std::vector<std::size_t> CharacterStarts(std::string_view text);
/// How many characters `text` holds as a person counts them.
std::size_t CharacterCount(std::string_view text);
/// Whether one character (as CharacterStarts cuts them) wants a colour emoji picture: an emoji
/// shown as emoji by default, or any character with an emoji variation selector, a skin tone,
/// a joiner between emoji, a keycap or a flag's regional indicators.
bool IsEmojiCharacter(std::string_view character);

}  // namespace tt
