/*
 * Checks when a component's coroutine routines begin, resume and end, seen from whole engine
 * frames. A test starts a routine, moves game time on with engine.RunFrame(seconds), then reads
 * either the frame numbers the routine noted or how many routines the scene still holds. Waits are
 * measured in the frame time handed in, so no test has to sleep. A routine lives only as long as
 * its object is there and active, counting the object's parents.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace tt::test {
namespace {

/// Records the frame of every step of a routine that waits `seconds` twice.
class Waiter : public Component {
public:
    static constexpr const char* typeName = "Waiter";
    const char* TypeName() const override { return typeName; }
    std::vector<long long> stepFrames;
    double seconds = 1.0;

    Routine WaitTwice() {
        stepFrames.push_back(GetScene().FrameCount());
        co_await WaitSeconds{seconds};
        stepFrames.push_back(GetScene().FrameCount());
        co_await WaitSeconds{seconds};
        stepFrames.push_back(GetScene().FrameCount());
    }
};

// No frame has run when StartRoutine returns, yet frame 0 is already noted: the body runs up to
// its first co_await inside the call. The count of 1 shows that the suspended rest stays with the
// scene.
TEST_F(CoreFixture, FirstStepRunsInsideTheStartingCall) {
    auto& waiter = scene().CreateObject("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.WaitTwice());
    EXPECT_EQ(waiter.stepFrames, (std::vector<long long>{0}));
    EXPECT_EQ(scene().Routines().Count(), 1u);
}

TEST_F(CoreFixture, WaitsCountGameTime) {
    struct Case {
        float frameTime;
        double seconds;
        std::vector<long long> frames;
    };
    const Case cases[] = {
        // started before frame 1: 1 s at 0.25 s frames is over in frame 4, then frame 8
        {0.25f, 1.0, {0, 4, 8}},
        // 60 fps: exactly one second of frames, despite rounding of the summed frame time
        {1.0f / 60.0f, 1.0, {0, 60, 120}},
        // 0.5 s at 0.3 s frames: over at 0.6 s
        {0.3f, 0.5, {0, 2, 4}},
        // a zero wait resumes in the next routine phase
        {0.1f, 0.0, {0, 1, 2}},
        // 0.02f is a little under 0.02: 250 frames still make the 5 s, 500 the 10 s
        {0.02f, 5.0, {0, 250, 500}},
    };
    for (const Case& c : cases) {
        auto& waiter = scene().CreateObject("w").AddComponent<Waiter>();
        waiter.seconds = c.seconds;
        // The scene and its frame count carry on from case to case, so only distances from this
        // start can be compared.
        const long long start = scene().FrameCount();
        waiter.StartRoutine(waiter.WaitTwice());
        // The longest case needs 500 frames for its two waits; the 20 to spare let a late step
        // show its frame number instead of going missing.
        for (int i = 0; i < 520; ++i) {
            engine.RunFrame(c.frameTime);
        }
        std::vector<long long> relative;
        for (long long frame : waiter.stepFrames) {
            relative.push_back(frame - start);
        }
        EXPECT_EQ(relative, c.frames) << "frame time " << c.frameTime << ", wait " << c.seconds;
        waiter.Object().Destroy();
        engine.RunFrame(0.0f);
    }
}

// The routine starts in the update of frame 1, so its first wait is over at the end of that same
// frame. The wait it begins while being resumed has to hold until frame 2; otherwise the endless
// loop would never let the frame finish.
TEST_F(CoreFixture, EndOfFrameWaitResumesInTheSameFrameOnlyOnce) {
    class Looper : public Component {
    public:
        const char* TypeName() const override { return "Looper"; }
        std::vector<long long> frames;
        void Update() override {
            // Update runs in every frame, so without this flag frame 2 would start a second loop.
            if (!isStarted) {
                isStarted = true;
                StartRoutine(Loop());
            }
        }
        Routine Loop() {
            for (;;) {
                co_await WaitEndOfFrame{};
                frames.push_back(GetScene().FrameCount());
            }
        }
        bool isStarted = false;
    };
    auto& looper = scene().CreateObject("l").AddComponent<Looper>();
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_EQ(looper.frames, (std::vector<long long>{1, 2}));
}

TEST_F(CoreFixture, RoutineEndsWithItsObject) {
    auto& waiter = scene().CreateObject("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.WaitTwice());
    engine.RunFrame(0.5f);
    waiter.Object().Destroy();
    engine.RunFrame(0.6f);  // the wait is over in this frame, but the object is gone
    EXPECT_EQ(scene().Routines().Count(), 0u);
    engine.RunFrame(2.0f);  // nothing left to resume (ASan would catch a resumed dead frame)
}

TEST_F(CoreFixture, RoutineEndsWhenItsObjectLeavesAfterQuietFrames) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& waiter, SceneObject& parent, SceneObject& hidden)> leave;
        bool isEnded;
    };
    const std::vector<Case> cases = {
        {"stays", [](SceneObject&, SceneObject&, SceneObject&) {}, false},
        {"hidden", [](SceneObject& w, SceneObject&, SceneObject&) { w.SetActive(false); }, true},
        {"parent hidden", [](SceneObject&, SceneObject& p, SceneObject&) { p.SetActive(false); }, true},
        {"moved under a hidden object", [](SceneObject& w, SceneObject&, SceneObject& h) { w.SetParent(&h); }, true},
        {"parent destroyed", [](SceneObject&, SceneObject& p, SceneObject&) { p.Destroy(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene drops the objects of the case before, so the count below holds this case's
        // routine alone.
        engine.LoadScene("Test");
        SceneObject& parent = scene().CreateObject("p");
        SceneObject& hidden = scene().CreateObject("h");
        hidden.SetActive(false);
        auto& waiter = scene().CreateObject("w", &parent).AddComponent<Waiter>();
        // Far longer than the 0.4 s a case runs, so a routine that is gone cannot simply have
        // finished.
        waiter.seconds = 10.0;
        waiter.StartRoutine(waiter.WaitTwice());
        for (int i = 0; i < 3; ++i) {
            engine.RunFrame(0.1f);
        }
        c.leave(waiter.Object(), parent, hidden);
        engine.RunFrame(0.1f);
        EXPECT_EQ(scene().Routines().Count(), c.isEnded ? 0u : 1u);
    }
}

TEST_F(CoreFixture, GameTimeStandsStillWhileNoFrameTimePasses) {
    auto& waiter = scene().CreateObject("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.WaitTwice());
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(0.0f);  // paused
    }
    EXPECT_EQ(waiter.stepFrames.size(), 1u);
    // The full 1 s is still owed after a hundred empty frames, and this one frame pays it. The
    // second wait begins only then, hence 2 steps and not 3.
    engine.RunFrame(1.0f);
    EXPECT_EQ(waiter.stepFrames.size(), 2u);
}

}  // namespace
}  // namespace tt::test
