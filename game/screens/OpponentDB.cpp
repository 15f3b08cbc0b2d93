// The opponents' nickname table: short handles and first names shown beside rival players.
#include "game/screens/OpponentDB.h"

namespace tt {

// The size is part of the type, so it must agree with the declaration in the class: 24 rows of 8
// names make 192, with indexes 0 to 191. A name too many does not compile, but one too few does,
// and leaves an empty name at the end; change the number in both places when the list grows or
// shrinks. The entries are views of string literals, which last for the whole program, so nobody
// owns or frees them. Names may hold spaces and punctuation, as "Dr.Bounce" does, so treat them as
// display text. Reordering changes which name an index gives.
const std::array<std::string_view, 192> OpponentDB::nicknames = {
    "tumbler",     "nacho",      "Oskar",      "Mako",      "Jinx",       "Rafi",        "gigglz",      "P!xel",
    "SkyPrince",   "Nyx",        "Frost",      "sprout",    "hiccup",     "kazoo",       "Leo",         "splashzone",
    "Lady Luck",   "zapdash",    "whyNot?",    "Lina",      "Striker",    "VexStorm",    "wavebreaker", "lilwave",
    "Orla",        "Tempest",    "doodle",     "Zoe",       "munch",      "Elsa",        "Nico",        "bouncy",
    "Wren",        "Undertow",   "sea otter",  "DaxJet",    "rocket",     "Rune",        "pebble",      "Phoenix",
    "Vale",        "toaster",    "Juno",       "Arlo",      "nightowl",   "dodgeMaster", "Theo",        "zest",
    "Kobi",        "Big Splash", "kiwiJuice",  "Kira",      "yoyoqueen",  "wavey",       "Finn",        "Just Lucky",
    "Willa",       "dizzy",      "sleepyhead", "PikeDiver", "Flint",      "Ivy",         "Yara",        "wiggles",
    "Hugo",        "Bram",       "Iris",       "rolypoly",  "pogostick",  "marble",      "HaloJumper",  "Ximena",
    "Ezra",        "Sir Toss",   "top player", "Zara",      "Sage",       "NoMercy",     "quickfox",    "HawkGlide",
    "tidecaller",  "puddle",     "Mateo",      "7Tides",    "Talon",      "Mia",         "Beatrix",     "zippy",
    "Tess",        "plonk",      "glider",     "Kai",       "Remy",       "swish",       "zoomer",      "jellybean",
    "Yuki",        "Yves",       "sunbeam",    "Umber",     "noodle",     "Greta",       "Jade",        "snapdragon",
    "Viggo",       "Ava",        "fizzbang",   "drizzle",   "RookieStar", "ripple",      "Hana",        "Blaze",
    "Lark",        "Zane",       "cometrider", "mr wobble", "Milo",       "lucky",       "old salt",    "lazy cat",
    "Xeno",        "skipjack",   "Red Fox",    "Cleo",      "2Swift",     "Ines",        "Ty",          "Vince",
    "pickles",     "Wade",       "Lola",       "Cyrus",     "mudlark",    "hopscotch",   "Petra",       "tossr",
    "crumbs",      "KiteSurfer", "squid",      "O'Tully",   "scooter",    "Blue Heron",  "FaeLight",    "Glint",
    "Gale",        "Ember",      "nimbus",     "Nell",      "whisker",    "Knox",        "waffles",     "Quill",
    "pixeldust",   "Jasper",     "Onyx",       "boomerang", "Jo",         "Otto",        "Iron Wave",   "4Justice",
    "toss_king",   "shrimp",     "blipblop",   "Cold Brew", "quack",      "bubbles",     "Pippa",       "Luna",
    "tacotuesday", "K!wi",       "moonpie",    "gizmo",     "Drift",      "Ulla",        "Zip-Zap",     "splashy",
    "wobbler",     "Comet",      "Zed",        "MossyRock", "flipper",    "Sp!der",      "banjo",       "Dana",
    "EchoBlade",   "sparky",     "Dr.Bounce",  "Nova7",     "ozzy",       "Nora",        "Sable",       "Sami",
};

}  // namespace tt
