// Cost of one physics step: 30 bouncing balls in a pen with 40 static and kinematic boxes, once
// in a bare Bullet world and once through tt::PhysicsWorld with its contact collection; prints
// the overhead ratio of the wrapper.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareBullet.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/MemoryStore.h"

namespace {

constexpr float fixedStep = 0.02f;
constexpr int ballCount = 30;
constexpr int moverCount = 10;
constexpr float ballRadius = 0.25f;

struct BoxLayout {
    tt::Vec3 position;
    tt::Vec3 size;
    bool isKinematic;
};

// The pen (floor and four walls), 25 static blocks on a grid and 10 kinematic paddles: 40 boxes.
std::vector<BoxLayout> SceneBoxes() {
    std::vector<BoxLayout> boxes;
    boxes.push_back({{0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, false});
    boxes.push_back({{0.0f, 2.0f, 10.0f}, {20.0f, 4.0f, 0.5f}, false});
    boxes.push_back({{0.0f, 2.0f, -10.0f}, {20.0f, 4.0f, 0.5f}, false});
    boxes.push_back({{10.0f, 2.0f, 0.0f}, {0.5f, 4.0f, 20.0f}, false});
    boxes.push_back({{-10.0f, 2.0f, 0.0f}, {0.5f, 4.0f, 20.0f}, false});
    // Five columns by five rows, 3 apart: block 7 has column 2 and row 1, so it stands at x 0, z
    // -3. Its centre at 0.5 puts its underside on the floor's top at 0.
    for (int i = 0; i < 25; ++i) {
        const float x = -6.0f + 3.0f * static_cast<float>(i % 5);
        const float z = -6.0f + 3.0f * static_cast<float>(i / 5);
        boxes.push_back({{x, 0.5f, z}, {1.0f, 1.0f, 1.0f}, false});
    }
    // The paddles' centres are 1.8 apart and each is 1 wide, and MoverPosition shifts them by the
    // same amount, so the 0.8 between neighbours never changes.
    for (int i = 0; i < moverCount; ++i) {
        boxes.push_back({{-8.0f + 1.8f * static_cast<float>(i), 0.25f, 8.0f}, {1.0f, 0.5f, 1.0f}, true});
    }
    return boxes;
}

tt::Vec3 BallStart(int i) {
    return {-7.5f + 0.5f * static_cast<float>(i % 30), 1.0f + 0.6f * static_cast<float>(i % 4),
            -8.0f + 0.5f * static_cast<float>(i % 7)};
}

// Depends on the step number alone, so each world gives the same kick at the same step: 6 m/s up,
// with a sideways part that varies.
tt::Vec3 BallKick(int i) {
    return {3.0f * std::sin(static_cast<float>(i)), 6.0f, 3.0f * std::cos(static_cast<float>(i) * 1.3f)};
}

/// Where mover `i` is at `step`: sliding to and fro along x.
tt::Vec3 MoverPosition(const BoxLayout& box, int step) {
    // Measured from the start position, not from the last one, so no error builds up. One swing to
    // and fro takes about 126 steps (2 pi / 0.05), some 2.5 seconds, and reaches 1.5 either side.
    return box.position + tt::Vec3{1.5f * std::sin(0.05f * static_cast<float>(step)), 0.0f, 0.0f};
}

/// Sanity check of the scene: the balls stay inside the walls.
bool IsInPen(tt::Vec3 p) { return std::abs(p.x) < 10.0f && std::abs(p.z) < 10.0f && p.y > 0.0f; }

tt::Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// Every step one ball (in turn) gets a kick, so the pen never comes to rest.
bool IsKickStep(int step) { return step % 3 == 0; }

// --- bare Bullet, configured as PhysicsWorld configures its bodies ---

struct BareWorld : tt::bench::BareBullet {
    std::vector<btRigidBody*> balls;
    std::vector<std::pair<btRigidBody*, BoxLayout>> movers;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        for (const BoxLayout& box : SceneBoxes()) {
            // Bullet's box shape takes half extents: the floor's 20 x 1 x 20 becomes 10 x 0.5 x
            // 10.
            auto shape = std::make_unique<btBoxShape>(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f);
            btRigidBody* body = Add(shape.get(), box.position, 0.0f);
            // As the engine makes a collider without a rigid body: kinematic, no bounce, free
            // to sleep while it does not move.
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            if (box.isKinematic) {
                movers.push_back({body, box});
            }
            shapes.push_back(std::move(shape));
        }
        auto sphere = std::make_unique<btSphereShape>(ballRadius);
        for (int i = 0; i < ballCount; ++i) {
            btRigidBody* ball = Add(sphere.get(), BallStart(i), 1.0f);
            ball->setRestitution(0.8f);
            ball->setDamping(0.0f, 0.05f);
            // A ball that would move more than 0.125 in one step, so faster than 6.25 m/s, is
            // swept with a sphere of radius 0.2, lest it pass through a thin wall between steps.
            // Some kicks alone reach that speed.
            ball->setCcdMotionThreshold(ballRadius * 0.5f);
            ball->setCcdSweptSphereRadius(ballRadius * 0.8f);
            balls.push_back(ball);
        }
        shapes.push_back(std::move(sphere));
    }

    // Makes a body, keeps it and its motion state in the base's vectors, and returns a plain
    // pointer, which stays good when the vectors grow, as they hold unique_ptrs. Mass 0 makes a
    // body that forces do not move, and its inertia stays zero.
    btRigidBody* Add(btCollisionShape* shape, tt::Vec3 position, float mass) {
        btTransform transform;
        transform.setIdentity();
        transform.setOrigin(btVector3(position.x, position.y, position.z));
        states.push_back(std::make_unique<btDefaultMotionState>(transform));
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape, inertia);
        info.m_friction = 0.6f;  // as PhysicsWorld's default
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    // Paddles move first, so the step sees their new places; then comes the kick, then one
    // simulation step. WrappedWorld::Step keeps the same order.
    void Step(int step) {
        for (auto& [body, box] : movers) {
            const tt::Vec3 p = MoverPosition(box, step);
            btTransform transform;
            transform.setIdentity();
            transform.setOrigin(btVector3(p.x, p.y, p.z));
            // For a kinematic body Bullet reads the motion state during the step and works out a
            // velocity from the change, so a paddle pushes the balls it meets instead of just
            // appearing in a new place.
            body->getMotionState()->setWorldTransform(transform);
            // A sleeping kinematic body would be passed over; `true` forces the wake-up, which
            // Bullet otherwise refuses for kinematic bodies.
            body->activate(true);
        }
        if (IsKickStep(step)) {
            const tt::Vec3 kick = BallKick(step);
            // On a kick step, step / 3 is the kick's number, and each ball's turn comes round
            // every 90 steps: step 93 is kick 31 and goes to ball 1.
            btRigidBody* ball = balls[static_cast<std::size_t>(step / 3 % ballCount)];
            ball->setLinearVelocity(btVector3(kick.x, kick.y, kick.z));
            ball->activate(true);
        }
        // With 0 as the most substeps, Bullet takes exactly one step of the given length, with no
        // catching up or interpolation, so each call costs one step.
        world.stepSimulation(fixedStep, 0);
    }
};

// --- the same scene through tt::PhysicsWorld ---

struct WrappedWorld {
    tt::PhysicsWorld world{fixedStep};
    std::vector<tt::BodyId> balls;
    std::vector<std::pair<tt::BodyId, BoxLayout>> movers;

    WrappedWorld() {
        std::uint64_t userId = 1;
        for (const BoxLayout& box : SceneBoxes()) {
            tt::BodyDesc desc;
            desc.kind = tt::BodyKind::Kinematic;
            desc.shape.size = box.size;
            desc.position = box.position;
            desc.userId = userId++;
            const tt::BodyId id = world.AddBody(desc);
            if (box.isKinematic) {
                movers.push_back({id, box});
            }
        }
        for (int i = 0; i < ballCount; ++i) {
            // What is not set here is left to PhysicsWorld. BareWorld writes friction, damping and
            // sweep out by hand, so a change to the wrapper's values has to be repeated there for
            // the ratio to stay fair.
            tt::BodyDesc desc;
            desc.kind = tt::BodyKind::Dynamic;
            desc.shape.shape = tt::ColliderShape::Sphere;
            desc.shape.radius = ballRadius;
            desc.position = BallStart(i);
            desc.restitution = 0.8f;
            desc.userId = userId++;
            balls.push_back(world.AddBody(desc));
        }
    }

    std::size_t Step(int step) {
        for (auto& [id, box] : movers) {
            world.SetTransform(id, MoverPosition(box, step), tt::Quat::Identity());
        }
        if (IsKickStep(step)) {
            world.SetVelocity(balls[static_cast<std::size_t>(step / 3 % ballCount)], BallKick(step));
        }
        world.Step();
        return world.ContactBegins().size();
    }
};

// --- the same scene as engine objects, one whole engine frame per step ---

/// Slides a paddle to and fro, as a tween would.
class Mover final : public tt::Component {
public:
    static constexpr const char* typeName = "Mover";
    const char* TypeName() const override { return typeName; }
    BoxLayout box;
    int step = 0;
    // Uses the count before raising it, so the first frame places the paddle for step 0, as the
    // other worlds do.
    void Update() override { Object().localPosition = MoverPosition(box, step++); }
};

/// Kicks one ball in turn every third frame, so the pen never comes to rest.
class Kicker final : public tt::Component {
public:
    static constexpr const char* typeName = "Kicker";
    const char* TypeName() const override { return typeName; }
    std::vector<tt::Rigidbody*> balls;
    int step = 0;
    void Update() override {
        if (IsKickStep(step)) {
            balls[static_cast<std::size_t>(step / 3 % ballCount)]->SetVelocity(BallKick(step));
        }
        ++step;
    }
};

struct EngineWorld {
    // The engine is built on this store, so the store is declared first and outlives it.
    tt::MemoryStore store;
    tt::Engine engine{store, [](tt::Engine& e, const std::string& name) {
                          auto scene = std::make_unique<tt::Scene>(e, name);
                          // The physics step is as long as the frame that RunFrame gets, which
                          // gives one physics step a frame.
                          tt::PhysicsSystem::AddTo(*scene, fixedStep);
                          return scene;
                      }};
    std::vector<tt::SceneObject*> balls;

    EngineWorld() {
        engine.LoadScene("Bench");
        tt::Scene& scene = *engine.ActiveScene();
        for (const BoxLayout& box : SceneBoxes()) {
            tt::SceneObject& object = scene.CreateObject("box");
            object.localPosition = box.position;
            object.localScale = box.size;
            object.AddComponent<tt::Collider>();
            if (box.isKinematic) {
                object.AddComponent<Mover>().box = box;
            }
        }
        auto& kicker = scene.CreateObject("kicker").AddComponent<Kicker>();
        for (int i = 0; i < ballCount; ++i) {
            tt::SceneObject& ball = scene.CreateObject("ball");
            ball.localPosition = BallStart(i);
            // The scale is the ball's diameter, 0.5, where the other two worlds take the radius.
            ball.localScale = {2.0f * ballRadius, 2.0f * ballRadius, 2.0f * ballRadius};
            ball.AddComponent<tt::Collider>().shape = "sphere";
            auto& body = ball.AddComponent<tt::Rigidbody>();
            body.bounciness = 0.8f;
            kicker.balls.push_back(&body);
            balls.push_back(&ball);
        }
    }

    void Step() { engine.RunFrame(fixedStep); }
};

// Both worlds run a warm-up first so the timed steps see a pen in motion, not the drop.
constexpr int warmUpSteps = 200;

// The step number runs on from the warm-up into the timed loop, so the paddles do not jump when
// timing starts. The balls are counted after the loop, outside the measured time.
void BM_BareBulletStep(benchmark::State& state) {
    BareWorld bare;
    int step = 0;
    for (; step < warmUpSteps; ++step) {
        bare.Step(step);
    }
    for (auto _ : state) {
        bare.Step(step++);
        benchmark::ClobberMemory();
    }
    int inPen = 0;
    for (const btRigidBody* ball : bare.balls) {
        inPen += IsInPen(FromBullet(ball->getWorldTransform().getOrigin())) ? 1 : 0;
    }
    state.counters["ballsInPen"] = inPen;
    state.counters["manifolds"] = bare.dispatcher.getNumManifolds();
}
BENCHMARK(BM_BareBulletStep);

void BM_PhysicsWorldStep(benchmark::State& state) {
    WrappedWorld wrapped;
    int step = 0;
    for (; step < warmUpSteps; ++step) {
        wrapped.Step(step);
    }
    std::size_t begins = 0;
    for (auto _ : state) {
        begins += wrapped.Step(step++);
        benchmark::ClobberMemory();
    }
    int inPen = 0;
    for (tt::BodyId ball : wrapped.balls) {
        inPen += IsInPen(wrapped.world.Position(ball)) ? 1 : 0;
    }
    state.counters["ballsInPen"] = inPen;
    // Averaged over the timed steps only: 600 contacts begun in 300 steps show as 2.
    state.counters["beginsPerStep"] = benchmark::Counter(static_cast<double>(begins), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsWorldStep);

/// Bullet's own time per frame inside the last engine-frame run, in microseconds.
double engineBulletUs = 0.0;

void BM_EngineFrame(benchmark::State& state) {
    EngineWorld world;
    for (int step = 0; step < warmUpSteps; ++step) {
        world.Step();
    }
    auto& system = *tt::PhysicsSystem::Of(*world.engine.ActiveScene());
    // This time adds up over the world's life, so the warm-up's part is taken off below.
    const double bulletBefore = system.World().BulletSeconds();
    for (auto _ : state) {
        world.Step();
        benchmark::ClobberMemory();
    }
    int inPen = 0;
    for (const tt::SceneObject* ball : world.balls) {
        inPen += IsInPen(ball->Position()) ? 1 : 0;
    }
    state.counters["ballsInPen"] = inPen;
    // Bullet's share of these very frames: the rest is the engine's own cost.
    const double bulletPerFrame = (system.World().BulletSeconds() - bulletBefore) / static_cast<double>(state.iterations());
    state.counters["bulletUs"] = bulletPerFrame * 1e6;
    // Each call of this benchmark overwrites it, so the reporter finds the value of the last call.
    engineBulletUs = bulletPerFrame * 1e6;
}
BENCHMARK(BM_EngineFrame);

/// Console output plus the ratio of the two step costs at the end (the medians when the run
/// has repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Notes the times as runs arrive and leaves the printing to the base. Single runs and medians
    // are filed under the same function name, so Time can look up both by one key; a later run
    // overwrites an earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                lastTimes[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medianTimes[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double bare = Time("BM_BareBulletStep");
        const double wrapped = Time("BM_PhysicsWorldStep");
        // A time of 0 means the benchmark did not run, as under a filter; the line is then left
        // out, and with it a division by zero. Times of 50000 and 55000 ns give 50.0 us, 55.0 us
        // and a ratio of 1.100.
        if (bare > 0.0 && wrapped > 0.0) {
            std::printf("step of %d balls + 40 boxes: bare Bullet %.1f us, PhysicsWorld %.1f us, overhead ratio %.3f\n",
                        ballCount, bare / 1000.0, wrapped / 1000.0, wrapped / bare);
        }
        const double frame = Time("BM_EngineFrame");
        // The percentage is what the frame takes beyond Bullet: 80 us a frame with 64 us in Bullet
        // gives 80 / 64 - 1, so 25.0 %.
        if (frame > 0.0 && engineBulletUs > 0.0) {
            // Bullet's step inside the engine frames is the bare cost of that frame's world.
            std::printf(
                "engine frame (updates, sync, one step, reports, routines): %.1f us, of which Bullet's step "
                "%.1f us: engine overhead over bare Bullet %.1f %%\n",
                frame / 1000.0, engineBulletUs, (frame / 1000.0 / engineBulletUs - 1.0) * 100.0);
        }
    }

private:
    // The median, if there is one, is steadier than a single run; without it the last run counts,
    // and 0 says there was none.
    double Time(const std::string& name) const {
        if (const auto median = medianTimes.find(name); median != medianTimes.end()) {
            return median->second;
        }
        const auto last = lastTimes.find(name);
        return last != lastTimes.end() ? last->second : 0.0;
    }

    // In the benchmarks' time unit, nanoseconds.
    std::map<std::string, double> lastTimes;
    std::map<std::string, double> medianTimes;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the flags it knows out of argv and lowers argc, so what is left for the next check is
    // unknown to it.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
