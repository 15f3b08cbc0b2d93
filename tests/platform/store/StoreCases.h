// A table of writes and the reads they must give, shared by every store implementation and
// by the tests that read a store back from its file.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/KeyValueStore.h"

namespace tt::test {

// Pairs a small sequence of store writes with what one key must read afterwards: an integer, a
// string and whether it is present. A case's write takes the store by reference, so the same row
// can run against different implementations. Rows reuse keys such as "Coins" and "Skin", and the
// expectations count on the key being absent beforehand, so a row needs a store without leftovers.
// A key holds one type at a time: read as the other type it gives 0 or "", just as an absent key
// does, which is why hasKey is needed to tell a stored zero from nothing.
struct StoreCase {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    std::string key;
    int expectedInt;
    std::string expectedString;
    bool hasKey;
};

// Keys and values that would break SQL built from strings; stored literally they are harmless.
inline const std::string quotedKey = "Robert'); DROP TABLE kv; --\"";
// The tail ?1 :name @x $y has the forms SQLite accepts as statement parameters, so the value must
// come back with these untouched as well as its quotes.
inline const std::string quotedValue = "it's \"quoted\"; DELETE FROM kv; -- ?1 :name @x $y";
inline const std::string unicodeKey = "Pokal \xF0\x9F\x8F\x86 gr\xC3\xBC\xC3\x9F";            // "Pokal 🏆 grüß"
inline const std::string unicodeValue = "\xE6\x97\xA5\xE6\x9C\xAC \xD0\xBC\xD0\xB8\xD1\x80";  // "日本 мир"
// The length counts the NUL: 5 for "Level", 1 for the NUL, 3 for "Two". Without the 9 the
// constructor would stop at the NUL and give plain "Level".
inline const std::string keyWithNul = std::string("Level\0Two", 9);

// Builds a new table on each call. The lambdas capture nothing; the shared keys and values they
// use are namespace constants, so a row may be copied and run later.
inline std::vector<StoreCase> StoreCases() {
    using S = KeyValueStore&;
    return {
        {"absent key reads 0 and empty", [](S) {}, "Missing", 0, "", false},
        {"int", [](S s) { s.SetInt("LevelCount", 7); }, "LevelCount", 7, "", true},
        {"int zero is present", [](S s) { s.SetInt("Coins", 0); }, "Coins", 0, "", true},
        {"int minimum", [](S s) { s.SetInt("Low", INT_MIN); }, "Low", INT_MIN, "", true},
        {"int maximum", [](S s) { s.SetInt("High", INT_MAX); }, "High", INT_MAX, "", true},
        {"string", [](S s) { s.SetString("Name", "Ada"); }, "Name", 0, "Ada", true},
        {"empty string is present", [](S s) { s.SetString("Empty", ""); }, "Empty", 0, "", true},
        {"empty view without data is an empty string", [](S s) { s.SetString("Empty", std::string_view()); }, "Empty", 0, "",
         true},
        {"overwrite int",
         [](S s) {
             s.SetInt("Coins", 1);
             s.SetInt("Coins", 2);
         },
         "Coins", 2, "", true},
        {"overwrite string",
         [](S s) {
             s.SetString("Name", "Ada");
             s.SetString("Name", "Bo");
         },
         "Name", 0, "Bo", true},
        {"string replaces int",
         [](S s) {
             // A 3 left behind by the first write would show up in expectedInt, which must fall
             // back to 0.
             s.SetInt("Skin", 3);
             s.SetString("Skin", "Red");
         },
         "Skin", 0, "Red", true},
        {"int replaces string",
         [](S s) {
             // The reverse direction: here a leftover "Red" would show up in expectedString.
             s.SetString("Skin", "Red");
             s.SetInt("Skin", 3);
         },
         "Skin", 3, "", true},
        {"digits stored as a string are not an int", [](S s) { s.SetString("Coins", "42"); }, "Coins", 0, "42", true},
        {"delete",
         [](S s) {
             s.SetInt("Coins", 5);
             s.DeleteKey("Coins");
         },
         "Coins", 0, "", false},
        {"delete of an absent key", [](S s) { s.DeleteKey("Missing"); }, "Missing", 0, "", false},
        {"delete leaves other keys",
         [](S s) {
             s.SetInt("A", 1);
             s.SetInt("B", 2);
             s.DeleteKey("A");
         },
         "B", 2, "", true},
        {"keys differ by case",
         [](S s) {
             // The lower-case key is written first and read back, so a store that folded case
             // would give 2 instead of 1.
             s.SetInt("coins", 1);
             s.SetInt("Coins", 2);
         },
         "coins", 1, "", true},
        {"quotes and semicolons in a key", [](S s) { s.SetInt(quotedKey, 11); }, quotedKey, 11, "", true},
        {"quotes and semicolons in a value",
         [](S s) {
             // Reading the key written second shows that the text in "Motto" neither ran as SQL
             // nor upset the next write.
             s.SetString("Motto", quotedValue);
             s.SetInt("Other", 1);
         },
         "Other", 1, "", true},
        {"quoted value reads back", [](S s) { s.SetString("Motto", quotedValue); }, "Motto", 0, quotedValue, true},
        {"unicode key and value", [](S s) { s.SetString(unicodeKey, unicodeValue); }, unicodeKey, 0, unicodeValue, true},
        {"a key with a NUL byte is its own key",
         [](S s) {
             // The order matters: a store that cut keys at the NUL would put both writes under
             // "Level", and the later 1 would replace the 2.
             s.SetInt(keyWithNul, 2);
             s.SetInt("Level", 1);
         },
         keyWithNul, 2, "", true},
        {"a key with a NUL byte does not shadow its prefix", [](S s) { s.SetInt(keyWithNul, 2); }, "Level", 0, "", false},
        {"empty key", [](S s) { s.SetString("", "nameless"); }, "", 0, "nameless", true},
        {"long value", [](S s) { s.SetString("Long", std::string(100000, 'x') + "end"); }, "Long", 0,
         std::string(100000, 'x') + "end", true},
    };
}

}  // namespace tt::test
