// The game window: the executable's --screenshot of real levels checked with pixel probes
// where the camera sees the level's things, and real SDL mouse and finger events through
// SDL's queue into the screens' buttons, the text field and a throw, with pause.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "SimRunner.h"
#include "app/play/PlayLoop.h"
#include "app/session/GameSession.h"
#include "game/audio/AudioManager.h"
#include "game/levels/GameManager.h"
#include "game/levels/PlayerParent.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/ui/UiInput.h"
#include "platform/core/Animator.h"
#include "platform/render/PngReader.h"
#include "platform/render/SceneView.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/RenderTestWindow.h"

namespace tt::test {
namespace {

// The game time one frame advances in the in-process tests, so their frame counts read as times:
// 60 frames are one second and 125 are a little over two.
constexpr float frameTime = 1.0f / 60.0f;

// With `isNoStart` set, the session waits on its start screen until the play button is pressed.
// Tests that compare against a race already under way set it back to false before they make their
// session.
SessionConfig LevelConfig(int level) {
    SessionConfig config;
    config.level = level;
    config.isNoStart = true;
    config.screenWidth = frameWidth;
    config.screenHeight = frameHeight;
    config.contentDir = TT_CONTENT_DIR;
    return config;
}

// The scene must hold a player. The check is an EXPECT because GoogleTest's ASSERT macros return
// without a value and so cannot stand in a function that returns a reference.
PlayerController& Player(GameSession& session) {
    PlayerController* player = session.GetEngine().ActiveScene()->FindObjectOfType<PlayerController>();
    EXPECT_NE(player, nullptr);
    return *player;
}

/// Pixel of a world point in the 540 x 960 picture, kept inside it.
void Probe(const RenderCamera& camera, Vec3 world, int& x, int& y) {
    // The projection may fall outside the picture, and a pixel must be read at a real position:
    // column 545 becomes 539 and row -4 becomes 0. A thing out of view therefore yields an edge
    // pixel, which the colour checks then judge.
    ProjectToPixel(camera, world, x, y);
    x = std::clamp(x, 0, frameWidth - 1);
    y = std::clamp(y, 0, frameHeight - 1);
}

// `isSky` is what the level's camera must report, and it also chooses how the pixel near the top
// of the picture is judged: as blue sky, or as the gradient blended over the clear colour.
struct ScreenshotCase {
    const char* what;
    int level;
    bool isSky;
};

class PlayScreenshotTest : public ::testing::TestWithParam<ScreenshotCase> {};

// The level is played twice, by the executable for the picture and by a session in this process
// for the positions of its things. The probes only land where they should while both runs use the
// same level, frame count and picture size, so a change to one side has to be made to the other.
TEST_P(PlayScreenshotTest, ShowsTheBackgroundTheBoxesTheCharacterAndTheBall) {
    const ScreenshotCase& c = GetParam();
    // SDL reads this variable when its video starts, so it has to be in the environment before the
    // executable is run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir(std::string("shot") + std::to_string(c.level));
    const auto shot = dir / "shot.png";
    constexpr int frames = 30;
    // Play started at once (an empty script), so the view shows under the game overlay only.
    WriteFile(dir / "none.json", "[]");
    const SimRun run = RunTosstide({"play", "--screenshot", shot.string(), "--frames", std::to_string(frames), "--level",
                                    std::to_string(c.level), "--script", (dir / "none.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.string(), image, &error)) << error;
    ASSERT_EQ(image.width, frameWidth);
    ASSERT_EQ(image.height, frameHeight);

    // The same run in this process says where things are and what the camera shows.
    SessionConfig config = LevelConfig(c.level);
    // The executable's run has play started at once by its script, so this session must not wait
    // on the start screen either, or its character and ball could stand elsewhere than in the
    // picture.
    config.isNoStart = false;
    GameSession session(config);
    for (int i = 0; i < frames; ++i) {
        session.Step();
    }
    Scene& scene = *session.GetEngine().ActiveScene();
    RenderFrame frame;
    SceneViewOptions options;
    // The cast makes this a float division, 540 / 960 = 0.5625; between two integers it would be
    // 0.
    options.aspect = static_cast<float>(frameWidth) / frameHeight;
    BuildSceneFrame(scene, options, frame);
    const Camera* camera = scene.FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->isSkyClear, c.isSky);

    // Not blank: many colours.
    std::set<int> colours;
    // Every seventh pixel both ways is about 10,700 samples, enough to judge the picture without
    // reading all of it.
    for (int y = 0; y < image.height; y += 7) {
        for (int x = 0; x < image.width; x += 7) {
            const Rgb p = PixelAt(image, x, y);
            // Each channel drops to 32 steps and the three are packed into one number, so that
            // slight shading does not count as a new colour. The pixel (255, 128, 8) becomes 31,
            // 16 and 1, packed as 31744 + 512 + 1 = 32257.
            colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
        }
    }
    EXPECT_GT(colours.size(), 30u);

    // Above everything: a blue sky that is not the palette colour, or, on a plain level, the
    // background gradient's opaque first colour over the palette colour.
    const Rgb top = PixelAt(image, frameWidth / 2, 8);
    const Rgb background = ToRgb(camera->backgroundColor);
    if (c.isSky) {
        EXPECT_FALSE(IsNear(top, background, 10)) << top;
        EXPECT_GT(top.b, top.r + 60) << top;
        EXPECT_TRUE(frame.background.IsEmpty());
    } else {
        ASSERT_FALSE(frame.background.IsEmpty());
        const ColorRgba first = frame.background.Evaluate(8.0f / frameHeight);
        // The gradient is laid over the clear colour by its own alpha: a red of 0.25 at alpha 0.5
        // over 0.45 gives 0.125 + 0.225 = 0.35. Leaving the clear colour out would expect a darker
        // pixel wherever the gradient is not fully opaque.
        const Rgb over = ToRgb({first.r * first.a + camera->backgroundColor.r * (1 - first.a),
                                first.g * first.a + camera->backgroundColor.g * (1 - first.a),
                                first.b * first.a + camera->backgroundColor.b * (1 - first.a), 1});
        EXPECT_TRUE(IsNear(top, over, 3)) << top << " vs " << over;
        EXPECT_FALSE(IsNear(top, background, 10)) << top << " is the bare clear colour";
    }

    // The first box: its back wall shows brown through the open front, beside its number.
    SceneObject* wall = scene.FindObject("Box0") != nullptr ? scene.FindObject("Box0")->FindChild("BackWall") : nullptr;
    // Null here means that either the box or its back wall is missing; the lookups after this rely
    // on both being there.
    ASSERT_NE(wall, nullptr);
    int x = 0, y = 0;
    Probe(frame.camera, wall->Position() + Vec3{0.7f, 0.3f, 0.0f}, x, y);
    const Rgb box = PixelAt(image, x, y);
    // The order of the channels is checked rather than an exact colour, since light changes the
    // brightness of the wall. (150, 100, 60) passes with a gap of 90 between red and blue; a grey
    // of (120, 120, 120) fails.
    EXPECT_TRUE(box.r > box.g && box.g > box.b && box.r - box.b > 40) << "box at " << x << "," << y << ": " << box;
    // Its number, a light badge painted on that wall (beside the digit's stroke).
    const SceneObject* number = scene.FindObject("Box0")->FindChild("Number");
    ASSERT_NE(number, nullptr);
    Probe(frame.camera, number->Position() + Vec3{-0.25f, 0.0f, 0.0f}, x, y);
    const Rgb badge = PixelAt(image, x, y);
    // Measured against the wall pixel just read, not a fixed value: blue is the wall's weakest
    // channel, so a light badge stands out most there.
    EXPECT_GT(badge.b, box.b + 60) << "number at " << x << "," << y << ": " << badge;

    // The character's body, in its own blue.
    PlayerController& player = Player(session);
    const SceneObject* body = player.Object().FindChild("Body");
    ASSERT_NE(body, nullptr);
    Probe(frame.camera, body->Position(), x, y);
    const Rgb character = PixelAt(image, x, y);
    // The authored colour only goes into the failure message. The drawn one is lit, so the check
    // asks just that blue leads red by more than 60.
    const Rgb bodyColour = ToRgb(body->GetComponent<MeshRenderer>()->color);
    EXPECT_GT(character.b, character.r + 60)
        << "character at " << x << "," << y << ": " << character << ", authored " << bodyColour;

    // The first ball, white on its stand.
    const Rigidbody* ball = player.currentBall.Get();
    ASSERT_NE(ball, nullptr);
    Probe(frame.camera, ball->Object().Position(), x, y);
    const Rgb white = PixelAt(image, x, y);
    EXPECT_TRUE(white.r > 170 && white.g > 170 && white.b > 170) << "ball at " << x << "," << y << ": " << white;
    // An ASSERT that fails returns before this line and leaves the folder with its picture on disk
    // for a look.
    std::filesystem::remove_all(dir);
}

// The name generator uses the level alone, giving Level1, Level4 and Level3. GoogleTest needs
// these names to be unique within the suite, so a second case on the same level would need more in
// its name; the temporary folder is named by the level too.
INSTANTIATE_TEST_SUITE_P(Levels, PlayScreenshotTest,
                         ::testing::Values(ScreenshotCase{"plain, first palette colour", 1, false},
                                           ScreenshotCase{"plain, second palette colour", 4, false},
                                           ScreenshotCase{"preview level under the sky", 3, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(PlayScreensTest, TheScreensAreDrawnOverTheViewInPortraitAndLandscape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir("shot-screens");
    struct Case {
        int width;
        int height;
    };
    // Both sizes write to the same `start.png`, so the width check below also shows that the
    // second run replaced the first picture.
    for (const Case c : {Case{frameWidth, frameHeight}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto shot = dir / "start.png";
        const SimRun run = RunTosstide({"play", "--screenshot", shot.string(), "--frames", "3", "--level", "1", "--size",
                                        std::to_string(c.width) + "x" + std::to_string(c.height)});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(ReadPng(shot.string(), image, &error)) << error;
        ASSERT_EQ(image.width, c.width);

        // The session gets the same size as the picture, because the widget positions asked of it
        // depend on the screen they are laid out for.
        SessionConfig config = LevelConfig(1);
        config.screenWidth = c.width;
        config.screenHeight = c.height;
        GameSession session(config);
        session.Step();
        const auto play = UiInput::FindWidgetCentre(*session.GetEngine().ActiveScene(), session.Screen(), "PlayButton");
        ASSERT_TRUE(play);
        // The button's own green, a little off its label's centre; the picture's rows run from the top.
        const Rgb button =
            PixelAt(image, static_cast<int>(play->x) - c.height / 8, c.height - 1 - static_cast<int>(play->y));
        EXPECT_TRUE(IsNear(button, Rgb{69, 199, 97}, 12)) << button;
        const auto shop = UiInput::FindWidgetCentre(*session.GetEngine().ActiveScene(), session.Screen(), "ShopButton");
        ASSERT_TRUE(shop);
        EXPECT_LT(shop->x, static_cast<float>(c.width)) << "inside the picture";
        if (c.width > c.height) {
            // In the 1280-wide picture the shop button's centre must lie beyond column 1024, which
            // it would miss if the canvas kept a portrait width in the middle of the screen.
            EXPECT_GT(shop->x, c.width * 0.8f) << "a landscape canvas spans the screen: the shop keeps to its corner";
        }
    }
    std::filesystem::remove_all(dir);
}

// Emoji in a nickname are colour pictures in the field on the start screen and in the label over
// the character in the race: the same runs with a plain name differ there by coloured pixels.
TEST(PlayScreensTest, AnEmojiNicknameDrawsInColourInTheFieldAndOverTheCharacter) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir("shot-emoji");
    WriteFile(dir / "none.json", "[]");
    constexpr int raceFrames = 60;
    // The nickname travels through the store file: a one-frame `sim` run writes it, then `play`
    // opens the same store and takes the picture. The checks inside are EXPECTs because the lambda
    // returns an image.
    const auto shoot = [&](const std::string& nickname, bool isRace) {
        const auto store = dir / "store.db";
        // Each picture starts from a new store, so nothing saved by the picture before it, such as
        // its nickname, can make the two differ in more than the name.
        std::filesystem::remove(store);
        const SimRun stored =
            RunTosstide({"sim", "--store", store.string(), "--frames", "1", "--set", "Nickname=" + nickname});
        EXPECT_EQ(stored.exitCode, 0) << stored.output;
        const auto shot = dir / "shot.png";
        std::vector<std::string> args{"play",
                                      "--store",
                                      store.string(),
                                      "--screenshot",
                                      shot.string(),
                                      "--level",
                                      "1",
                                      "--frames",
                                      isRace ? std::to_string(raceFrames) : "3"};
        // The empty script is what starts the race; without it the run stays on the start screen,
        // which is the picture wanted for the nickname field.
        if (isRace) {
            args.insert(args.end(), {"--script", (dir / "none.json").string()});
        }
        const SimRun run = RunTosstide(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        RgbaImage image;
        std::string error;
        EXPECT_TRUE(ReadPng(shot.string(), image, &error)) << error;
        return image;
    };
    // Pixels around (x, y) (rows from the top) that are far from grey in `emoji` and differ from `plain`.
    const auto colouredChanges = [](const RgbaImage& emoji, const RgbaImage& plain, int x, int y, int halfWidth,
                                    int halfHeight) {
        int count = 0;
        for (int py = std::max(0, y - halfHeight); py < std::min(emoji.height, y + halfHeight); ++py) {
            for (int px = std::max(0, x - halfWidth); px < std::min(emoji.width, x + halfWidth); ++px) {
                const Rgb e = PixelAt(emoji, px, py);
                const Rgb p = PixelAt(plain, px, py);
                // The spread between the strongest and weakest channel is 0 for any grey, white or
                // black, and 215 for a yellow such as (255, 200, 40), so plain text and its soft
                // edges stay under the limit of 90.
                const int saturation = std::max({e.r, e.g, e.b}) - std::min({e.r, e.g, e.b});
                // Both conditions are needed. Coloured scenery behind the text is the same in both
                // pictures and drops out by the comparison; grey letters that differ between the
                // pictures drop out by the spread.
                count += saturation > 90 && !IsNear(e, p, 40) ? 1 : 0;
            }
        }
        return count;
    };
    // One emoji made of a single code point and one flag made of two regional indicator letters,
    // which have to be drawn as one picture. The plain name used for comparison is the same two
    // leading letters.
    const std::string emoji = "Zo\U0001F600\U0001F1EB\U0001F1F7";

    // Where the field and the player's label are drawn.
    SessionConfig config = LevelConfig(1);
    GameSession start(config);
    start.Step();
    const auto field = UiInput::FindWidgetCentre(*start.GetEngine().ActiveScene(), start.Screen(), "NicknameField");
    ASSERT_TRUE(field);
    config.isNoStart = false;
    // A second session, started at once and stepped as many frames as the race picture, because
    // the label moves with the character and has to be looked up at the moment the picture shows.
    GameSession race(config);
    for (int i = 0; i < raceFrames; ++i) {
        race.Step();
    }
    RenderFrame frame;
    SceneViewOptions options;
    options.aspect = static_cast<float>(frameWidth) / frameHeight;
    BuildSceneFrame(*race.GetEngine().ActiveScene(), options, frame);
    int labelX = 0, labelY = 0;
    ProjectToPixel(frame.camera, Player(race).Object().FindChild("NickCanvas")->Position(), labelX, labelY);

    // The field's centre counts from the bottom and is turned over here, while the label's pixel
    // comes from the projection and already counts from the top. The area searched is 360 by 60
    // pixels around the field and 270 by 80 around the label.
    const int fieldCount = colouredChanges(shoot(emoji, false), shoot("Zo", false), static_cast<int>(field->x),
                                           frameHeight - 1 - static_cast<int>(field->y), frameWidth / 3, 30);
    EXPECT_GT(fieldCount, 300) << "the emoji in the nickname field";
    const int labelCount = colouredChanges(shoot(emoji, true), shoot("Zo", true), labelX, labelY, frameWidth / 4, 40);
    EXPECT_GT(labelCount, 150) << "the emoji in the label over the character at " << labelX << ", " << labelY;
    std::filesystem::remove_all(dir);
}

TEST(PlayScreensTest, TheShopButtonWithoutAShopSceneSaysSoInOneLineAndThePlayGoesOn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir("shot-shop");
    // The test works on its own copy, since it deletes a scene and the real content folder is
    // shared with the other tests.
    std::filesystem::copy(TT_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir / "content" / "scenes" / "ShopScene.json");
    // The tap comes at frame 2 of 5, which leaves frames after it in which the run has to carry
    // on.
    WriteFile(dir / "shop.json", R"([{"frame": 2, "type": "tap", "name": "ShopButton"}])");
    // A script by itself starts play at once, so `--no-start` keeps the start screen up, where the
    // shop button is. The exit code 0 expected below shows that the absent scene is reported
    // without ending the run as a failure.
    const SimRun run =
        RunTosstide({"play", "--screenshot", (dir / "shot.png").string(), "--frames", "5", "--level", "1", "--no-start",
                     "--script", (dir / "shop.json").string(), "--content", (dir / "content").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tosstide play: the shop is not open yet: there is no scene \"ShopScene\""), std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}

// play reads its content while the window opens; a fault in a level not played still stops
// the start with the file and the place, as sim's start does.
TEST(PlayModeTest, AFaultInALevelNotPlayedStopsTheStartNamingTheFileAndPlace) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto dir = TempDir("play-content-fault");
    std::filesystem::copy(TT_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
    const auto level = dir / "content" / "levels" / "07.json";
    Json broken = Json::parse(std::ifstream(level));
    // Only one value is changed and the file is written back as well-formed JSON, so the fault is
    // found when the level's fields are read, not when the text is parsed. That is why the message
    // can name the place as `/components/0/levelType`.
    broken["components"][0]["levelType"] = 7;
    WriteFile(level, broken.dump());
    const SimRun run = RunTosstide({"play", "--screenshot", (dir / "shot.png").string(), "--frames", "2", "--level", "1",
                                    "--content", (dir / "content").string()});
    // Exit code 1 stands for a start that failed on its content or display; options that are
    // refused give 2, as the next test checks.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tosstide play: content/levels/07.json: /components/0/levelType: "), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    std::filesystem::remove_all(dir);
}

TEST(PlayModeTest, NoDisplayIsOneLineThatSaysWhatToRunAndBadOptionsAreRefused) {
    const char* saved = std::getenv("DISPLAY");
    // The value is copied because the pointer from `getenv` may stop being valid once the
    // environment is changed below.
    const std::string display = saved != nullptr ? saved : "";
    // Earlier tests in this process set the offscreen driver, and with it the run would find a
    // display after all.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const SimRun run = RunTosstide({"play", "--frames", "2"});
    // Put back straight after the run and before any check, so that a failing check cannot leave
    // later tests without it.
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::size_t ours = 0;
    // Counts how often the program's prefix appears, searching on from one past each hit, so that
    // a second message of its own would show even if it stood on the same line.
    for (std::size_t at = run.output.find("tosstide play:"); at != std::string::npos;
         at = run.output.find("tosstide play:", at + 1)) {
        ++ours;
    }
    EXPECT_EQ(ours, 1u) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("tosstide sim"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << run.output;

    // With the offscreen driver back there is a display to open, so an exit code of 2 below can
    // only come from the options themselves.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::vector<std::vector<std::string>> refused = {
        {"play", "--size", "540"},
        {"play", "--size", "10x10"},
        {"play", "--screenshot", "x.png"},
        {"play", "--frames", "0"},
        {"play", "--dt", "0.02"},
        {"play", "--no-start"},
        {"play", "--look", "pretty"},
        // Pictures that must come out the same every run keep one look.
        {"play", "--screenshot", "x.png", "--frames", "2", "--look", "auto"},
        {"play", "--frames", "2", "--look", "auto"},
    };
    for (const auto& arguments : refused) {
        const SimRun bad = RunTosstide(arguments);
        EXPECT_EQ(bad.exitCode, 2) << arguments[1] << ": " << bad.output;
    }
}

/// One offscreen window for the in-process tests, never closed (see RenderTestWindow.h).
Window& PlayWindow() {
    // Made on the first call and then shared by every loop in these tests. `release` gives up the
    // ownership, so no destructor closes the window when the process ends.
    static Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.isVsync = false;
        std::string error;
        std::unique_ptr<Window> made = Window::Create(options, &error);
        EXPECT_NE(made, nullptr) << error;
        return made.release();
    }();
    return *window;
}

// Slow frames step an interactive window's look down, drawn on as it goes; a run whose look
// is fixed (a screenshot's, a script's) keeps the full look however slow its frames come.
TEST(PlayLookTest, SlowFramesStepTheLookDownOnlyWhereItMayChange) {
    for (const LookChoice choice : {LookChoice::Auto, LookChoice::Full}) {
        PlayConfig config;
        config.session = LevelConfig(1);
        config.look = choice;
        PlayLoop loop(config, PlayWindow());
        // `at` is a made-up clock: each frame is reported as presented 1/30 s after the one
        // before, so the loop sees a slow machine while the test itself runs as fast as it can.
        // The game still advances by its usual 1/60 s.
        double at = 0.0;
        for (int i = 0; i < 240; ++i) {  // eight seconds at 30 frames a second: two steps down
            ASSERT_TRUE(loop.HandleEvents());
            loop.Advance(frameTime);
            loop.Draw();
            at += 1.0 / 30.0;
            loop.FramePresented(at);
        }
        EXPECT_EQ(loop.Look(), choice == LookChoice::Auto ? LookLevel::BlobShadows : LookLevel::Full);
        // Reading the pixels back shows that the loop still draws at the window's full size after
        // its look has changed.
        EXPECT_EQ(loop.ReadPixels().width, PlayWindow().DrawableSize().width);
    }
}

// Drives a `PlayLoop` through SDL's own event queue. The helpers push events stamped with the
// shared window's id, and nothing happens until `Frames` lets the loop take them and advance.
// State is then read from the live scene, so a check placed before `Frames` sees the game as it
// was before the input.
class PlayInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayConfig config;
        config.session = LevelConfig(1);
        loop = std::make_unique<PlayLoop>(config, PlayWindow());
        windowId = PlayWindow().Id();
        Frames(3);
    }

    // Events are handled before the game advances, so whatever was pushed beforehand takes effect
    // within the first of these frames. Nothing is drawn; tests that need a picture or labels call
    // `Draw` themselves.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(loop->HandleEvents());
            loop->Advance(frameTime);
        }
    }

    // `SDL_PushEvent` copies the event into the queue, so the local one may go out of scope. It
    // returns 1 when the event was added, 0 when a filter dropped it and a negative number on an
    // error.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Motion and button events use different members of SDL's event union, hence the two branches.
    // `which` names the mouse; passing `SDL_TOUCH_MOUSEID` makes the event look like one that SDL
    // derives from a touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = windowId;
            event.motion.which = which;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.type = type;
            event.button.windowID = windowId;
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        Push(event);
    }

    // SDL gives finger positions as shares of the window from its top-left corner, 0 to 1, not as
    // pixels: (0.5, 0.7) is halfway across and 70% of the way down.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = windowId;
        Push(event);
    }

    // Only the press is sent, with no release after it. The zeroed event has `repeat` at 0, which
    // makes it a fresh press and not one of a held key.
    void Key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = windowId;
        event.key.keysym.sym = code;
        Push(event);
    }

    void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = what;
        Push(event);
    }

    void Text(const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = windowId;
        // SDL's text event holds a small fixed array; `snprintf` cuts longer text to fit and ends
        // it with a zero byte.
        std::snprintf(event.text.text, sizeof event.text.text, "%s", typed);
        Push(event);
    }

    /// Where the shown widget named `name` is, in screen pixels from the bottom-left.
    Vec2 WidgetCentre(const char* name) {
        const auto centre =
            UiInput::FindWidgetCentre(*loop->Session().GetEngine().ActiveScene(), loop->Session().Screen(), name);
        EXPECT_TRUE(centre) << name << " is not shown";
        // A widget that is not shown is recorded as a failure and the corner (0, 0) is returned,
        // so the test runs on from there and its later checks may fail as a result.
        return centre.value_or(Vec2{});
    }
    /// A mouse click at a screen point (window coordinates run from the top), then two frames.
    void ClickAt(Vec2 at) {
        // Turns a point counted from the bottom into window coordinates: y = 260 becomes 960 - 260
        // = 700. The press and the release go into separate frames, so the interface sees the
        // button held for a frame.
        const int x = static_cast<int>(at.x);
        const int y = frameHeight - static_cast<int>(at.y);
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        Frames(1);
    }
    void ClickWidget(const char* name) { ClickAt(WidgetCentre(name)); }
    /// A finger's tap on the widget, then two frames.
    void TouchWidget(const char* name) {
        // Pixels from the bottom become shares from the top: (270, 240) in the 540 x 960 window
        // turns into (0.5, 0.75).
        const Vec2 at = WidgetCentre(name);
        const float x = at.x / static_cast<float>(frameWidth);
        const float y = 1.0f - at.y / static_cast<float>(frameHeight);
        Finger(SDL_FINGERDOWN, 3, x, y);
        Frames(1);
        Finger(SDL_FINGERUP, 3, x, y);
        Frames(1);
    }
    /// Whether an object of this name is shown.
    bool Shown(const char* name) {
        // Finding the object is not enough, since a hidden screen can still be in the scene; it
        // counts as shown only if it and its parents are active.
        const SceneObject* object = loop->Session().GetEngine().ActiveScene()->FindObject(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    // The player, the manager and the time are looked up in the active scene at each call.
    // Retrying a level or going on to the next loads the scene afresh, and a reference kept from
    // before would point into the old one.
    PlayerController& Player() { return tt::test::Player(loop->Session()); }
    GameManager& Manager() { return *loop->Session().GetEngine().ActiveScene()->FindObjectOfType<GameManager>(); }
    double Time() { return loop->Session().GetEngine().ActiveScene()->Time(); }

    /// The ball a drag of (dx, dy) pointer pixels (y up) sends off: the plain levels' rule,
    /// direction (dx, 2.85 dy, dy) at throwForce x fixed step / mass.
    void ExpectThrownBy(const Rigidbody& ball, float dx, float dy) {
        // For the mouse drag of (10, 200) the direction is (10, 570, 200), about 604 long, so at
        // speed 10 the ball leaves at roughly (0.17, 9.43, 3.31). A longer drag the same way gives
        // the same throw, as only the direction counts here.
        const Vec3 direction = Vec3{dx, 2.85f * dy, dy}.Normalized();
        const float speed = Player().throwForce * loop->Session().GetEngine().ActiveScene()->FixedStep() / ball.Mass();
        // Fixes the speed the level's values should give. If the throw force, the step or the
        // ball's mass changes in the content, the test stops here and not at a puzzling velocity.
        ASSERT_NEAR(speed, 10.0f, 1e-3f);
        const Vec3 v = ball.Velocity();
        EXPECT_NEAR(v.x, direction.x * speed, 0.05f) << v;
        EXPECT_NEAR(v.z, direction.z * speed, 0.05f) << v;
        EXPECT_NEAR(v.y, direction.y * speed, 0.5f) << v;  // gravity has had a step or two
    }

    std::unique_ptr<PlayLoop> loop;
    Uint32 windowId = 0;
};

TEST_F(PlayInputTest, ThePlayButtonStartsPlayThenMouseAndFingerDragsThrowWithTheDragsForce) {
    ASSERT_FALSE(Manager().isGameStarted);
    // Press and release are both queued before the next frame, so the loop gets a whole tap at
    // once, at a point where no button is.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
    Mouse(SDL_MOUSEBUTTONUP, 270, 700);
    Frames(2);
    EXPECT_FALSE(Manager().isGameStarted) << "a tap beside the buttons starts nothing";
    ClickWidget("PlayButton");
    EXPECT_TRUE(Manager().isGameStarted);
    // The tap that started play is not a throw.
    EXPECT_FALSE(Player().isNewBallReady);
    EXPECT_FALSE(Player().animator->GetBool("isThrown"));
    ASSERT_NE(Player().currentBall.Get(), nullptr);
    EXPECT_LT(Player().currentBall->Velocity().Magnitude(), 1e-3f);
    Frames(5);

    // Mouse: press, drag up and a little right, release (window points, y down).
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
    Frames(1);
    EXPECT_TRUE(Player().isNewBallReady);
    EXPECT_TRUE(Player().animator->GetBool("isReady"));
    Mouse(SDL_MOUSEMOTION, 275, 600);
    Frames(1);
    Mouse(SDL_MOUSEMOTION, 280, 500);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, 280, 500);
    Frames(2);
    const Rigidbody* mouseBall = Player().currentBall.Get();
    ASSERT_NE(mouseBall, nullptr);
    // The drag went from y = 700 up to 500 in window points, which count downwards, so it is +200
    // in the rule's upward direction, with 280 - 270 = 10 to the right.
    ExpectThrownBy(*mouseBall, 10.0f, 200.0f);

    // The next ball comes a second later.
    Frames(70);
    // 70 frames are about 1.17 s, past the second the new ball takes. Checking that it is another
    // ball keeps the finger's throw from being judged on the mouse's.
    const Rigidbody* next = Player().currentBall.Get();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, mouseBall);

    // Fingers: the first one down throws; a second finger and the mouse events SDL makes up
    // from touches are ignored.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.7f);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.2f, 0.2f);
    Frames(1);
    Finger(SDL_FINGERMOTION, 7, 0.51f, 0.55f);
    Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    Mouse(SDL_MOUSEMOTION, 500, 900, SDL_TOUCH_MOUSEID);
    Frames(1);
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERUP, 7, 0.52f, 0.45f);
    Mouse(SDL_MOUSEBUTTONUP, 500, 900, SDL_TOUCH_MOUSEID);
    Frames(2);
    ASSERT_EQ(Player().currentBall.Get(), next);
    // From (0.5, 0.7) to (0.52, 0.45) is a drag of 0.02 by 0.25 of the window. Over 539 and 959
    // pixel steps that makes about 10.8 to the right and 239.8 up.
    ExpectThrownBy(*next, 0.02f * (frameWidth - 1), 0.25f * (frameHeight - 1));
}

TEST_F(PlayInputTest, ATapOnTheOptionsButtonDuringPlayOpensTheOptionsAndThrowsNoBall) {
    TouchWidget("PlayButton");
    ASSERT_TRUE(Manager().isGameStarted);
    Frames(5);
    const Rigidbody* ball = Player().currentBall.Get();
    ASSERT_NE(ball, nullptr);
    // Each pass closes the options again, so the finger's pass starts from the same state as the
    // mouse's, with the same ball still waiting.
    for (const bool isFinger : {false, true}) {
        SCOPED_TRACE(isFinger ? "finger" : "mouse");
        isFinger ? TouchWidget("OptionsButton") : ClickWidget("OptionsButton");
        EXPECT_TRUE(Shown("OptionsScreen"));
        EXPECT_FALSE(Player().isNewBallReady) << "the press was the button's";
        EXPECT_FALSE(Player().animator->GetBool("isThrown"));
        EXPECT_LT(ball->Velocity().Magnitude(), 1e-3f);
        // A press on the options panel is the interface's too; its close button puts it away.
        Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
        Frames(1);
        EXPECT_FALSE(Player().isNewBallReady);
        Mouse(SDL_MOUSEBUTTONUP, 270, 380);
        Frames(1);
        isFinger ? TouchWidget("CloseButton") : ClickWidget("CloseButton");
        EXPECT_FALSE(Shown("OptionsScreen"));
        EXPECT_EQ(Player().currentBall.Get(), ball) << "no ball went";
    }
}

TEST_F(PlayInputTest, AfterALostRaceTheFailScreensRetryButtonPlaysTheLevelAgain) {
    TouchWidget("PlayButton");
    ASSERT_TRUE(Manager().isGameStarted);
    // Nobody throws for the player: an opponent wins.
    for (int i = 0; i < 6000 && !Manager().isGameFinished; ++i) {
        Frames(1);
    }
    // The loop above gives up after 6000 frames, 100 seconds of game time, so a race that never
    // ends fails here instead of hanging the test.
    ASSERT_TRUE(Manager().isPlayerFailed);
    const double endTime = Time();
    EXPECT_FALSE(Shown("GameScreen")) << "the overlay goes at once";

    // 110 frames are about 1.83 s and the 20 more make 2.17 s, one check on either side of the
    // two-second delay.
    Frames(110);
    EXPECT_FALSE(Shown("FailScreen")) << "not before 2 s";
    Frames(20);
    ASSERT_TRUE(Shown("FailScreen"));
    EXPECT_GT(Time(), endTime);
    TouchWidget("RetryButton");
    // The scene's clock starts again when it is loaded. The tap takes two frames, about 0.03 s, so
    // a time under 0.1 can only be that of a new scene.
    EXPECT_LT(Time(), 0.1) << "the play scene was loaded afresh";
    EXPECT_EQ(loop->Session().GetEngine().Store().GetInt("LevelCount"), 1) << "the same level again";
    EXPECT_FALSE(Manager().isGameStarted) << "the new try waits for its own play button";
    ClickWidget("PlayButton");
    EXPECT_TRUE(Manager().isGameStarted);
}

TEST_F(PlayInputTest, AWonRaceGoesThroughTheRankingAndTheWonScreenToTheNextLevel) {
    PlayConfig config;
    config.session = LevelConfig(1);
    config.session.isAutoplay = true;
    config.session.isSolo = true;
    // The old loop is destroyed before its successor is made. Assigning alone would build the new
    // one first, and for a while two loops would share the one window and event queue.
    loop.reset();
    loop = std::make_unique<PlayLoop>(config, PlayWindow());
    Frames(3);
    ClickWidget("PlayButton");
    for (int i = 0; i < 6000 && !Manager().isGameFinished; ++i) {
        Frames(1);
    }
    ASSERT_TRUE(Manager().isPlayerWon);
    // 125 frames are about 2.08 s of game time after the finish, by when the ranking has to be up.
    Frames(125);
    ASSERT_TRUE(Shown("RankingPanel"));
    // The table runs its passes (at most 48 of about 0.25 s) before its next button shows.
    for (int i = 0; i < 900 && !Shown("NextButton"); ++i) {
        Frames(1);
    }
    // The ranking and the won screen each have a button called `NextButton`. The lookup takes the
    // one that is shown, so the first press has to put the ranking away before the second can
    // reach the won screen's.
    ClickWidget("NextButton");
    EXPECT_FALSE(Shown("RankingPanel"));
    ASSERT_TRUE(Shown("WonScreen"));
    TouchWidget("NextButton");
    EXPECT_LT(Time(), 0.1) << "the play scene was loaded afresh";
    EXPECT_EQ(loop->Session().GetEngine().Store().GetInt("LevelCount"), 2) << "the next level";
    EXPECT_TRUE(Shown("StartScreen"));
}

TEST_F(PlayInputTest, TypingANicknameWithSdlTextInputAndChoosingAFlagAreStoredAtTheStartOfPlay) {
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no keyboard until a field asks for it";
    ClickWidget("NicknameField");
    EXPECT_TRUE(SDL_IsTextInputActive()) << "a phone raises its keyboard here";
    Text("Zo");
    Text("\xC3\xAB");  // e with diaeresis, one character of two bytes
    // The field goes from "Zo" to "Zoë", and Backspace has to take the whole last character back
    // to "Zo". Removing a single byte would leave half a UTF-8 sequence, and the final "Zoe" would
    // not match.
    Key(SDLK_BACKSPACE);
    Text("e\x01");  // a control character is dropped
    Frames(1);
    Key(SDLK_RETURN);
    Frames(1);
    const UIManager& ui = *loop->Session().GetEngine().ActiveScene()->FindObjectOfType<UIManager>();
    EXPECT_EQ(ui.nicknameInputfield->Text(), "Zoe");
    EXPECT_FALSE(ui.nicknameInputfield->IsFocused()) << "Return gives the keyboard up";
    EXPECT_FALSE(SDL_IsTextInputActive());

    TouchWidget("FlagDropdown");
    ASSERT_TRUE(ui.flagsDropdown->IsOpen());
    std::string error;
    // The options exist on screen only while the list is open, so their position is asked for
    // after the tap that opens it. Index 2 is also the value expected from the dropdown and in the
    // store.
    const auto option = UiInput::FindOptionCentre(*loop->Session().GetEngine().ActiveScene(), loop->Session().Screen(),
                                                  "FlagDropdown", 2, &error);
    ASSERT_TRUE(option) << error;
    ClickAt(*option);
    EXPECT_FALSE(ui.flagsDropdown->IsOpen());
    EXPECT_EQ(ui.flagsDropdown->Value(), 2);

    // The store is read only after this press, because starting play is what saves the name and
    // the flag.
    ClickWidget("PlayButton");
    const KeyValueStore& store = loop->Session().GetEngine().Store();
    EXPECT_EQ(store.GetString("Nickname"), "Zoe");
    EXPECT_EQ(store.GetInt("FlagDropdown"), 2);
}

TEST_F(PlayInputTest, EscapeLikeAPhonesBackKeyClosesAnOpenListThenTheOptionsBeforeItPauses) {
    const UIManager& ui = *loop->Session().GetEngine().ActiveScene()->FindObjectOfType<UIManager>();
    ClickWidget("FlagDropdown");
    ASSERT_TRUE(ui.flagsDropdown->IsOpen());
    ClickWidget("OptionsButton");  // the open list takes this press and closes
    ASSERT_FALSE(ui.flagsDropdown->IsOpen());
    ClickWidget("FlagDropdown");
    ASSERT_TRUE(ui.flagsDropdown->IsOpen());
    // One Escape closes one thing. The list goes and the game is not paused by the same press; the
    // options panel below behaves likewise, and only a press with neither open reaches the pause.
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(ui.flagsDropdown->IsOpen());
    EXPECT_FALSE(loop->IsPaused());

    ClickWidget("OptionsButton");
    ASSERT_TRUE(Shown("OptionsScreen"));
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(Shown("OptionsScreen"));
    EXPECT_FALSE(loop->IsPaused());

    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(Shown("PauseScreen")) << "with nothing left to close, Escape pauses";
}

TEST_F(PlayInputTest, EscapeInTheShopGoesBackToPlayLikeItsPlayButton) {
    ClickWidget("ShopButton");
    Frames(1);
    // An ASSERT, because Escape on the play scene would pause the game, and the rest of the test
    // would then be about something else.
    ASSERT_EQ(loop->Session().GetEngine().ActiveSceneName(), "ShopScene");
    Key(SDLK_ESCAPE);
    Frames(2);
    EXPECT_EQ(loop->Session().GetEngine().ActiveSceneName(), "MainLevel");
    EXPECT_FALSE(loop->IsPaused());
}

TEST_F(PlayInputTest, EscapeAndLosingFocusPauseGameTimeAndEscapeAgainQuits) {
    ClickWidget("PlayButton");
    ASSERT_TRUE(Manager().isGameStarted);

    struct Case {
        const char* what;
        Uint8 pause;              // window event, or 0 for the Escape key
        Uint8 back;               // window event that gives the window back, or 0
        bool isPauseScreenShown;  // then a tap on it goes on
    };
    const Case cases[] = {
        {"Escape, then a tap", 0, 0, true},
        {"focus lost and back, then a tap", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {"minimised and restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A `pause` of 0 stands for the Escape key; any other value is sent as that window event.
        c.pause == 0 ? Key(SDLK_ESCAPE) : WindowEvent(c.pause);
        Frames(1);
        EXPECT_EQ(Shown("PauseScreen"), c.isPauseScreenShown);
        const double paused = Time();
        Frames(10);
        // Compared exactly and not within a tolerance: a paused game must not advance by even one
        // step over the ten frames.
        EXPECT_EQ(Time(), paused);
        if (c.back != 0) {
            // Getting the window back lifts the loop's own pause, but the pause screen still holds
            // the race, so the time has to stand still until the tap below.
            WindowEvent(c.back);
            Frames(10);
            EXPECT_FALSE(loop->IsPaused());
            if (c.isPauseScreenShown) {
                EXPECT_EQ(Time(), paused) << "the race waits under the pause screen for the player";
            }
        }
        if (c.isPauseScreenShown) {
            Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
            Mouse(SDL_MOUSEBUTTONUP, 270, 700);
        }
        Frames(2);
        EXPECT_FALSE(Shown("PauseScreen"));
        EXPECT_GT(Time(), paused);
        // The resuming tap is not a throw.
        EXPECT_FALSE(Player().isNewBallReady);
    }

    Key(SDLK_ESCAPE);
    // `HandleEvents` is called directly because `Frames` requires it to return true, and the
    // second Escape is expected to return false, which ends the loop. Handling the first one
    // separately lets it pause the game before the second arrives.
    ASSERT_TRUE(loop->HandleEvents());
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(loop->HandleEvents());
}

TEST_F(PlayInputTest, TheMKeyTurnsSoundOffAndOnAsTheOptionsSwitchDoes) {
    const KeyValueStore& store = loop->Session().GetEngine().Store();
    // The audio manager is looked up on each call, since this is used again after the scene has
    // been reloaded and the sources are new ones.
    auto mutedSources = [&] {
        const AudioManager* audio = loop->Session().GetEngine().ActiveScene()->FindObjectOfType<AudioManager>();
        int muted = 0;
        for (const Sound& sound : audio->sounds) {
            muted += sound.source->IsMuted() ? 1 : 0;
        }
        return muted;
    };
    const int soundCount =
        static_cast<int>(loop->Session().GetEngine().ActiveScene()->FindObjectOfType<AudioManager>()->sounds.size());
    ASSERT_GT(soundCount, 0);
    ASSERT_EQ(mutedSources(), 0);

    struct Case {
        const char* what;
        // The stored status is 1 while the sound is off and 0 while it is on.
        int stored;
        int muted;
    };
    const Case cases[] = {
        {"M: sound off, stored", 1, soundCount},
        {"M again: back on", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Key(SDLK_m);
        Frames(1);
        EXPECT_EQ(store.GetInt("SoundEffectsStatusCount"), c.stored);
        EXPECT_EQ(mutedSources(), c.muted);
    }

    // A held key repeats; the switch does not flicker with it.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.windowID = windowId;
    repeat.key.keysym.sym = SDLK_m;
    repeat.key.repeat = 1;
    Push(repeat);
    Frames(1);
    EXPECT_EQ(store.GetInt("SoundEffectsStatusCount"), 0);

    // An M typed into the nickname field is a letter of the name, not the switch.
    ClickWidget("NicknameField");
    ASSERT_TRUE(SDL_IsTextInputActive());
    // A real keyboard sends a key press and a text event for the same letter, so both are pushed:
    // the first must not flip the switch and the second must still reach the field.
    Key(SDLK_m);
    Text("m");
    Frames(1);
    EXPECT_EQ(store.GetInt("SoundEffectsStatusCount"), 0);
    EXPECT_EQ(mutedSources(), 0);
    const UIManager& ui = *loop->Session().GetEngine().ActiveScene()->FindObjectOfType<UIManager>();
    EXPECT_EQ(ui.nicknameInputfield->Text(), "m");
    Key(SDLK_RETURN);
    Frames(1);
    ASSERT_FALSE(SDL_IsTextInputActive());

    // The next try starts with sound still off.
    Key(SDLK_m);
    Frames(1);
    // A new scene brings new audio sources, so they can only be muted if the stored status is
    // applied again when the scene starts.
    loop->Session().GetEngine().LoadScene("MainLevel");
    Frames(2);
    EXPECT_EQ(mutedSources(), soundCount);
}

/// The window on a copy of the content folder, which the test edits and reloads with F5.
class HotReloadTest : public PlayInputTest {
protected:
    // Stands in for the base set-up and does not call it, because that would build a loop on the
    // shared content folder. The copy has to be complete before the loop is made, since the loop
    // reads its content from there.
    void SetUp() override {
        content = TempDir("reload") / "content";
        std::filesystem::copy(TT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        PlayConfig config;
        config.session = LevelConfig(1);
        config.session.contentDir = content;
        loop = std::make_unique<PlayLoop>(config, PlayWindow());
        windowId = PlayWindow().Id();
        Frames(3);
    }

    std::string LevelText() {
        std::ifstream in(content / "levels" / "01.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path content;
};

TEST_F(HotReloadTest, F5RestartsTheLevelOnEditedContentAndABrokenFileKeepsTheOldWithItsFaultOnScreen) {
    Frames(30);
    const std::string original = LevelText();
    // Half of a JSON object has no closing brackets, so the level cannot be parsed at all.
    WriteFile(content / "levels" / "01.json", original.substr(0, original.size() / 2));
    Key(SDLK_F5);
    Frames(1);
    // The race goes on in the same session, with the fault in view.
    EXPECT_EQ(loop->Session().FrameCount(), 34);
    EXPECT_EQ(loop->ReloadMessage().rfind("Content not reloaded: ", 0), 0u) << loop->ReloadMessage();
    EXPECT_NE(loop->ReloadMessage().find("levels/01.json"), std::string::npos) << loop->ReloadMessage();
    loop->Draw();
    std::string shown;
    // The message is drawn as several labels, one for each line. Once the first is found, every
    // label after it is taken as part of the message, so this relies on the message's labels being
    // last in the frame; anything added behind them would end up in `shown` and break the
    // comparison.
    for (const RenderLabel& label : loop->LastFrame().labels) {
        if (label.text.rfind("Content not reloaded", 0) == 0 || !shown.empty()) {
            // In view: every line of the message lands inside the picture.
            int x = -1;
            int y = -1;
            ProjectToPixel(loop->LastFrame().camera, label.position, x, y);
            EXPECT_TRUE(x >= 0 && x < frameWidth && y >= 0 && y < frameHeight) << label.text << " at " << x << ", " << y;
            shown += label.text;
        }
    }
    EXPECT_EQ(shown, loop->ReloadMessage());

    // A sound edit: the player swims faster. F5 starts the level afresh on it.
    std::string edited = original;
    const std::string speed = "\"runningSpeed\": 6.0";
    // The edit depends on this exact text, spacing included. If the level is written differently
    // the test stops here, since `replace` at a position that was not found throws an exception.
    ASSERT_NE(edited.find(speed), std::string::npos);
    edited.replace(edited.find(speed), speed.size(), "\"runningSpeed\": 7.5");
    WriteFile(content / "levels" / "01.json", edited);
    Key(SDLK_F5);
    Frames(1);
    EXPECT_TRUE(loop->ReloadMessage().empty()) << loop->ReloadMessage();
    // The count was 34 after the failed reload (3 frames from the set-up, 30, then 1). A count of
    // 1 shows that the good reload replaced the session with a new one.
    EXPECT_EQ(loop->Session().FrameCount(), 1);
    EXPECT_FALSE(Manager().isGameStarted) << "a fresh level waits for its first tap";
    const PlayerParent* parent = loop->Session().GetEngine().ActiveScene()->FindObjectOfType<PlayerParent>();
    ASSERT_NE(parent, nullptr);
    EXPECT_FLOAT_EQ(parent->runningSpeed, 7.5f);
    loop->Draw();
    // The old fault must also be gone from the picture, not just from `ReloadMessage`.
    for (const RenderLabel& label : loop->LastFrame().labels) {
        EXPECT_EQ(label.text.find("Content not reloaded"), std::string::npos);
    }
}

}  // namespace
}  // namespace tt::test
