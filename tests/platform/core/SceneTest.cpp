#include <gtest/gtest.h>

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
            GetScene().CreateObject("spawned").AddComponent<Recorder>(log);
        }
        Log& log;
    };
    scene().CreateObject("spawner").AddComponent<Spawner>(log);
    engine.RunFrame(0.02f);
    EXPECT_EQ(log, (Log{"start spawner", "start spawned", "update spawned"}));
}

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
    EXPECT_EQ(log, (Log{"start d", "start e", "update a", "update d", "update d", "update e"}));

    log.clear();
    engine.RunFrame(0.02f);
    const Log after{"update a", "update b", "update b1", "update e", "update d", "update d"};
    EXPECT_EQ(log, after);
    log.clear();
    engine.RunFrame(0.02f);  // and it stays so while nothing changes
    EXPECT_EQ(log, after);
}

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

    EXPECT_TRUE(child.Position() == Vec3(3, 2, 3)) << child.Position();
    child.SetPosition({5, 5, 5});
    EXPECT_TRUE(child.Position() == Vec3(5, 5, 5));
    EXPECT_TRUE(child.Forward() == Vec3(1, 0, 0));

    child.SetParent(nullptr);  // keeps its world place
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

TEST_F(CoreFixture, PosesFoundWithAMemoAreTheSameBitsAsWithout) {
    // Six parents (more than the memo keeps), each with children and grandchildren, every level
    // turned, scaled and moved.
    std::vector<const SceneObject*> objects;
    for (int p = 0; p < 6; ++p) {
        SceneObject& parent = scene().CreateObject("p");
        parent.localPosition = {0.3f * p, 1.7f, -2.1f};
        parent.localRotation = Quat::Euler(10.0f * p, 33.0f, 7.0f);
        parent.localScale = {1.1f, 0.9f, 1.3f};
        objects.push_back(&parent);
        for (int c = 0; c < 3; ++c) {
            SceneObject& child = scene().CreateObject("c", &parent);
            child.localPosition = {0.1f, 0.2f * c, 0.7f};
            child.localRotation = Quat::Euler(0.0f, 17.0f * c, 3.0f);
            child.localScale = {0.5f, 1.5f, 0.75f};
            SceneObject& leaf = scene().CreateObject("g", &child);
            leaf.localPosition = {1.0f / 3.0f, 0.0f, 0.1f};
            leaf.localRotation = Quat::Euler(41.0f, 0.0f, 0.0f);
            objects.push_back(&child);
            objects.push_back(&leaf);
        }
    }
    const auto expectSame = [](const SceneObject::Pose& a, const SceneObject::Pose& b) {
        const float got[] = {a.position.x, a.position.y, a.position.z, a.rotation.x, a.rotation.y,
                             a.rotation.z, a.rotation.w, a.scale.x, a.scale.y, a.scale.z};
        const float want[] = {b.position.x, b.position.y, b.position.z, b.rotation.x, b.rotation.y,
                              b.rotation.z, b.rotation.w, b.scale.x, b.scale.y, b.scale.z};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(got[i], want[i]) << "value " << i;
        }
    };
    // In hierarchy order, where siblings share their parents, and backwards.
    SceneObject::PoseMemo forward;
    for (const SceneObject* object : objects) {
        expectSame(object->WorldPose(forward), object->WorldPose());
    }
    SceneObject::PoseMemo backward;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        expectSame((*it)->WorldPose(backward), (*it)->WorldPose());
    }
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
    EXPECT_EQ(log, (std::vector<std::string>{"destroy ball"})) << "it goes with the box, not updated under it";
}

}  // namespace
}  // namespace tt::test
