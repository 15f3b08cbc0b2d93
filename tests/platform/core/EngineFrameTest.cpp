// The engine's whole frame around the scene's: start-ups and a fresh scene's set-up before the
// input, the input before the updates, the output after a load asked for in the frame, and the
// frame's events and pointer edges cleared at its end, with one frame counter.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "CoreFixture.h"

namespace tt::test {
namespace {

using Log = std::vector<std::string>;

// Logs before it calls onInput, so the "input" line comes ahead of whatever the hook causes. The
// number is the count of frames already finished, so the first frame logs 0.
struct LoggingInput : InputSource {
    explicit LoggingInput(Log& log_) : log(log_) {}
    void ReadInput(Engine& engine) override {
        log.push_back("input " + std::to_string(engine.FrameCount()));
        // Calling an empty std::function throws, and most tests here leave the hook unset.
        if (onInput) {
            onInput(engine);
        }
    }
    Log& log;
    std::function<void(Engine&)> onInput;
};

// Writes the active scene and the frame's events on one line, such as "output 0 Test sound:Tick".
// It can see them because the engine clears events only after the output has run.
struct LoggingOutput : FrameOutput {
    explicit LoggingOutput(Log& log_) : log(log_) {}
    void FrameDone(const Engine& engine) override {
        std::string line = "output " + std::to_string(engine.FrameCount()) + " " + engine.ActiveSceneName();
        for (const FrameEvent& event : engine.events.Events()) {
            line += " " + event.kind + ":" + event.name;
        }
        log.push_back(line);
    }
    Log& log;
};

/// Reads the pointer in its update and notes the frame's events.
class PointerReader : public Component {
public:
    static constexpr const char* typeName = "PointerReader";
    const char* TypeName() const override { return typeName; }
    explicit PointerReader(Log& log_) : log(log_) {}
    void Update() override {
        const PointerState& pointer = GetEngine().pointer;
        log.push_back(std::string("update") + (pointer.isPressedThisFrame ? " pressed" : "") +
                      (pointer.isReleasedThisFrame ? " released" : "") + (pointer.isHeld ? " held" : ""));
        // One event per update, so an output line with two ticks would mean the last frame's
        // events were not cleared.
        GetEngine().events.Add("sound", "Tick");
    }
    Log& log;
};

/// Asks for the next scene in its update.
class Loader : public Component {
public:
    static constexpr const char* typeName = "Loader";
    const char* TypeName() const override { return typeName; }
    // Asks from inside the scene's own frame, so the engine puts the load off until the updates
    // are over; the component's scene is not replaced while it is still running.
    void Update() override { GetEngine().LoadScene("Next"); }
};

struct EngineFrameTest : CoreFixture {
    Log log;
    LoggingInput input{log};
    LoggingOutput output{log};
    // CoreFixture's constructor has already loaded "Test" by now, before there was a set-up hook.
    // The hook still runs for that scene in the first RunFrame, which is why the logs below
    // contain "set up Test".
    EngineFrameTest() {
        engine.SetInput(&input);
        engine.SetOutput(&output);
        engine.SetSceneSetUp([this](Scene& s) { log.push_back("set up " + s.Name()); });
        engine.events.Clear();  // the first load's
    }
};

TEST_F(EngineFrameTest, StartUpsAndSetUpComeBeforeTheInputAndTheOutputSeesTheFramesEvents) {
    SceneObject& a = scene().CreateObject("a");
    a.AddComponent<Recorder>(log);
    a.AddComponent<PointerReader>(log);
    // Presses only in frame 0 and never releases. Frame 0 then logs "pressed held" and frame 1
    // just "held", since the engine drops the edge at the end of the frame but leaves the level
    // alone.
    input.onInput = [](Engine& e) {
        if (e.FrameCount() == 0) {
            e.pointer.isPressedThisFrame = true;
            e.pointer.isHeld = true;
        }
    };
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start a", "set up Test", "input 0", "update a", "update pressed held", "output 0 Test sound:Tick",
                        "input 1", "update a", "update held", "output 1 Test sound:Tick"}))
        << "the set-up once, the press's edge for one frame only, each frame's events once";
    EXPECT_EQ(engine.FrameCount(), 2);
    EXPECT_TRUE(engine.events.Events().empty());
    EXPECT_TRUE(engine.pointer.isHeld) << "the input's level stays; only edges are cleared";
}

// The input is read before the scene's frame begins, so the load happens at once. The new scene is
// set up within the same frame, and that frame's output already names it together with its
// sceneLoad event.
TEST_F(EngineFrameTest, ALoadAskedForByTheInputIsSetUpBeforeTheFrame) {
    engine.RunFrame(0.02f);
    // Drops the first frame's lines, among them the set-up of "Test", so only the frame with the
    // load is compared.
    log.clear();
    input.onInput = [](Engine& e) {
        if (e.FrameCount() == 1) {
            e.LoadScene("Next");  // outside the scene's frame: at once
        }
    };
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"input 1", "set up Next", "output 1 Next sceneLoad:Next"}));
}

TEST_F(EngineFrameTest, ALoadAskedForInTheFrameComesBeforeTheOutputAndIsSetUpNextFrame) {
    scene().CreateObject("loader").AddComponent<Loader>();
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    // Frame 0 runs in "Test", yet its output names "Next", because the load takes place between
    // the updates and the output. Setting up "Next" waits for the start of frame 1, and by then
    // the sceneLoad event has been cleared.
    EXPECT_EQ(log,
              (Log{"set up Test", "input 0", "output 0 Next sceneLoad:Next", "set up Next", "input 1", "output 1 Next"}));
}

// Both edges are set by hand because SkipFrame does not read the input. The log stays empty, so
// neither the scene's set-up nor the component's update ran.
TEST_F(EngineFrameTest, ASkippedFrameDropsThePointersEdgesAndCountsNothing) {
    SceneObject& a = scene().CreateObject("a");
    a.AddComponent<PointerReader>(log);
    engine.pointer.isPressedThisFrame = true;
    engine.pointer.isReleasedThisFrame = true;
    engine.SkipFrame();
    EXPECT_FALSE(engine.pointer.isPressedThisFrame);
    EXPECT_FALSE(engine.pointer.isReleasedThisFrame);
    EXPECT_EQ(engine.FrameCount(), 0);
    EXPECT_TRUE(log.empty()) << "nothing ran";
}

// The exception from the scene factory reaches the caller of LoadScene. The old scene must still
// be active, with no event and no pending load left behind, and the frame run at the end shows
// that the engine can carry on.
TEST(EngineLoad, ASceneThatCannotBeBuiltLeavesTheActiveOneInPlace) {
    MapStore store;
    Engine engine(store, [](Engine& e, const std::string& name) -> std::unique_ptr<Scene> {
        if (name == "Missing") {
            throw std::runtime_error("no scene named Missing");
        }
        return std::make_unique<Scene>(e, name);
    });
    engine.LoadScene("First");
    engine.events.Clear();
    EXPECT_THROW(engine.LoadScene("Missing"), std::runtime_error);
    ASSERT_NE(engine.ActiveScene(), nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "First");
    EXPECT_TRUE(engine.events.Events().empty()) << "no load happened";
    EXPECT_FALSE(engine.IsSceneLoadPending());
    engine.RunFrame(0.02f);
    EXPECT_EQ(engine.FrameCount(), 1);
}

TEST(EngineLoad, ALoadOfASceneThatIsNotReadyWaitsWhileTheActiveSceneGoesOn) {
    MapStore store;
    Engine engine(store, [](Engine& e, const std::string& name) { return std::make_unique<Scene>(e, name); });
    bool isShopReady = false;
    // Captures the flag by reference, so changing isShopReady later changes the answer without
    // setting the hook again.
    engine.SetSceneReadiness([&](const std::string& name) { return name != "Shop" || isShopReady; });
    engine.LoadScene("First");
    ASSERT_EQ(engine.ActiveSceneName(), "First");
    // The second pass uses SkipFrame, since a paused engine must also notice that the waiting
    // scene has become ready.
    for (const bool isPaused : {false, true}) {
        SCOPED_TRACE(isPaused ? "paused frames" : "frames");
        engine.LoadScene("Shop");
        EXPECT_TRUE(engine.IsSceneLoadWaiting());
        for (int frame = 0; frame < 3; ++frame) {
            isPaused ? engine.SkipFrame() : engine.RunFrame(0.02f);
        }
        EXPECT_EQ(engine.ActiveSceneName(), "First");
        isShopReady = true;
        isPaused ? engine.SkipFrame() : engine.RunFrame(0.02f);
        EXPECT_EQ(engine.ActiveSceneName(), "Shop") << "the load happens after the first frame it is ready";
        EXPECT_FALSE(engine.IsSceneLoadWaiting());
        // "First" is always ready and this call is outside a frame, so it loads at once. Together
        // with resetting the flag, this gives the next pass the same starting point.
        engine.LoadScene("First");
        isShopReady = false;
    }
}

}  // namespace
}  // namespace tt::test
