// The shop through the real executable: diamonds won in a race buy a character that the next
// level is played with, leaving on a character not owned keeps the choice, and validate
// refuses levels whose characters do not match the shop's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

/// The first dumped frame at or after `frame`.
const json& FrameAt(const SimRun& run, long long frame) {
    // Relies on the frames being in ascending order: the first match is the nearest one. In a dump
    // of frames 0, 7 and 14, asking for 10 gives 14.
    for (const json& line : run.Frames()) {
        if (line["frame"].get<long long>() >= frame) {
            return line;
        }
    }
    // ADD_FAILURE marks the test as failed but does not return, and a reference must still come
    // back. The last frame stands in so that the caller can go on.
    ADD_FAILURE() << "no frame " << frame;
    return run.Frames().back();
}

// Called once RunTosstide has returned, so the value is what the run left on disk, not what the
// dump says the game held.
int StoredInt(const fs::path& file, const char* key) {
    auto opened = SqliteStore::Open(file.string());
    return opened.store->GetInt(key);
}

// Level 1 with seed 1: the bot wins at frame 1130, earning 120 diamonds. With 130 before, the
// balance is then exactly the second character's price.
constexpr int winFrame = 1130;
constexpr int earned = 120;
constexpr int secondPrice = 250;

// One run goes through the win, a purchase, the next level and a second visit. The script events
// and frame checks are offsets from winFrame, so if the bot's win moves, that is the constant to
// change.
TEST(Shop, DiamondsWonInARaceBuyTheSecondCharacterAndTheNextLevelIsPlayedWithIt) {
    const auto dir = TempDir("shop-purchase");
    const fs::path store = dir / "store.sqlite3";
    const fs::path script = dir / "script.json";
    // Frames after the win: the shop at +8, back to play at +14, a second visit at +308.
    const auto at = [](int after) { return std::to_string(winFrame + after); };
    // An event shows in the dump of its own frame, so the checks below read the same offsets: next
    // at +11 (frame 1141), buy at +12, back to play at +14. The calls name functions directly; the
    // next test goes through the buttons.
    WriteFile(script, std::string("[") + R"({"frame": )" + at(8) + R"(, "type": "call", "name": "OpenShopScene"},)" +
                          R"({"frame": )" + at(11) + R"(, "type": "call", "name": "NextFunc"},)" + R"({"frame": )" + at(12) +
                          R"(, "type": "call", "name": "BuyItem"},)" + R"({"frame": )" + at(14) +
                          R"(, "type": "call", "name": "OpenMainLevel"},)" + R"({"frame": )" + at(16) +
                          R"(, "type": "call", "name": "StartGame"},)" + R"({"frame": )" + at(308) +
                          R"(, "type": "call", "name": "OpenShopScene"},)" + R"({"frame": )" + at(311) +
                          R"(, "type": "call", "name": "NextFunc"},)" + R"({"frame": )" + at(312) +
                          R"(, "type": "call", "name": "NextFunc"},)" + R"({"frame": )" + at(313) +
                          R"(, "type": "call", "name": "BuyItem"},)" + R"({"frame": )" + at(314) +
                          R"(, "type": "call", "name": "OpenMainLevel"},)" + R"({"frame": )" + at(316) +
                          R"(, "type": "call", "name": "StartGame"}])");
    // The run starts with 250 - 120 = 130 diamonds and reaches 250 by winning. The 400 extra
    // frames carry it past the last frame checked, winFrame + 318.
    const SimRun run = RunTosstide(
        {"sim", "--level", "1", "--seed", "1", "--autoplay", "--frames", std::to_string(winFrame + 400), "--store",
         store.string(), "--set", "DiamondCount=" + std::to_string(secondPrice - earned), "--script", script.string()},
        dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The race is won with the free character.
    const json& won = FrameAt(run, winFrame);
    EXPECT_TRUE(won["game"]["isPlayerWon"].get<bool>());
    EXPECT_EQ(won["player"]["characterIndex"], 0);

    // The first visit: the free character on show, the balance is the price of the second.
    const json& opened = FrameAt(run, winFrame + 8);
    // Asserted because the dump's shop is null outside the shop scene, and the lookups below would
    // throw on a null.
    ASSERT_EQ(opened["scene"], "ShopScene");
    EXPECT_EQ(opened["shop"]["characterOnShow"], 0);
    EXPECT_EQ(opened["shop"]["balance"], secondPrice);
    EXPECT_EQ(opened["shop"]["balanceText"], std::to_string(secondPrice));
    EXPECT_EQ(opened["shop"]["characters"][0]["isCharBought"], 1);

    const json& browsed = FrameAt(run, winFrame + 11);
    EXPECT_EQ(browsed["shop"]["characterOnShow"], 1);
    EXPECT_TRUE(browsed["shop"]["characters"][1]["isShown"].get<bool>());
    EXPECT_TRUE(browsed["shop"]["characters"][1]["priceDisplay"]["isShown"].get<bool>());
    EXPECT_EQ(browsed["shop"]["characters"][1]["priceDisplay"]["text"], std::to_string(secondPrice));

    const json& bought = FrameAt(run, winFrame + 12);
    EXPECT_EQ(bought["shop"]["balance"], 0);
    EXPECT_EQ(bought["shop"]["balanceText"], "0");
    EXPECT_EQ(bought["shop"]["characters"][1]["isCharBought"], 1);
    EXPECT_FALSE(bought["shop"]["characters"][1]["priceDisplay"]["isShown"].get<bool>());
    // The choice is made on leaving, by the character then on show. That is character 1 at +14,
    // which is why the level after it is played with characterIndex 1.
    EXPECT_EQ(bought["shop"]["selectedCharIndex"], 0) << "buying does not choose";

    // Back in play: the next level, with the character just bought, thrown with.
    const json& back = FrameAt(run, winFrame + 14);
    EXPECT_EQ(back["scene"], "MainLevel");
    EXPECT_EQ(back["shop"], nullptr);
    const json& playing = FrameAt(run, winFrame + 298);
    EXPECT_EQ(playing["player"]["characterIndex"], 1);
    EXPECT_TRUE(playing["player"]["isActive"].get<bool>());
    EXPECT_TRUE(playing["game"]["isGameStarted"].get<bool>());
    // A throw may fall in any frame, so the flag gathers over the level. The range starts after
    // StartGame at +16 and stops before the second visit at +308.
    bool hasThrown = false;
    for (long long frame = winFrame + 18; frame < winFrame + 308; ++frame) {
        for (const json& ball : FrameAt(run, frame)["balls"]) {
            hasThrown = hasThrown || (ball["ownerIndex"] == 0 && ball["isThrown"].get<bool>());
        }
    }
    EXPECT_TRUE(hasThrown) << "the bought character throws in the next level";

    // A second visit: leaving on the third character, not owned and too dear, keeps the choice.
    const json& unaffordable = FrameAt(run, winFrame + 313);
    // Two calls to NextFunc lead to character 2, so the visit opened on character 0 and not on the
    // chosen 1. The balance is 0 by now, and BuyItem in this same frame leaves the character
    // unbought.
    EXPECT_EQ(unaffordable["shop"]["characterOnShow"], 2);
    EXPECT_EQ(unaffordable["shop"]["characters"][2]["isCharBought"], 0);
    EXPECT_TRUE(unaffordable["shop"]["characters"][2]["priceDisplay"]["isShown"].get<bool>());
    const json& again = FrameAt(run, winFrame + 318);
    EXPECT_EQ(again["scene"], "MainLevel");
    EXPECT_EQ(again["player"]["characterIndex"], 1);

    EXPECT_EQ(StoredInt(store, "SelectedCharIndex"), 1);
    EXPECT_EQ(StoredInt(store, "isCharBought1"), 1);
    EXPECT_EQ(StoredInt(store, "isCharBought2"), 0);
    EXPECT_EQ(StoredInt(store, "DiamondCount"), 0);
    EXPECT_EQ(StoredInt(store, "LevelCount"), 2);
}

TEST(Shop, TheStartScreensShopButtonAndTheShopsOwnButtonsWorkByTaps) {
    const auto dir = TempDir("shop-taps");
    const fs::path store = dir / "store.sqlite3";
    const fs::path script = dir / "script.json";
    // A tap needs its widget to be on show in that frame; otherwise the run stops there with an
    // error and exit code 1.
    WriteFile(script, R"([
      {"frame": 2, "type": "tap", "name": "ShopButton"},
      {"frame": 6, "type": "tap", "name": "Previous"},
      {"frame": 8, "type": "tap", "name": "Next"},
      {"frame": 10, "type": "tap", "name": "Buy"},
      {"frame": 12, "type": "tap", "name": "Next"},
      {"frame": 14, "type": "tap", "name": "Previous"},
      {"frame": 16, "type": "tap", "name": "Play"}
    ])");
    // Not a first launch, whose instructions would take the first tap.
    const SimRun run = RunTosstide({"sim", "--no-start", "--level", "1", "--frames", "24", "--store", store.string(),
                                    "--set", "DiamondCount=300", "--script", script.string()},
                                   dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Expected {
        long long frame;
        int onShow;
        int balance;
    };
    // Each row is the state in the frame of its tap. Previous at frame 6 stays on character 0 and
    // does not wrap round to the last; buying at frame 10 leaves 300 - 250 = 50; browsing on to 2
    // and back costs nothing.
    for (const Expected& e : {Expected{2, 0, 300}, Expected{6, 0, 300}, Expected{8, 1, 300}, Expected{10, 1, 50},
                              Expected{12, 2, 50}, Expected{14, 1, 50}}) {
        SCOPED_TRACE(e.frame);
        const json& line = FrameAt(run, e.frame);
        ASSERT_EQ(line["scene"], "ShopScene");
        EXPECT_EQ(line["shop"]["characterOnShow"], e.onShow);
        EXPECT_EQ(line["shop"]["balance"], e.balance);
    }
    EXPECT_EQ(FrameAt(run, 16)["scene"], "MainLevel");
    EXPECT_EQ(FrameAt(run, 20)["player"]["characterIndex"], 1);
    EXPECT_EQ(StoredInt(store, "SelectedCharIndex"), 1);
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Looks at direct children only and gives nullptr when none has the name. The pointer leads into
// object itself, so an edit through it changes the caller's JSON.
json* FindChild(json& object, const std::string& name) {
    for (json& child : object["children"]) {
        if (child["name"] == name) {
            return &child;
        }
    }
    return nullptr;
}

struct DisagreementCase {
    const char* what;
    const char* file;  // under content/
    // Changes the parsed file in place. Setting it to null asks for the file to be deleted instead
    // of written back.
    std::function<void(json&)> edit;
    const char* fault;
};

TEST(Shop, ValidateRefusesLevelsWhoseCharactersDisagreeWithTheShop) {
    const DisagreementCase cases[] = {
        {"a level with a character fewer", "levels/03.json",
         [](json& level) { (*FindChild(level, "Players"))["children"].erase(4); },
         "content/levels/03.json: /components/0/playerCharsParent: the characters parent \"Players\" holds 4 "
         "characters but the shop (content/scenes/ShopScene.json) sells 5"},
        {"a level with two characters swapped", "levels/02.json",
         [](json& level) {
             // The count is still five and the names are the same, so only a check of the order
             // can catch this.
             json& children = (*FindChild(level, "Players"))["children"];
             std::swap(children[1], children[2]);
         },
         "content/levels/02.json: /components/0/playerCharsParent: child 1 of \"Players\" is \"Character2\" but the "
         "shop's character 1 is \"Character1\""},
        {"a shop character past the levels' characters", "scenes/ShopScene.json",
         [](json& scene) {
             // A level holds characters 0 to 4, so 7 is past the end although the counts still
             // agree. The edit is in the shop, yet the message names a level, where the child is
             // absent.
             for (json& object : scene["objects"]) {
                 if (object["name"] == "ShopManager") {
                     object["components"][0]["characters"][4]["characterIndex"] = 7;
                 }
             }
         },
         "content/levels/01.json: /components/0/playerCharsParent: the shop's character 7 has no child of that "
         "number under \"Players\""},
        {"no shop scene", "scenes/ShopScene.json", [](json& scene) { scene = nullptr; },
         "content/scenes/ShopScene.json: the shop scene is missing: the play scene's shop button opens it"},
        {"a price display shown when the shop opens", "scenes/ShopScene.json",
         [](json& scene) {
             // Price2 is hidden by its active entry; without that entry an object counts as shown.
             for (json& object : scene["objects"]) {
                 if (object["name"] == "UI") {
                     (*FindChild(object, "Price2")).erase("active");
                 }
             }
         },
         "characters/2/priceUI: price displays must be hidden when the shop opens"},
    };
    for (const DisagreementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TempDir("shop-validate");
        // Each case breaks its own full copy, so faults do not add up and the real content stays
        // as it is. With no overwrite option the copy throws if a file is already there, so the
        // directory must start without one.
        fs::copy(TT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        const fs::path file = dir / "content" / c.file;
        json content = ReadJson(file);
        c.edit(content);
        if (content.is_null()) {
            fs::remove(file);
        } else {
            WriteFile(file, content.dump());
        }
        const SimRun validated = RunTosstide({"validate", "--content", (dir / "content").string()});
        EXPECT_EQ(validated.exitCode, 1) << validated.output;
        EXPECT_NE(validated.output.find(c.fault), std::string::npos) << validated.output;
    }
}

}  // namespace
}  // namespace tt::test
