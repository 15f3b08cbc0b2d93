// The web page's address options: the same meanings as play's options, and a clear fault
// for anything else.
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"
#include "app/web/PageOptions.h"

namespace tt {
namespace {

// An empty query must leave the defaults in place, and the options may come in any order.
TEST(PageOptionsTest, TheQueryChoosesAutoplaySoloSeedAndLevel) {
    SessionConfig plain;
    ReadPageOptions("", plain);
    EXPECT_FALSE(plain.isAutoplay);
    EXPECT_FALSE(plain.isSolo);
    EXPECT_FALSE(plain.level.has_value());
    EXPECT_EQ(plain.seed, 1u);

    SessionConfig all;
    // The trailing "&" leaves an empty last piece, which must be passed over and not refused as an
    // unknown option.
    ReadPageOptions("autoplay&seed=42&level=3&solo&", all);
    EXPECT_TRUE(all.isAutoplay);
    EXPECT_TRUE(all.isSolo);
    EXPECT_EQ(all.seed, 42u);
    ASSERT_TRUE(all.level.has_value());
    EXPECT_EQ(*all.level, 3);

    for (const auto& [query, expected] : {std::pair{"look=fast", LookChoice::Fast}, std::pair{"look=full", LookChoice::Full},
                                          std::pair{"seed=2&look=auto", LookChoice::Auto}}) {
        SessionConfig session;
        // Starts at Full, so the fast and auto cases pass only if the query's choice is written
        // through the pointer.
        LookChoice look = LookChoice::Full;
        ReadPageOptions(query, session, &look);
        EXPECT_EQ(look, expected) << query;
    }
}

TEST(PageOptionsTest, AnythingElseIsRefusedNamingTheFault) {
    struct Case {
        const char* query;
        const char* message;
    };
    // Each message is looked for as a part of the error's text, so a case may give just a piece.
    // "level" without "=" is reported like an empty value, 99999999999 is a proper number but too
    // large and has its own message, and "seed=1&bogus" shows that a good option does not hide a
    // bad one after it.
    const Case cases[] = {
        {"speed=2", "unknown option 'speed' (known: autoplay, solo, seed=N, level=N, look=full|fast|auto)"},
        {"look=pretty", "'look' needs full, fast or auto, not 'pretty'"},
        {"autoplay=yes", "'autoplay' takes no value, not 'yes'"},
        {"level", "'level' needs a whole number of 1 or more, like level=2, not ''"},
        {"level=0", "'level' needs a whole number of 1 or more, like level=2, not '0'"},
        {"level=two", "not 'two'"},
        {"level=99999999999", "'level' 99999999999 is beyond any level list"},
        {"seed=-1", "'seed' needs a whole number of 0 or more"},
        {"seed=1&bogus", "unknown option 'bogus'"},
    };
    for (const Case& c : cases) {
        SessionConfig config;
        try {
            ReadPageOptions(c.query, config);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.query << " was accepted";
        } catch (const OptionError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.query << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace tt
