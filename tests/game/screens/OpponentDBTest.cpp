// Checks the opponents' nickname table: its shape (size, distinct, characters, lengths) and the
// mix of handle styles it is meant to hold.
#include "game/screens/OpponentDB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>

namespace tt {
namespace {

// Checks the nickname table as plain data, with no scene or game running. One test walks every
// entry for its length, characters, spacing and uniqueness, adding up the lengths for a mean; the
// other counts how many entries match each style and compares with fixed numbers. Adding, removing
// or rewording a nickname can therefore mean changing the expected size or counts here.
const auto& names = OpponentDB::nicknames;

bool IsAllowedChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The character functions are undefined for negative values other than EOF, and plain char may
    // be signed, so the cast to unsigned char has to come first.
    return std::isalnum(u) != 0 || c == ' ' || c == '!' || c == '\'' || c == '-' || c == '.' || c == '?' || c == '_';
}

bool Contains(std::string_view name, char c) { return name.find(c) != std::string_view::npos; }

bool HasDigit(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

TEST(OpponentDBTest, TableIsWellFormed) {
    ASSERT_EQ(names.size(), 192u);

    // Holds views into the table and not copies, which is fine as the table outlives the test.
    std::set<std::string_view> seen;
    std::size_t totalLength = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        // Built before the checks so that each message can name the entry by index and text.
        const std::string where = "entry " + std::to_string(i) + " \"" + std::string(name) + "\"";
        EXPECT_TRUE(seen.insert(name).second) << where << " appears twice";
        EXPECT_GE(name.size(), 2u) << where << " is shorter than 2 characters";
        EXPECT_LE(name.size(), 11u) << where << " is longer than 11 characters";
        for (char c : name) {
            EXPECT_TRUE(IsAllowedChar(c)) << where << " holds character code "
                                          << static_cast<int>(static_cast<unsigned char>(c))
                                          << ", which is not a letter, digit, space or one of ! ' - . ? _";
        }
        // The length check above reports an empty name but does not stop the test, and front() and
        // back() are undefined on an empty view.
        if (!name.empty()) {
            EXPECT_NE(name.front(), ' ') << where << " begins with a space";
            EXPECT_NE(name.back(), ' ') << where << " ends with a space";
        }
        EXPECT_EQ(name.find("  "), std::string_view::npos) << where << " has a double space";
        // "!" stands in for a letter i, so it sits inside a word, never at its edge.
        for (std::size_t at = name.find('!'); at != std::string_view::npos; at = name.find('!', at + 1)) {
            // The two bounds come first, so the neighbours are read only where they exist. In
            // "a!b" the mark is at 1 and passes; in "!ab" it is at 0 and fails before name[-1]
            // could be read.
            const bool isInsideWord = at > 0 && at + 1 < name.size() &&
                                      std::isalpha(static_cast<unsigned char>(name[at - 1])) != 0 &&
                                      std::isalpha(static_cast<unsigned char>(name[at + 1])) != 0;
            EXPECT_TRUE(isInsideWord) << where << " has a \"!\" that does not stand for a letter i";
        }
        totalLength += name.size();
    }

    // With 192 entries, a mean from 5.5 to 6.5 means 1056 to 1248 characters in all. The size was
    // asserted at the top, so the division is never by zero.
    const double meanLength = static_cast<double>(totalLength) / static_cast<double>(names.size());
    EXPECT_GE(meanLength, 5.5) << "mean nickname length is " << meanLength;
    EXPECT_LE(meanLength, 6.5) << "mean nickname length is " << meanLength;
}

struct StyleCount {
    const char* what;
    // A std::function, because the rows mix a plain function with lambdas that capture a value.
    std::function<bool(std::string_view)> matches;
    int expected;
};

TEST(OpponentDBTest, StylesAreMixedAsIntended) {
    // Wrapped in lambdas: the <cctype> functions are not meant to be taken by address.
    const auto firstIs = [](bool (*test)(unsigned char)) {
        // Turns a test of one character into a test of a name's first character; an empty name
        // matches nothing.
        return [test](std::string_view name) { return !name.empty() && test(static_cast<unsigned char>(name.front())); };
    };
    const auto isUpper = [](unsigned char c) { return std::isupper(c) != 0; };
    const auto isLower = [](unsigned char c) { return std::islower(c) != 0; };
    const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // The character is captured by value, since the returned lambda is used after this call has
    // ended.
    const auto has = [](char c) { return [c](std::string_view name) { return Contains(name, c); }; };

    // The first three rows split the table: 111 + 78 + 3 = 192, so every nickname begins with a
    // letter or a digit. The other rows may overlap with them and with one another; of the 4 names
    // with a digit, 3 begin with one, which leaves a single name with digits only further in.
    const StyleCount cases[] = {
        {"begin with a capital letter", firstIs(isUpper), 111},
        {"begin with a small letter", firstIs(isLower), 78},
        {"begin with a digit", firstIs(isDigit), 3},
        {"contain a space", has(' '), 13},
        {"contain a digit", HasDigit, 4},
        {"contain \"!\"", has('!'), 3},
        {"contain an apostrophe", has('\''), 1},
        {"contain a hyphen", has('-'), 1},
        {"contain a full stop", has('.'), 1},
        {"contain a question mark", has('?'), 1},
        {"contain an underscore", has('_'), 1},
    };
    for (const StyleCount& style : cases) {
        const auto count = std::count_if(names.begin(), names.end(), style.matches);
        EXPECT_EQ(count, style.expected) << "nicknames that " << style.what;
    }
}

}  // namespace
}  // namespace tt
