// A session on content whose later files are on their way (a browser build's later package):
// the next level's load waits with the race's scene in place and goes on once the level is in;
// a start on such a level says so with a FileArriving, for its caller to try again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "app/session/GameContent.h"
#include "app/session/GameSession.h"
#include "app/session/SimDump.h"
#include "platform/core/ArrivingFiles.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

class SessionArrivalTest : public ::testing::Test {
protected:
    SessionArrivalTest() {
        fs::copy(TT_CONTENT_DIR, content, fs::copy_options::recursive);
        // Level 2 is on its way: kept aside until it "comes".
        fs::rename(content / "levels/02.json", root / "02.json");
        ExpectFiles({(content / "levels/02.json").string()});
        config.contentDir = content;
    }
    ~SessionArrivalTest() override { ClearExpectedFiles(); }

    void Arrive() { fs::rename(root / "02.json", content / "levels/02.json"); }

    test::TempFolder temp{"tt-session-arrival"};
    const fs::path root = temp.path;
    const fs::path content = root / "content";
    SessionConfig config;
};

TEST_F(SessionArrivalTest, TheNextLevelOnItsWayIsLoadedOnceItHasCome) {
    GameSession session(config, GameContent::Shared(content));
    Engine& engine = session.GetEngine();
    session.Step();  // the scene's start-ups: level 1 is made
    const Scene* race = engine.ActiveScene();
    EXPECT_EQ(session.RunOf(*race).level, 1);
    EXPECT_FALSE(session.IsWaitingForContent());

    engine.Store().SetInt("LevelCount", 2);  // as a won race leaves it
    engine.LoadScene("MainLevel");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(session.IsWaitingForContent());
        session.Step();
    }
    EXPECT_EQ(engine.ActiveScene(), race) << "the race's scene stays while the level is on its way";

    Arrive();
    session.Step();
    EXPECT_FALSE(session.IsWaitingForContent());
    ASSERT_NE(engine.ActiveScene(), race);
    session.Step();  // the new scene's start-ups make its level
    EXPECT_EQ(session.RunOf(*engine.ActiveScene()).level, 2);
    EXPECT_EQ(session.RunOf(*engine.ActiveScene()).templateName, "levels/02");
}

TEST_F(SessionArrivalTest, AStartOnALevelOnItsWayWaitsForIt) {
    config.level = 2;
    try {
        GameSession session(config, GameContent::Shared(content));
        FAIL() << "the session started without its level";
    } catch (const FileArriving& waiting) {
        EXPECT_EQ(waiting.path, content / "levels/02.json");
    }
    Arrive();
    GameSession session(config, GameContent::Shared(content));
    EXPECT_EQ(session.RunOf(*session.GetEngine().ActiveScene()).level, 2);
}

}  // namespace
}  // namespace tt
