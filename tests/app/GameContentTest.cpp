// Content shared by sessions one after another in a process: handed out again only while no
// session holds it and none of its files changed, and a run on it is the run on fresh content.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/session/GameContent.h"
#include "app/session/GameSession.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder with a small content tree of one scene file, which a
// test can rewrite to make the content change. SharedRead asks for shared content and reads that
// scene, so the content has a file whose change can matter. The folder goes away with the fixture.
class GameContentTest : public ::testing::Test {
protected:
    GameContentTest() {
        std::string pattern = (fs::temp_directory_path() / "tt-game-content-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so `root` can be taken from the
        // pattern only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        root = pattern;
        fs::create_directories(root / "content/scenes");
        Write(R"({"scene": "MainLevel", "objects": [{"name": "A"}]})");
    }
    ~GameContentTest() override {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void Write(const std::string& scene) {
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before a test reads it.
        std::ofstream(root / "content/scenes/MainLevel.json", std::ios::binary) << scene;
    }

    std::shared_ptr<GameContent> SharedRead() {
        std::shared_ptr<GameContent> content = GameContent::Shared(root / "content");
        content->library.ReadScene(firstSceneName);
        return content;
    }

    fs::path root;
};

TEST_F(GameContentTest, TheSameContentIsHandedOutAgainOnlyWhenFreeAndUnchanged) {
    std::shared_ptr<GameContent> first = SharedRead();
    const GameContent* firstSeen = first.get();
    {
        // Held by a live session: another one gets its own.
        const std::shared_ptr<GameContent> meanwhile = GameContent::Shared(root / "content");
        EXPECT_NE(meanwhile.get(), firstSeen);
    }
    // The right side runs while `first` still holds the old content, so the result may be another
    // object. That is why `kept` is taken afresh from it.
    first = SharedRead();
    const GameContent* kept = first.get();
    // Let go before asking again; otherwise the content would still be held during the call.
    first.reset();
    first = SharedRead();
    EXPECT_EQ(first.get(), kept) << "free and unchanged";
    first.reset();

    // The new text is exactly as long as the old one, so the file's size alone does not show the
    // change.
    Write(R"({"scene": "MainLevel", "objects": [{"name": "B"}]})");
    first = GameContent::Shared(root / "content");
    EXPECT_NE(first.get(), kept) << "a file it read changed";
    first.reset();

    fs::copy(root / "content", root / "other", fs::copy_options::recursive);
    const std::shared_ptr<GameContent> elsewhere = GameContent::Shared(root / "other");
    EXPECT_EQ(elsewhere->library.Directory(), root / "other");
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GameContentTest, ARaceOnSharedContentIsTheRaceOnFreshContent) {
    SessionConfig config;
    config.contentDir = TT_CONTENT_DIR;
    config.isAutoplay = true;
    config.level = 4;
    config.seed = 3;
    config.frames = 600;
    config.dumpFile = (root / "fresh.jsonl").string();
    // This session is handed content made directly, without GameContent::Shared, as the measure
    // for the two runs below.
    GameSession(config, std::make_shared<GameContent>(config.contentDir)).Run();
    for (const char* name : {"first.jsonl", "second.jsonl"}) {
        config.dumpFile = (root / name).string();
        // The session is a temporary and ends with this statement, so it no longer holds its
        // content when the next one starts.
        GameSession(config).Run();
    }
    const std::string fresh = ReadAll(root / "fresh.jsonl");
    // Files that are missing or empty would compare equal below, so the first dump must have real
    // length.
    EXPECT_GT(fresh.size(), 1000u);
    EXPECT_EQ(ReadAll(root / "first.jsonl"), fresh);
    EXPECT_EQ(ReadAll(root / "second.jsonl"), fresh) << "the second session plays on the first one's content";
}

}  // namespace
}  // namespace tt
