/*
 * Checks the scene's frame order and object life by running whole frames and comparing a log with
 * the exact lines expected. Components write to a list owned by the test while engine.RunFrame
 * takes them through start-up, updates, physics steps, routines and the removal of destroyed
 * objects. Further tests cover how activation and the hierarchy decide what updates, how world
 * poses follow parents, and what survives a scene load. Destroyed objects are asked about through
 * handles, since plain references to them are no longer valid after the frame.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>

#include "CoreFixture.h"
#include "platform/core/Animator.h"
#include "platform/core/ComponentRegistry.h"

namespace tt::test {
namespace {

using Log = std::vector<std::string>;

/// Physics stand-in for frame-order checks: it only records its steps.
class StepRecorder final : public ScenePhysics {
public:
    explicit StepRecorder(Log& log_) : log(log_) {}
    float FixedStep() const override { return 0.02f; }
    Vec3 Gravity() const override { return {0, -9.81f, 0}; }
    void Step() override { log.push_back("step"); }
    Log& log;
};

// Marks in the log where the end-of-frame routines run. Start launches the loop, which suspends at
// once, so nothing is written before that phase.
class RoutineRecorder : public Component {
public:
    static constexpr const char* typeName = "RoutineRecorder";
    const char* TypeName() const override { return typeName; }
    explicit RoutineRecorder(Log& log_) : log(log_) {}
    void Start() override { StartRoutine(EveryFrame()); }
    Routine EveryFrame() {
        for (;;) {
            co_await WaitEndOfFrame{};
            log.push_back("routine");
        }
    }
    Log& log;
};

TEST_F(CoreFixture, FrameRunsUpdatesThenStepsThenRoutinesThenDestruction) {
    Log log;
    scene().SetPhysics(std::make_unique<StepRecorder>(log));
    SceneObject& a = scene().CreateObject("a");
    a.AddComponent<Recorder>(log);
    a.AddComponent<RoutineRecorder>(log);
    SceneObject& b = scene().CreateObject("b");
    b.AddComponent<Recorder>(log);

    engine.RunFrame(0.05f);  // 2 fixed steps, 0.01 left over
    // Both starts come before the first update, so an Update can count on the Start of the other
    // components added before the frame.
    EXPECT_EQ(log, (Log{"start a", "start b", "update a", "update b", "step", "step", "routine"}));

    log.clear();
    b.Destroy();
    engine.RunFrame(0.01f);  // the leftover makes one more step
    EXPECT_EQ(log, (Log{"update a", "step", "routine", "destroy b"}));
}

TEST_F(CoreFixture, FixedStepsAccumulateFromFrameTime) {
    Log log;
    scene().SetPhysics(std::make_unique<StepRecorder>(log));
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(1.0f / 60.0f);
    }
    // A frame of 1/60 s owes only 0.83 of a step, so some frames run none. The remainder has to be
    // carried over without loss, or the second could come out a step short.
    EXPECT_EQ(std::count(log.begin(), log.end(), "step"), 50);  // one second of 0.02 s steps
}

TEST_F(CoreFixture, DestroyedObjectsStayReadableUntilTheFrameEnds) {
    SceneObject& parent = scene().CreateObject("parent");
    SceneObject& child = scene().CreateObject("child", &parent);
    ObjectRef parentRef(parent), childRef(child);

    class Destroyer : public Component {
    public:
        const char* TypeName() const override { return "Destroyer"; }
        ObjectRef target;
        bool wasReadableAfterDestroy = false;
        void Update() override {
            if (SceneObject* object = target.Get()) {
                object->Destroy();
                // Destroy only marks the object: the handle still resolves here, in the same
                // update, and the name can be read. The removal comes at the end of the frame,
                // after which Get gives null.
                wasReadableAfterDestroy = target.Get() != nullptr && target->name == "parent";
            }
        }
    };
    auto& destroyer = scene().CreateObject("destroyer").AddComponent<Destroyer>();
    destroyer.target = parentRef;

    engine.RunFrame(0.02f);
    EXPECT_TRUE(destroyer.wasReadableAfterDestroy);
    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childRef.IsAlive()) << "children go with their parent";
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(scene().FindObject("child"), nullptr);
}

// Get gives null for a gone object and leaves the test to the caller, while -> and * stop a debug
// build with a message that the death checks match. The last check shows the same for a handle
// that never pointed at an object.
TEST_F(CoreFixture, ReachingThroughAHandleToAGoneObjectIsCaught) {
    Log log;
    SceneObject& object = scene().CreateObject("gone");
    const ObjectRef ref(object);
    const ComponentRef<Recorder> componentRef(&object.AddComponent<Recorder>(log));
    object.Destroy();
    engine.RunFrame(0.02f);
    ASSERT_EQ(ref.Get(), nullptr);
    ASSERT_EQ(componentRef.Get(), nullptr);
    EXPECT_DEBUG_DEATH((void)ref->name, "ObjectRef used after its object was destroyed");
    EXPECT_DEBUG_DEATH((void)*componentRef, "ComponentRef used after its object was destroyed");
    EXPECT_DEBUG_DEATH((void)ObjectRef()->name, "ObjectRef used after");
}

TEST_F(CoreFixture, ActivationFollowsParentsAndDelaysStartUp) {
    Log log;
    SceneObject& parent = scene().CreateObject("parent");
    SceneObject& child = scene().CreateObject("child", &parent);
    child.AddComponent<Recorder>(log);
    parent.SetActive(false);

    // The child's own flag is untouched by its parent. The second question takes in the whole
    // chain above, and that answer governs starting, updating and finding.
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    engine.RunFrame(0.02f);
    EXPECT_TRUE(log.empty()) << "an inactive component neither starts nor updates";
    EXPECT_EQ(scene().FindObject("child"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), nullptr);

    parent.SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start child", "update child"}));
    EXPECT_EQ(scene().FindObject("child"), &child);
    EXPECT_EQ(scene().FindObjectOfType<Recorder>(), child.GetComponent<Recorder>());
}

TEST_F(CoreFixture, StartUpMaySpawnObjectsThatStartBeforeTheFirstUpdate) {
    Log log;
    class Spawner : public Component {
    public:
        const char* TypeName() const override { return "Spawner"; }
        explicit Spawner(Log& log_) : log(log_) {}
        void Start() override {
            log.push_back("start spawner");
            // Created while start-up is still running, the new component joins that same phase and
            // updates in this very frame. An object created during an update has to wait for the
            // next frame.
            GetScene().CreateObject("spawned").AddComponent<Recorder>(log);
        }
        Log& log;
    };
    scene().CreateObject("spawner").AddComponent<Spawner>(log);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start spawner", "start spawned", "update spawned"}));
}

// After the quiet frames nothing is waiting to start, so each later change has to bring its
// component into start-up by itself: adding it, moving its object out from under a hidden one, or
// activating the object.
TEST_F(CoreFixture, LaterAdditionsAndActivationsStillStartAfterQuietFrames) {
    Log log;
    SceneObject& hidden = scene().CreateObject("hidden");
    hidden.SetActive(false);
    SceneObject& moved = scene().CreateObject("moved", &hidden);
    moved.AddComponent<Recorder>(log);
    SceneObject& panel = scene().CreateObject("panel");
    panel.SetActive(false);
    panel.AddComponent<Recorder>(log);
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    ASSERT_TRUE(log.empty());

    // Each way of becoming due starts the component before its first update.
    scene().CreateObject("late").AddComponent<Recorder>(log);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start late", "update late"}));
    log.clear();
    // Leaving its parent puts the object last at the top level, so it updates after "late"
    // although it was created earlier.
    moved.SetParent(nullptr);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start moved", "update late", "update moved"}));
    log.clear();
    panel.SetActive(true);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start panel", "update panel", "update late", "update moved"}));
}

/// Logs its update, then runs once what the test gave it.
class Actor : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override {
        Recorder::Update();
        // The action is taken out before it is called, so it runs only once and may itself set a
        // new one for the next update. An empty function is skipped, since calling one throws.
        if (action) {
            std::exchange(action, {})();
        }
    }
    std::function<void()> action;
};

class Quiet : public Component {
public:
    const char* TypeName() const override { return "Quiet"; }
};

TEST_F(CoreFixture, UpdatesFollowTheHierarchyAsItChangesDuringFrames) {
    Log log;
    auto& a = scene().CreateObject("a").AddComponent<Actor>(log);
    SceneObject& b = scene().CreateObject("b");
    b.AddComponent<Recorder>(log);
    scene().CreateObject("b1", &b).AddComponent<Recorder>(log);
    SceneObject& c = scene().CreateObject("c");
    c.AddComponent<Recorder>(log);
    SceneObject& d = scene().CreateObject("d");
    d.AddComponent<Recorder>(log);
    SceneObject* e = nullptr;
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);  // a quiet frame between
    log.clear();

    // What an earlier update hides or destroys is passed by in the same frame; what it adds
    // updates from the next frame.
    a.action = [&] {
        // The update order at this point is a, b, b1, c, d. Hiding b also silences b1 below it, c
        // is marked for destruction, and neither e nor the second recorder on d has started, so
        // only a and the first recorder on d are left to update.
        b.SetActive(false);
        c.Destroy();
        e = &scene().CreateObject("e");
        e->AddComponent<Recorder>(log);
        d.AddComponent<Recorder>(log);
    };
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"update a", "update d", "destroy c"}));

    // Shown again from the next frame; a moved object updates in its old place this frame.
    log.clear();
    a.action = [&] {
        b.SetActive(true);
        d.SetParent(e);
    };
    engine.RunFrame(0.02f);
    // Showing b again brings no second start line, because its recorder started in the first
    // frame. The two start lines belong to the components added during the frame before.
    EXPECT_EQ(log, (Log{"start d", "start e", "update a", "update d", "update d", "update e"}));

    log.clear();
    engine.RunFrame(0.02f);
    const Log after{"update a", "update b", "update b1", "update e", "update d", "update d"};
    EXPECT_EQ(log, after);
    log.clear();
    engine.RunFrame(0.02f);  // and it stays so while nothing changes
    EXPECT_EQ(log, after);
}

// Whether a component has an update is settled by the type given when it is added or registered.
// The registry creates by name only, yet can answer for Animator because Register was given the
// class. Where the type is not known the answer is yes, since passing by a component that does
// override Update would lose its updates.
TEST_F(CoreFixture, OnlyComponentsWithAnUpdateOfTheirOwnAreVisitedEachFrame) {
    Log log;
    SceneObject& object = scene().CreateObject("o");
    EXPECT_FALSE(object.AddComponent<Quiet>().HasUpdate());
    EXPECT_TRUE(object.AddComponent<Recorder>(log).HasUpdate());
    EXPECT_TRUE(object.AddComponent<Actor>(log).HasUpdate()) << "inherited from a class with an update";
    ComponentRegistry registry;
    registry.Register<Animator>();
    EXPECT_FALSE(registry.Create(Animator::typeName)->HasUpdate());
    // Added without its type known: visited, to be safe.
    EXPECT_TRUE(object.AddComponent(std::make_unique<Quiet>()).HasUpdate());
}

TEST_F(CoreFixture, TransformsComposeThroughParents) {
    SceneObject& parent = scene().CreateObject("parent");
    parent.localPosition = {1, 2, 3};
    parent.localRotation = Quat::Euler(0, 90, 0);
    parent.localScale = {2, 2, 2};
    SceneObject& child = scene().CreateObject("child", &parent);
    child.localPosition = {0, 0, 1};

    // The child's offset (0, 0, 1) is doubled to (0, 0, 2) by the scale, turned to (2, 0, 0) by
    // the 90 degrees about y, then moved by (1, 2, 3), which gives (3, 2, 3).
    EXPECT_TRUE(child.Position() == Vec3(3, 2, 3)) << child.Position();
    // The local place has to undo the parent's steps in reverse: (5, 5, 5) less (1, 2, 3) is (4,
    // 3, 2), turned back (-2, 3, 4), halved (-1, 1.5, 2).
    child.SetPosition({5, 5, 5});
    EXPECT_TRUE(child.Position() == Vec3(5, 5, 5));
    EXPECT_TRUE(child.Forward() == Vec3(1, 0, 0));

    child.SetParent(nullptr);  // keeps its world place
    // A top-level object reports no parent, although the scene's root can be searched for it by
    // path, as the last check does.
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(child.Position() == Vec3(5, 5, 5));
    EXPECT_TRUE(child.LossyScale() == Vec3(2, 2, 2));
    EXPECT_EQ(parent.ChildCount(), 0u);

    SceneObject& other = scene().CreateObject("other");
    child.SetParent(&other);
    EXPECT_EQ(other.FindChild("child"), &child);
    EXPECT_EQ(&other.Child(0), &child);
    EXPECT_EQ(scene().Root().FindByPath("other/child"), &child);
}

/// An object with `original`'s place under `parent`, and copies of its children, never asked
/// for a pose before.
SceneObject& Twin(Scene& scene, const SceneObject& original, SceneObject* parent) {
    // Only local values are copied. A twin made without a parent hangs at the top level, as top
    // and other do, so a turn of the scene's root reaches both alike.
    SceneObject& twin = scene.CreateObject(original.name, parent);
    twin.localPosition = original.localPosition;
    twin.localRotation = original.localRotation;
    twin.localScale = original.localScale;
    for (const auto& child : original.Children()) {
        Twin(scene, *child, &twin);
    }
    return twin;
}

/// Every pose below `a` is the one its twin below `b` finds afresh, bit for bit.
void ExpectSamePoses(const SceneObject& a, const SceneObject& b) {
    // WorldPose and the separate Rotation and LossyScale are held against the same expected pose,
    // so the ways of asking cannot drift apart: 10 values from the first and 7 from the others
    // make the 17.
    const SceneObject::Pose got = a.WorldPose();
    const SceneObject::Pose want = b.WorldPose();
    const Quat rotation = a.Rotation();
    const Vec3 scale = a.LossyScale();
    const float gotValues[] = {got.position.x, got.position.y, got.position.z, got.rotation.x, got.rotation.y,
                               got.rotation.z, got.rotation.w, got.scale.x,    got.scale.y,    got.scale.z,
                               rotation.x,     rotation.y,     rotation.z,     rotation.w,     scale.x,
                               scale.y,        scale.z};
    const float wantValues[] = {want.position.x, want.position.y, want.position.z, want.rotation.x, want.rotation.y,
                                want.rotation.z, want.rotation.w, want.scale.x,    want.scale.y,    want.scale.z,
                                want.rotation.x, want.rotation.y, want.rotation.z, want.rotation.w, want.scale.x,
                                want.scale.y,    want.scale.z};
    for (int i = 0; i < 17; ++i) {
        // Comparing the bits tells -0.0 from 0.0, which == on floats would call equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gotValues[i]), std::bit_cast<std::uint32_t>(wantValues[i]))
            << a.name << " value " << i;
    }
    ASSERT_EQ(a.ChildCount(), b.ChildCount());
    for (std::size_t i = 0; i < a.ChildCount(); ++i) {
        ExpectSamePoses(a.Child(i), b.Child(i));
    }
}

TEST_F(CoreFixture, WorldPosesFollowEveryChangeOfTheObjectAndItsParents) {
    // Three levels, each turned, scaled and moved; poses asked for before every change.
    SceneObject& top = scene().CreateObject("top");
    top.localPosition = {0.3f, 1.7f, -2.1f};
    top.localRotation = Quat::Euler(10.0f, 33.0f, 7.0f);
    top.localScale = {1.1f, 0.9f, 1.3f};
    SceneObject& other = scene().CreateObject("other");
    other.localRotation = Quat::Euler(0.0f, 90.0f, 0.0f);
    for (int c = 0; c < 3; ++c) {
        SceneObject& child = scene().CreateObject("child", &top);
        child.localPosition = {0.1f, 0.2f * c, 0.7f};
        child.localRotation = Quat::Euler(0.0f, 17.0f * c, 3.0f);
        child.localScale = {0.5f, 1.5f, 0.75f};
        SceneObject& leaf = scene().CreateObject("leaf", &child);
        leaf.localPosition = {1.0f / 3.0f, 0.0f, 0.1f};
        leaf.localRotation = Quat::Euler(41.0f, 0.0f, 0.0f);
    }
    SceneObject& middle = top.Child(1);
    SceneObject& leaf = middle.Child(0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up, each applied on top of those before it. The leaf's y is 0.0 until it
    // becomes -0.0, a change that a plain == between the old and new values would miss. The last
    // change carries the middle object and its leaf from one compared tree to the other.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a leaf moved", [&] { leaf.localPosition.x += 0.25f; }},
        {"a middle object turned", [&] { middle.localRotation = Quat::Euler(5.0f, 6.0f, 7.0f); }},
        {"the top scaled", [&] { top.localScale.y = 2.0f; }},
        {"the top moved by SetPosition",
         [&] {
             top.SetPosition({4.0f, 5.0f, 6.0f});
         }},
        {"a zero turned negative", [&] { leaf.localPosition.y = -0.0f; }},
        {"the root turned", [&] { scene().Root().localRotation = Quat::Euler(0.0f, 0.0f, 30.0f); }},
        {"a middle object moved under another parent", [&] { middle.SetParent(&other, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A pose remembered here may be out of date after the change, so a change that goes
        // unnoticed would make it differ from its fresh twin.
        scene().ForEachObject([](SceneObject& object) { (void)object.WorldPose(); });  // found before the change
        change.apply();
        for (const SceneObject* tree : {&top, &other}) {
            const SceneObject& twin = Twin(scene(), *tree, nullptr);
            ExpectSamePoses(*tree, twin);
        }
    }
}

TEST_F(CoreFixture, APoseCheckPassFindsEachPoseOnceAndChangesAfterItShow) {
    SceneObject& top = scene().CreateObject("top");
    SceneObject& leaf = scene().CreateObject("leaf", &top);
    leaf.localPosition = {1.0f, 0.0f, 0.0f};
    std::uint64_t numberInPass = 0;
    {
        // The pass lasts as long as this object, so the braces end it. This test moves objects
        // only while no pass is open.
        const SceneObject::PoseCheckPass pass;
        // The number stays the same while the pose does and differs once a change to a parent has
        // moved the object, so numbers can be compared in place of poses.
        numberInPass = leaf.WorldPoseNumber();
        EXPECT_EQ(leaf.WorldPoseNumber(), numberInPass) << "asked again within the pass";
        {
            const SceneObject::PoseCheckPass inner;  // a pass inside a pass checks afresh
            EXPECT_EQ(leaf.WorldPoseNumber(), numberInPass) << "nothing changed";
        }
    }
    EXPECT_EQ(leaf.WorldPoseNumber(), numberInPass) << "nothing changed after the pass either";
    top.localPosition = {0.0f, 2.0f, 0.0f};  // changed after the pass
    {
        const SceneObject::PoseCheckPass pass;
        EXPECT_NE(leaf.WorldPoseNumber(), numberInPass);
        EXPECT_EQ(leaf.Position(), (Vec3{1.0f, 2.0f, 0.0f}));
    }
    top.localPosition = {0.0f, 3.0f, 0.0f};
    EXPECT_EQ(leaf.Position(), (Vec3{1.0f, 3.0f, 0.0f})) << "outside a pass every change shows";
}

TEST_F(CoreFixture, KeptObjectsSurviveSceneLoadsAndOthersDoNot) {
    SceneObject& kept = scene().CreateObject("kept");
    kept.KeepAcrossSceneLoads();
    ObjectRef keptRef(kept), lostRef(scene().CreateObject("lost"));

    engine.LoadScene("Second");  // outside a frame: at once
    EXPECT_EQ(engine.ActiveSceneName(), "Second");
    EXPECT_TRUE(keptRef.IsAlive());
    EXPECT_EQ(&keptRef->GetScene(), engine.ActiveScene());
    EXPECT_FALSE(lostRef.IsAlive());

    class Loader : public Component {
    public:
        const char* TypeName() const override { return "Loader"; }
        void Update() override {
            GetEngine().LoadScene("Third");
            sceneDuringFrame = GetEngine().ActiveSceneName();
        }
        std::string sceneDuringFrame;
    };
    auto& loader = scene().CreateObject("loader").AddComponent<Loader>();
    ObjectRef loaderRef(loader.Object());
    engine.RunFrame(0.02f);
    // The reference to the loader no longer leads to a live component, so the question goes
    // through the handle taken before the frame.
    EXPECT_FALSE(loaderRef.IsAlive());
    EXPECT_EQ(engine.ActiveSceneName(), "Third");
}

TEST_F(CoreFixture, AnimatorFlagsStartFalseAndAreReadable) {
    auto& animator = scene().CreateObject("character").AddComponent<Animator>();
    animator.parameters = {"isReady", "isThrown"};
    engine.RunFrame(0.02f);
    EXPECT_FALSE(animator.GetBool("isReady"));
    animator.SetBool("isReady", true);
    EXPECT_TRUE(animator.GetBool("isReady"));
    // The two listed names are the whole set: setting a flag changes its value and adds no entry.
    EXPECT_EQ(animator.Flags().size(), 2u);
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

TEST_F(CoreFixture, AnObjectMovedUnderADestroyedParentGoesWithItAndHearsOfIt) {
    std::vector<std::string> log;
    SceneObject& box = scene().CreateObject("box");
    SceneObject& ball = scene().CreateObject("ball");
    ball.AddComponent<Recorder>(log);
    engine.RunFrame(0.02f);
    log.clear();
    box.Destroy();
    ball.SetParent(&box);  // after the parent was marked
    ObjectRef ballRef(ball);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(ballRef.IsAlive());
    // Taking only the children the box had when Destroy was called would miss the ball. The box
    // itself has no recorder, so the log speaks for the ball alone.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy ball"})) << "it goes with the box, not updated under it";
}

}  // namespace
}  // namespace tt::test
