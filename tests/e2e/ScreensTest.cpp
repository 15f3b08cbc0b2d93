// The play scene's screens through the headless mode: taps on widgets by name, typing, and the
// dump's screens, labels, input field, dropdown and store, on the real content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

// Matches the whole name against the frame's list of screens; several screens can be shown at
// once, such as the options over the game screen.
bool IsShown(const json& frame, const std::string& screen) {
    const json& screens = frame["screens"];
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

/// The first dumped frame at or after `from` where `screen` shows, or nullopt.
std::optional<long long> FirstShown(const SimRun& run, const std::string& screen, long long from = 0) {
    for (const json& frame : run.Frames()) {
        if (frame["frame"].get<long long>() >= from && IsShown(frame, screen)) {
            return frame["frame"].get<long long>();
        }
    }
    return std::nullopt;
}

// Gives the number stored in the first matching frame, not its position in the list, so the result
// can go straight into FrameAt. Callers assert that it holds a value before they dereference it.
std::optional<long long> FirstWhere(const SimRun& run, const std::function<bool(const json&)>& holds) {
    for (const json& frame : run.Frames()) {
        if (holds(frame)) {
            return frame["frame"].get<long long>();
        }
    }
    return std::nullopt;
}

// Looks a frame up by its stored number. A missing number records a failure and returns a static
// null value, so the reference stays valid; subscripting that null with a key then throws
// nlohmann's type_error. Otherwise the reference is to the dumped frame, not to a copy, so keep
// the run alive while using it.
const json& FrameAt(const SimRun& run, long long number) {
    for (const json& frame : run.Frames()) {
        if (frame["frame"].get<long long>() == number) {
            return frame;
        }
    }
    ADD_FAILURE() << "no frame " << number;
    static const json none;
    return none;
}

// Takes the arguments by value because it puts the subcommand in front and the script option
// behind them. Runs that share a directory also share script.json and dump.jsonl, so a later run
// replaces the earlier one's files.
SimRun RunScript(const std::filesystem::path& dir, const std::string& script, std::vector<std::string> arguments) {
    WriteFile(dir / "script.json", script);
    arguments.insert(arguments.begin(), "sim");
    arguments.insert(arguments.end(), {"--script", (dir / "script.json").string()});
    return RunTosstide(arguments, dir / "dump.jsonl");
}

TEST(Screens, TheFirstLaunchShowsTheInstructionsAndANicknameAndTheThirdFlagAreStoredAndComeBack) {
    const auto dir = TempDir("screens-identity");
    const std::string store = (dir / "store.db").string();
    // The typed "Marlinn" loses one letter to Backspace and becomes "Marlin". The list is opened
    // at frame 8 before an option is picked at frame 10, since picking from a closed list is an
    // error; option 2 is the third flag because options count from 0.
    const SimRun first = RunScript(dir, R"([
      {"frame": 2, "type": "tap", "name": "InstructionScreen"},
      {"frame": 4, "type": "tap", "name": "NicknameField"},
      {"frame": 5, "type": "text", "text": "Marlinn"},
      {"frame": 6, "type": "key", "name": "Backspace"},
      {"frame": 7, "type": "key", "name": "Return"},
      {"frame": 8, "type": "tap", "name": "FlagDropdown"},
      {"frame": 10, "type": "tap", "name": "FlagDropdown", "option": 2},
      {"frame": 12, "type": "tap", "name": "PlayButton"}
    ])",
                                   {"--store", store, "--no-start", "--frames", "16"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Frame 0 comes before the first scripted event, so it shows what an empty store alone leads
    // to.
    const json& start = FrameAt(first, 0);
    EXPECT_EQ(start["screens"], json({"startScreen", "instructionScreen"})) << "an empty store is the first launch";
    EXPECT_EQ(start["inputField"]["placeholder"], "You");
    EXPECT_EQ(start["dropdown"]["index"], 0);
    EXPECT_EQ(start["labels"]["UI/StartScreen/FlagDropdown/Label"], "Argentina");
    EXPECT_EQ(FrameAt(first, 2)["screens"], json({"startScreen"})) << "a tap puts the instructions away";
    EXPECT_TRUE(FrameAt(first, 4)["inputField"]["isFocused"]);
    // Compares the whole object, so an added or missing key fails as well as a wrong value. Return
    // ends the typing and leaves the text in place.
    EXPECT_EQ(FrameAt(first, 7)["inputField"], json({{"text", "Marlin"}, {"placeholder", "You"}, {"isFocused", false}}));
    EXPECT_TRUE(FrameAt(first, 8)["dropdown"]["isOpen"]);
    EXPECT_EQ(FrameAt(first, 10)["dropdown"], json({{"index", 2}, {"isOpen", false}}));
    EXPECT_EQ(FrameAt(first, 10)["labels"]["UI/StartScreen/FlagDropdown/Label"], "Brazil");
    // The frame just before the tap on PlayButton; with the check at frame 12 it ties the start of
    // the game to that tap.
    EXPECT_FALSE(FrameAt(first, 11)["game"]["isGameStarted"]);
    const json& playing = FrameAt(first, 12);
    EXPECT_TRUE(playing["game"]["isGameStarted"]);
    EXPECT_EQ(playing["screens"], json({"gameScreen"}));
    EXPECT_EQ(playing["store"]["Nickname"], "Marlin");
    EXPECT_EQ(playing["store"]["FlagDropdown"], 2);
    EXPECT_EQ(playing["labels"]["UI/GameScreen/LevelText"], "Level 1");
    EXPECT_EQ(playing["player"]["nickname"], "Marlin");

    // The same store file with an empty script: whatever differs from the first launch must come
    // from what was stored.
    const SimRun second = RunScript(dir, "[]", {"--store", store, "--no-start", "--frames", "2"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const json& again = FrameAt(second, 0);
    EXPECT_EQ(again["screens"], json({"startScreen"})) << "not the first launch any more";
    // The stored nickname comes back as the placeholder, while the field's own text starts empty.
    EXPECT_EQ(again["inputField"]["placeholder"], "Marlin");
    EXPECT_EQ(again["inputField"]["text"], "");
    EXPECT_EQ(again["dropdown"]["index"], 2);
    EXPECT_EQ(again["labels"]["UI/StartScreen/FlagDropdown/Label"], "Brazil");
    // Reached only when no ASSERT has ended the test, so a run that fails one leaves its files
    // behind to look at.
    std::filesystem::remove_all(dir);
}

TEST(Screens, ATapOnTheOptionsButtonDuringPlayThrowsNoBall) {
    const auto dir = TempDir("screens-options");
    // The drag from frame 20 to 28 falls between opening the options at 10 and closing them at 42,
    // so the open screen has to swallow it.
    const SimRun run = RunScript(dir, R"([
      {"frame": 10, "type": "tap", "name": "OptionsButton"},
      {"frame": 20, "type": "press", "x": 540, "y": 900},
      {"frame": 24, "type": "move", "x": 545, "y": 1100},
      {"frame": 28, "type": "release", "x": 550, "y": 1300},
      {"frame": 40, "type": "tap", "name": "SoundTick"},
      {"frame": 42, "type": "tap", "name": "CloseButton"}
    ])",
                                 {"--level", "1", "--frames", "60"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Checks the whole run and not just the drag, so a throw set off by the opening tap, or one
    // delayed until the screen closes, is caught too.
    for (const json& frame : run.Frames()) {
        EXPECT_FALSE(frame["player"]["isBallThrown"]) << "frame " << frame["frame"];
        EXPECT_FALSE(frame["player"]["isNewBallReady"]) << "frame " << frame["frame"];
    }
    EXPECT_TRUE(IsShown(FrameAt(run, 10), "optionsScreen"));
    EXPECT_TRUE(IsShown(FrameAt(run, 10), "gameScreen"));
    EXPECT_EQ(FrameAt(run, 40)["store"]["SoundEffectsStatusCount"], 1) << "the sound switch's button";
    EXPECT_FALSE(IsShown(FrameAt(run, 42), "optionsScreen"));
    std::filesystem::remove_all(dir);
}

TEST(Screens, TheOptionsAndThePauseScreenHoldTheRaceStillUntilTheyAreClosed) {
    struct Case {
        const char* what;
        const char* open;   // the script event that covers the race at frame 200
        const char* close;  // the one that uncovers it at frame 320
        const char* screen;
    } cases[] = {
        {"options", R"({"frame": 200, "type": "tap", "name": "OptionsButton"})",
         R"({"frame": 320, "type": "tap", "name": "CloseButton"})", "optionsScreen"},
        {"pause", R"({"frame": 200, "type": "call", "name": "PauseGame"})",
         R"({"frame": 320, "type": "tap", "name": "PauseScreen"})", "pauseScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TempDir("screens-hold");
        // Each case supplies two complete event objects, and joining them inside brackets makes
        // the script. Level and seed are the same for both cases.
        const SimRun run = RunScript(dir, std::string("[") + c.open + ", " + c.close + "]",
                                     {"--level", "1", "--seed", "2", "--frames", "420"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json& covered = FrameAt(run, 200);
        ASSERT_TRUE(IsShown(covered, c.screen));
        // Covers frames 201 to 319, from just after the opening event to just before the closing
        // one at 320. ASSERT stops at the first frame that differs instead of reporting each later
        // one as well.
        for (long long frame = 201; frame < 320; ++frame) {
            const json& now = FrameAt(run, frame);
            ASSERT_TRUE(IsShown(now, c.screen));
            // Exact equality, not a tolerance: game time must not advance at all while the screen
            // is up.
            ASSERT_EQ(now["time"], covered["time"]) << "frame " << frame;
            ASSERT_EQ(now["opponents"], covered["opponents"]) << "the opponents moved at frame " << frame;
            ASSERT_EQ(now["balls"], covered["balls"]) << "frame " << frame;
        }
        const json& after = FrameAt(run, 419);
        EXPECT_FALSE(IsShown(after, c.screen));
        // Frames 321 to 419 are 99 steps of 1/60 s, so 1.65 s should have passed since the race
        // was covered. The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(after["time"].get<double>() - covered["time"].get<double>(), 99.0 / 60.0, 0.05)
            << "the race goes on where it stood";
        // Without this, opponents that never move would satisfy the equality checks above.
        EXPECT_NE(after["opponents"], covered["opponents"]);
        std::filesystem::remove_all(dir);
    }
}

TEST(Screens, AWinShowsTheRankingTwoSecondsLaterThenTheWonScreenAndNextPlaysTheNextLevel) {
    const auto dir = TempDir("screens-won");
    // The taps have fixed frames, so the win must come early enough: the ranking follows about 120
    // frames after it and has to be up by frame 1799, which puts the win at about frame 1679 or
    // before. A change that slows the autoplay past that breaks the script, not just a check.
    const SimRun run = RunScript(dir, R"([
      {"frame": 1800, "type": "tap", "name": "NextButton"},
      {"frame": 1810, "type": "tap", "name": "NextButton"},
      {"frame": 1820, "type": "tap", "name": "PlayButton"}
    ])",
                                 {"--level", "1", "--solo", "--autoplay", "--seed", "1", "--frames", "1830"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto won = FirstWhere(run, [](const json& f) { return f["game"]["isPlayerWon"].get<bool>(); });
    // Tests that the optional holds a frame; the lines below dereference it.
    ASSERT_TRUE(won);
    EXPECT_FALSE(IsShown(FrameAt(run, *won), "gameScreen")) << "the overlay goes in the frame of the win";
    const auto ranking = FirstShown(run, "rankingTablePanel");
    ASSERT_TRUE(ranking);
    EXPECT_NEAR(static_cast<double>(*ranking - *won), 120.0, 1.0) << "2 s at 60 frames a second";
    EXPECT_EQ(FrameAt(run, *ranking)["screens"], json({"rankingTablePanel"}));
    // Filled in the frame it shows, so its first picture has the numbers, not the template's.
    EXPECT_EQ(FrameAt(run, *ranking)["ranking"]["rows"][0][0], "#35000");
    EXPECT_EQ(FrameAt(run, *ranking)["ranking"]["player"][0], "#35004");
    EXPECT_EQ(FrameAt(run, 1799)["screens"], json({"rankingTablePanel"})) << "until its next button";
    EXPECT_EQ(FrameAt(run, 1800)["screens"], json({"wonScreen"}));
    EXPECT_EQ(FrameAt(run, 1800)["labels"]["UI/WonScreen/Panel/DiamondContent/Amount"],
              std::to_string(FrameAt(run, *won)["store"]["DiamondCount"].get<int>()))
        << "the diamonds earned in the level (a fresh store has no balance)";
    // The won screen counts its total up to the exact number the label holds.
    const auto shownCount = [&](long long frame) {
        // The label holds text, so it is turned into a number to compare sizes; stoi throws if the
        // label does not start with one.
        return std::stoi(FrameAt(run, frame)["labels"]["UI/WonScreen/Panel/DiamondContent/Count"].get<std::string>());
    };
    const int earned = FrameAt(run, *won)["store"]["DiamondCount"].get<int>();
    // With nothing earned the count could not rise, and the two comparisons below could not hold.
    ASSERT_GT(earned, 0);
    // Both frames lie between the taps at 1800 and 1810, while the won screen is up. The count
    // must grow from one to the other and still be short of the total at 1809, which shows that it
    // runs over time and does not jump to the end.
    EXPECT_LT(shownCount(1801), shownCount(1809));
    EXPECT_LT(shownCount(1809), earned);

    // The second NextButton tap leaves the won screen; the stored level count has gone from 1 to
    // 2, but play waits for the tap at 1820.
    const json& next = FrameAt(run, 1810);
    EXPECT_EQ(next["screens"], json({"startScreen"})) << "the play scene loaded afresh";
    EXPECT_EQ(next["store"]["LevelCount"], 2);
    EXPECT_FALSE(next["game"]["isGameStarted"]);
    const json& playing = FrameAt(run, 1820);
    EXPECT_TRUE(playing["game"]["isGameStarted"]);
    EXPECT_EQ(playing["labels"]["UI/GameScreen/LevelText"], "Level 2");
    EXPECT_EQ(playing["labels"]["UI/GameScreen/Race/Racer0/Name"], "You") << "the race display names the player";
    std::filesystem::remove_all(dir);
}

TEST(Screens, AFailShowsTheFailScreenTwoSecondsLaterAndRetryPlaysTheSameLevel) {
    const auto dir = TempDir("screens-fail");
    // RetryButton must be on screen at frame 2200 or the script is refused, so the failure has to
    // happen about 120 frames earlier, by around frame 2080.
    const SimRun run = RunScript(dir, R"([
      {"frame": 2200, "type": "tap", "name": "RetryButton"},
      {"frame": 2210, "type": "tap", "name": "PlayButton"}
    ])",
                                 {"--level", "1", "--seed", "1", "--frames", "2220"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto failed = FirstWhere(run, [](const json& f) { return f["game"]["isPlayerFailed"].get<bool>(); });
    ASSERT_TRUE(failed);
    EXPECT_EQ(FrameAt(run, *failed)["screens"], json::array()) << "the overlay goes in the frame of the failure";
    // Until the fail screen the camera goes over to the winner and a banner names it.
    const json& end = FrameAt(run, *failed);
    // Picks the opponent that won from the frame of the failure itself. The iterator points into
    // that frame's data, and the assert below must pass before it is dereferenced.
    const auto winner = std::find_if(end["opponents"].begin(), end["opponents"].end(),
                                     [](const json& opponent) { return opponent["isWon"].get<bool>(); });
    ASSERT_NE(winner, end["opponents"].end());
    EXPECT_EQ(end["labels"]["UI/FinishBanner/Text"], (*winner)["nickname"].get<std::string>() + " wins!");
    // 60 frames after the failure is halfway to the fail screen, which leaves the camera's target
    // one second to get there.
    const json& later = FrameAt(run, *failed + 60);
    EXPECT_NEAR(later["follower"][0].get<double>(), (*winner)["position"][0].get<double>(), 0.05)
        << "the camera's target stands behind the winner";
    // Shows that the target really travelled: had it started out behind the winner, the check
    // above would pass without any movement.
    EXPECT_GT(std::fabs(later["follower"][0].get<double>() - end["follower"][0].get<double>()), 0.5);
    const auto fail = FirstShown(run, "failScreen");
    ASSERT_TRUE(fail);
    EXPECT_NEAR(static_cast<double>(*fail - *failed), 120.0, 1.0);
    EXPECT_EQ(FrameAt(run, *fail)["screens"], json({"failScreen"}));

    const json& retry = FrameAt(run, 2200);
    EXPECT_EQ(retry["screens"], json({"startScreen"}));
    EXPECT_EQ(retry["store"]["LevelCount"], 1) << "the same level again";
    // A clock near zero shows that the race was set up again rather than resumed.
    EXPECT_LT(retry["time"].get<double>(), 0.1);
    EXPECT_TRUE(FrameAt(run, 2210)["game"]["isGameStarted"]);
    EXPECT_EQ(FrameAt(run, 2210)["labels"]["UI/GameScreen/LevelText"], "Level 1");
    std::filesystem::remove_all(dir);
}

// The HUD numbers the level played: with --level and no stored count, that level; a stored
// count (levels played past the last wrap around) still wins.
TEST(Screens, TheHudShowsTheLevelAskedForWhenNoCountIsStored) {
    const auto dir = TempDir("screens-level");
    // The second row gives both a level and a stored count, and the count 22 is shown, not 7. The
    // last row asks for level 0 and gets "Level 1".
    const struct {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"--level", "7"}, "Level 7"},
        {{"--level", "7", "--set", "UI_LevelCount=22"}, "Level 22"},
        {{"--level", "0"}, "Level 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The table is const, so the shared options are appended to a copy. Three frames give
        // numbers 0 to 2, and the label is read in the last one.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "3", "--autoplay"});
        const SimRun run = RunScript(dir, "[]", args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(FrameAt(run, 2)["labels"]["UI/GameScreen/LevelText"], c.shown);
    }
    std::filesystem::remove_all(dir);
}

TEST(Screens, ScriptsThatTapWhatIsNotThereOrTypeBadKeysAreRefusedClearly) {
    const auto dir = TempDir("screens-bad");
    // Each message is a fragment that must appear somewhere in the output. Those with a path such
    // as /0/name point at the field of the event in the script's array, and those with "frame 1:"
    // name the frame whose event failed. Option 99 needs a first event that opens the list, or the
    // closed-list message would come instead.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {R"([{"frame": 1, "type": "tap", "name": "RetryButton"}])",
         "frame 1: tap on \"RetryButton\": no widget of that name is shown"},
        {R"([{"frame": 1, "type": "tap", "name": "FlagDropdown", "option": 1}])", "its list is not open"},
        {R"([{"frame": 0, "type": "tap", "name": "FlagDropdown"}, {"frame": 1, "type": "tap", "name": "FlagDropdown", "option": 99}])",
         "not 99"},
        {R"([{"frame": 1, "type": "key", "name": "Space"}])",
         "/0/name: unknown key \"Space\" (known: Backspace, Return, Back)"},
        {R"([{"frame": 1, "type": "text"}])", "/0/text: a text event needs the text it types"},
        {R"([{"frame": 1, "type": "tap"}])", "/0/name: a tap needs the name of a widget"},
        {R"([{"frame": 1, "type": "tap", "name": "PlayButton", "option": -1}])", "/0/option: needs the index of an option"},
        // Calls go by the names the buttons use: a type no button has, or an operation its type lacks.
        {R"([{"frame": 1, "type": "call", "name": "Shop.BuyItem"}])",
         "/0/name: unknown operation \"Shop.BuyItem\" (known: "},
        {R"([{"frame": 1, "type": "call", "name": "UIManager.Spin"}])", "SpinWheel.Spin"},
        {R"([{"frame": 1, "type": "call", "name": "Popup.Open", "target": ""}])", "/0/target: needs the path of the object"},
        {R"([{"frame": 1, "type": "call", "name": "Popup.Open", "target": "UI/Popups/Nothing"}])",
         "frame 1: call \"Popup.Open\": no object at \"UI/Popups/Nothing\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // --no-start keeps the start screen up, where FlagDropdown can be tapped and RetryButton
        // is not shown. Three frames are enough to reach the events at frame 1.
        const SimRun run = RunScript(dir, c.script, {"--level", "1", "--no-start", "--frames", "3"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(Screens, TheBackKeyClosesTheTopPanelFirst) {
    const auto dir = TempDir("screens-back");
    // The start screen with its flag list open over the options screen: back closes the list,
    // then the options screen, then (nothing left) changes nothing; in the shop it goes back to play.
    const SimRun run = RunScript(dir, R"([
        {"frame": 1, "type": "tap", "name": "FlagDropdown"},
        {"frame": 2, "type": "call", "name": "OpenOptionsScreen"},
        {"frame": 3, "type": "key", "name": "Back"},
        {"frame": 5, "type": "key", "name": "Back"},
        {"frame": 7, "type": "key", "name": "Back"},
        {"frame": 9, "type": "call", "name": "OpenShopScene"},
        {"frame": 12, "type": "key", "name": "Back"}
    ])",
                                 {"--level", "1", "--no-start", "--frames", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto isShown = [&](long long frame, const char* screen) { return IsShown(FrameAt(run, frame), screen); };
    // Confirms that the list and the options screen are both open before the first Back; otherwise
    // the order of closing would prove nothing.
    EXPECT_TRUE(FrameAt(run, 2)["dropdown"]["isOpen"].get<bool>());
    EXPECT_TRUE(isShown(2, "optionsScreen"));
    EXPECT_FALSE(FrameAt(run, 4)["dropdown"]["isOpen"].get<bool>()) << "the list first";
    EXPECT_TRUE(isShown(4, "optionsScreen"));
    EXPECT_FALSE(isShown(6, "optionsScreen")) << "then the options screen";
    EXPECT_TRUE(isShown(6, "startScreen"));
    EXPECT_TRUE(isShown(8, "startScreen")) << "nothing to close: nothing changes";
    // Scene changes are read two frames after the event that asks for them: 9 is checked at 11,
    // and 12 at 14.
    EXPECT_EQ(FrameAt(run, 11)["scene"], "ShopScene");
    EXPECT_EQ(FrameAt(run, 14)["scene"], "MainLevel") << "back in the shop is its play button";
    std::filesystem::remove_all(dir);
}

TEST(Screens, AScriptCallsWhatTheWonScreensButtonsCallWithTheirTargets) {
    const auto dir = TempDir("screens-calls");
    // The wheel's button hides itself and opens the wheel's panel (two operations, the second
    // on a target); before the won screen is shown, the same call finds no button and does nothing.
    const SimRun run = RunScript(dir, R"([
        {"frame": 1, "type": "call", "name": "GiveRewardWithAd"},
        {"frame": 2, "type": "call", "name": "WonScreenTransition"},
        {"frame": 4, "type": "call", "name": "UIManager.GiveRewardWithAd"},
        {"frame": 6, "type": "call", "name": "Popup.Open", "target": "UI/Popups/WheelPanel"}
    ])",
                                 {"--level", "1", "--frames", "8"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    struct Row {
        long long frame;
        bool isWheelButtonShown;
        bool isWheelShown;
    };
    // Frame 3 still has the button, so the call at frame 1 did nothing. Frame 5 has lost it, but
    // the panel is not open yet. Frame 7 shows the panel after the call at frame 6.
    const Row rows[] = {{3, true, false}, {5, false, false}, {7, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        const json& wheel = FrameAt(run, row.frame)["wheel"];
        // Must hold before the lookups below, since subscripting a const null value with a key
        // throws.
        ASSERT_TRUE(wheel.is_object()) << "the won screen is shown";
        EXPECT_EQ(wheel["wheelBtn"].get<bool>(), row.isWheelButtonShown);
        EXPECT_EQ(wheel["isShown"].get<bool>(), row.isWheelShown);
    }
    std::filesystem::remove_all(dir);
}

TEST(Screens, ASafeAreaInsetMovesTheScreensClearOfTheNotchAndBadInsetsAreRefused) {
    const auto dir = TempDir("screens-safe-area");
    // The play button's centre on a full 1080x1920 screen; a 600-pixel notch shrinks and lowers
    // the whole layout, so the same point misses it.
    const std::string press = R"([
      {"frame": 2, "type": "press", "x": 540, "y": 630},
      {"frame": 3, "type": "release", "x": 540, "y": 630}
    ])";
    // Insets are left, top, right, bottom. The last row takes 40 from both sides, so the middle
    // stays at (40 + 1040) / 2 = 540 and the press still hits the button.
    const struct {
        std::vector<std::string> inset;
        bool isStarted;
    } cases[] = {{{}, true}, {{"--safe-area", "0,600,0,0"}, false}, {{"--safe-area", "40,0,40,0"}, true}};
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--level", "1", "--no-start", "--frames", "5"};
        arguments.insert(arguments.end(), c.inset.begin(), c.inset.end());
        const SimRun run = RunScript(dir, press, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(FrameAt(run, 4)["game"]["isGameStarted"].get<bool>(), c.isStarted) << ::testing::PrintToString(c.inset);
    }
    // In turn: too few numbers, a negative one, sides that add up to 1200 on a screen 1080 wide,
    // letters, and a list with a trailing comma whose top and bottom add up to 2000 on a height of
    // 1920.
    for (const char* bad : {"1,2,3", "0,-1,0,0", "600,0,600,0", "a,b,c,d", "0,1000,0,1000,"}) {
        const SimRun run = RunTosstide({"sim", "--frames", "1", "--safe-area", bad});
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.output;
        EXPECT_NE(run.output.find("option '--safe-area' needs LEFT,TOP,RIGHT,BOTTOM"), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(Screens, ThePreviewLevelsThrowIsTheSameForTheSameShareOfTheScreenOnEveryScreen) {
    // The game hears the pointer in reference pixels (the screen scaled to 1920 high): the same
    // drag across a small window and a big screen throws the same ball.
    const auto dir = TempDir("screens-throw");
    const struct {
        const char* screen;
        float scale;
    } screens[] = {{"1080x1920", 1.0f}, {"540x960", 0.5f}, {"720x1280", 2.0f / 3.0f}};
    std::vector<json> velocities;
    for (const auto& c : screens) {
        // Turns a reference coordinate into a pixel of the screen under test: 540 becomes 270 at
        // scale 0.5 and 360 at 2/3. to_string keeps six decimals, so fractional pixels survive
        // into the script.
        const auto at = [&](float v) { return std::to_string(v * c.scale); };
        const std::string script = R"([{"frame": 20, "type": "press", "x": )" + at(540) + R"(, "y": )" + at(500) +
                                   R"(}, {"frame": 24, "type": "move", "x": )" + at(541) + R"(, "y": )" + at(530) +
                                   R"(}, {"frame": 28, "type": "release", "x": )" + at(542) + R"(, "y": )" + at(558) + "}]";
        // Level and seed are the same in each pass, so the screen size and the drag scaled to it
        // are all that differ.
        const SimRun run = RunScript(dir, script, {"--level", "4", "--seed", "2", "--frames", "34", "--screen", c.screen});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Four frames after the release at frame 28 and before the run ends at 34; reading the
        // same frame in each pass keeps the velocities comparable.
        const json& balls = FrameAt(run, 32)["balls"];
        const auto thrown =
            std::find_if(balls.begin(), balls.end(), [](const json& ball) { return ball["isThrown"].get<bool>(); });
        ASSERT_NE(thrown, balls.end()) << c.screen << ": the drag threw a ball";
        // Stores a copy, because the run it comes from ends with this pass of the loop.
        velocities.push_back((*thrown)["velocity"]);
    }
    // Entry 0 is the full-size screen and serves as the reference. The small tolerance leaves room
    // for the rounding of scaled coordinates.
    for (std::size_t i = 1; i < velocities.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(velocities[i][axis].get<double>(), velocities[0][axis].get<double>(), 1e-3)
                << screens[i].screen << " axis " << axis;
        }
    }
    // Three balls at rest would agree perfectly, so the reference throw must also have real speed
    // along axis 2.
    EXPECT_GT(std::abs(velocities[0][2].get<double>()), 0.1) << "the ball flies";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tt::test
