/*
 * Checks how UTF-8 text is cut into the characters a person sees, and which of these count as
 * emoji. Characters turns the byte offsets from CharacterStarts into pieces of text, and the test
 * passes each piece to IsEmojiCharacter. The cases cover sequences of several code points that
 * must stay whole, such as joined families, flags and keycaps, and symbols whose emoji status
 * depends on a following variation selector.
 */
#include <gtest/gtest.h>

#include "platform/core/Graphemes.h"

#include <string>
#include <vector>

namespace tt::test {
namespace {

/// `text` cut into characters as a person sees them.
std::vector<std::string> Characters(const std::string& text) {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    std::vector<std::string> out;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        // A character ends where the next one starts, and the last ends with the text. "Ab" has
        // starts 0 and 1, which gives the ranges 0 to 1 and 1 to 2.
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        out.push_back(text.substr(starts[k], end - starts[k]));
    }
    return out;
}

TEST(GraphemesTest, SequencesStayOneCharacterAndSayWhetherTheyAreEmoji) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> characters;
        std::vector<bool> isEmoji;
    } cases[] = {
        {"letters", "Ab", {"A", "b"}, {false, false}},
        {"a combining mark", "e\u0301x", {"e\u0301", "x"}, {false, false}},
        {"an emoji by default", "\U0001F600!", {"\U0001F600", "!"}, {true, false}},
        {"a symbol shown as text by default", "\u2764", {"\u2764"}, {false}},
        {"the same symbol asked as emoji", "\u2764\uFE0F", {"\u2764\uFE0F"}, {true}},
        {"a skin tone", "\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}, {true}},
        {"a family joined",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
         {true}},
        {"two flags",
         "\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5",
         {"\U0001F1EB\U0001F1F7", "\U0001F1EF\U0001F1F5"},
         {true, true}},
        {"a keycap", "1\uFE0F\u20E3", {"1\uFE0F\u20E3"}, {true}},
        {"a subdivision flag with tags",
         "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
         {true}},
        {"a joiner between letters is no emoji", "a\u200Db", {"a\u200D", "b"}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> characters = Characters(c.text);
        // Has to stop the test on a mismatch, because the loop below uses the same index into
        // isEmoji, which has one entry per expected character.
        ASSERT_EQ(characters, c.characters);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            EXPECT_EQ(IsEmojiCharacter(characters[i]), c.isEmoji[i]) << "character " << i;
        }
    }
}

}  // namespace
}  // namespace tt::test
