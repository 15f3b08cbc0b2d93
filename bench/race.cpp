// What a race costs, as ratios measured in one run:
// - whole races (set-up included) on every level and several seeds, with the opponents and the
//   autoplay bot, in simulated seconds per wall-clock second ("times real time");
// - the game's wall-clock cost per physics step beside a bare Bullet world built from a
//   snapshot of the same race's bodies at the same moment (the same sleeping states, bounds
//   updates and pools), stepped on its own, once with Bullet's own collision algorithms and
//   once with the game's exact sphere-box trigger test, and beside Bullet's share of the frame;
// - a session's set-up, reading the content afresh and on the content shared by the session
//   before it.
// Rounds of the two kinds alternate, and the figures are minimums over rounds, because the
// machine may be shared.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "bench/BareBullet.h"
#include "bench/Rounds.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plays autoplay races through tt::SimSession and times them, along with their physics steps and
// their set-up. Each benchmark does one iteration per round, and its best result is kept in
// file-level variables that outlive the round. For the step comparison, StepRound takes a snapshot
// of a running race, times a window of game frames, builds a BareWorld from the snapshot and times
// as many bare steps. main prints the results after RunInRounds returns and skips those whose
// variable still has its starting value, 0 or infinity.
constexpr float frameTime = 1.0f / 60.0f;
constexpr int seedCount = 3;

// The count serves as the highest level number, as callers loop from 1 to it, so the level files
// need to be numbered without gaps. A missing directory makes the iterator throw.
int LevelCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TT_CONTENT_DIR) / "levels")) {
        count += entry.path().extension() == ".json" ? 1 : 0;
    }
    return count;
}

tt::SessionConfig RaceConfig(int level, unsigned long long seed) {
    tt::SessionConfig config;
    config.level = level;
    config.seed = seed;
    config.frameTime = frameTime;
    config.isAutoplay = true;
    config.isUntilFinished = true;
    config.maxSeconds = 120.0;
    config.contentDir = TT_CONTENT_DIR;
    return config;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// --- a bare Bullet world holding the bodies of a snapshot ---

btVector3 ToBullet(tt::Vec3 v) { return {v.x, v.y, v.z}; }

struct BareWorld : tt::bench::BareBullet {
    BareWorld(const std::vector<tt::BodySnapshot>& snapshot, tt::Vec3 gravity, bool isExactTriggers) {
        if (isExactTriggers) {
            UseExactTriggers();
        }
        world.setGravity(ToBullet(gravity));
        for (const tt::BodySnapshot& state : snapshot) {
            Add(state, gravity);
        }
    }

    /// The body as the game's world had it at the snapshot: its kind, velocity, flags and
    /// sweeping, and whether it slept (and how long it had been still), so that both worlds
    /// simulate the same bodies from the same moment.
    void Add(const tt::BodySnapshot& state, tt::Vec3 gravity) {
        const tt::BodyDesc& desc = state.desc;
        const tt::Vec3 scale{std::abs(desc.scale.x), std::abs(desc.scale.y), std::abs(desc.scale.z)};
        std::unique_ptr<btCollisionShape> shape;
        btScalar inner = 0;
        switch (desc.shape.shape) {
            case tt::ColliderShape::Box: {
                const tt::Vec3 half = desc.shape.size.Scaled(scale) * 0.5f;
                shape = std::make_unique<btBoxShape>(ToBullet(half));
                inner = std::min({half.x, half.y, half.z});
                break;
            }
            case tt::ColliderShape::Sphere:
                inner = desc.shape.radius * std::max({scale.x, scale.y, scale.z});
                shape = std::make_unique<btSphereShape>(inner);
                break;
            case tt::ColliderShape::Capsule: {
                inner = desc.shape.radius * std::max(scale.x, scale.z);
                shape = std::make_unique<btCapsuleShape>(inner, std::max(0.0f, desc.shape.height * scale.y - 2.0f * inner));
                break;
            }
        }
        btCollisionShape* root = shape.get();
        const tt::Vec3 center = desc.shape.center;
        if (center.x != 0.0f || center.y != 0.0f || center.z != 0.0f) {
            auto compound = std::make_unique<btCompoundShape>(false, 1);
            btTransform offset;
            offset.setIdentity();
            offset.setOrigin(ToBullet(center.Scaled(desc.scale)));
            compound->addChildShape(offset, shape.get());
            root = compound.get();
            shapes.push_back(std::move(shape));
            shape = std::move(compound);
        }
        const bool isDynamic = desc.kind == tt::BodyKind::Dynamic;
        const tt::Quat q = desc.rotation.Normalized();
        states.push_back(
            std::make_unique<btDefaultMotionState>(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(desc.position))));
        btVector3 inertia(0, 0, 0);
        if (isDynamic) {
            root->calculateLocalInertia(desc.mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(isDynamic ? desc.mass : 0.0f, states.back().get(), root, inertia);
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        if (desc.kind == tt::BodyKind::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        if (desc.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        body->setCollisionFlags(flags);
        if (isDynamic) {
            body->setLinearVelocity(ToBullet(state.velocity));
            body->setAngularVelocity(ToBullet(state.angularVelocity));
            if (desc.freezeRotation) {
                body->setAngularFactor(0.0f);
            }
            if (!desc.isTrigger) {
                body->setCcdMotionThreshold(inner * 0.5f);
                body->setCcdSweptSphereRadius(inner * 0.8f);
            }
        }
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(body.get());
        body->setGravity(isDynamic && desc.useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
        body->forceActivationState(state.isSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
        body->setDeactivationTime(state.stillSeconds);
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }
};

// --- the rounds ---

/// Whole races on every level and seed: simulated seconds, wall seconds.
std::pair<double, double> RaceRound(int levels, long long* frames) {
    double simulated = 0.0;
    const auto begin = Clock::now();
    for (int level = 1; level <= levels; ++level) {
        for (int seed = 1; seed <= seedCount; ++seed) {
            tt::GameSession session(RaceConfig(level, static_cast<unsigned long long>(seed)));
            const tt::SimResult result = session.Run();
            simulated += result.seconds;
            *frames += result.frames;
        }
    }
    return {simulated, Seconds(Clock::now() - begin)};
}

struct StepCosts {
    double gameSecondsPerStep = std::numeric_limits<double>::infinity();
    double bareSecondsPerStep = std::numeric_limits<double>::infinity();
    double bodies = 0.0;
};

constexpr int windowFrames = 60;  // 50 physics steps at 1/60 s a frame
// Two seconds of race time at 60 frames a second.
constexpr int firstSnapshotFrame = 120;
// Longer than a window, so windows do not overlap: they start at frames 120, 360, 600 and so on.
constexpr int snapshotEvery = 240;

/// One race of `level`: at every snapshot moment, the game's next `windowFrames` frames and
/// a bare world of the same bodies stepped as often. Sums over the race's windows.
void StepRound(int level, unsigned long long seed, double& gameSeconds, double& bareSeconds, double& bareExactSeconds,
               double& gameBulletSeconds, long long& steps, long long& bodies, long long& snapshots) {
    tt::GameSession session(RaceConfig(level, seed));
    while (!session.IsDone()) {
        const long long frame = session.FrameCount();
        if (frame < firstSnapshotFrame || (frame - firstSnapshotFrame) % snapshotEvery != 0) {
            session.Step();
            continue;
        }
        tt::Scene& scene = *session.GetEngine().ActiveScene();
        tt::PhysicsSystem* system = tt::PhysicsSystem::Of(scene);
        if (system == nullptr) {
            session.Step();
            continue;
        }
        const std::vector<tt::BodySnapshot> snapshot = system->World().Snapshot();
        const double timeBefore = scene.Time();
        const double bulletBefore = system->World().BulletSeconds();
        const auto gameBegin = Clock::now();
        int stepped = 0;
        while (stepped < windowFrames && !session.IsDone()) {
            session.Step();
            ++stepped;
        }
        const double gameWall = Seconds(Clock::now() - gameBegin);
        const bool isSameScene = session.GetEngine().ActiveScene() == &scene;
        const double gameBullet = isSameScene ? system->World().BulletSeconds() - bulletBefore : 0.0;
        const double timeAfter = isSameScene ? scene.Time() : timeBefore + stepped * frameTime;
        const long long windowSteps = std::llround((timeAfter - timeBefore) / scene.FixedStep());
        if (windowSteps <= 0 || !isSameScene) {
            continue;  // the scene (and its world) went within the window
        }
        for (const bool isExactTriggers : {false, true}) {
            BareWorld bare(snapshot, scene.Gravity(), isExactTriggers);
            const auto bareBegin = Clock::now();
            for (long long i = 0; i < windowSteps; ++i) {
                bare.world.stepSimulation(scene.FixedStep(), 0);
            }
            (isExactTriggers ? bareExactSeconds : bareSeconds) += Seconds(Clock::now() - bareBegin);
        }
        gameSeconds += gameWall;
        gameBulletSeconds += gameBullet;
        steps += windowSteps;
        bodies += static_cast<long long>(snapshot.size());
        ++snapshots;
    }
}

double bestTimesRealTime = 0.0;
double bestStepRatio = std::numeric_limits<double>::infinity();
double bestGameStepUs = 0.0;
double bestBareStepUs = 0.0;
double bestGameBulletStepUs = 0.0;
double bestBareExactStepUs = 0.0;
double bestBodies = 0.0;

void BM_WholeRaces(benchmark::State& state) {
    const int levels = LevelCount();
    double simulated = 0.0;
    double wall = 0.0;
    long long frames = 0;
    // A round has a single iteration, so the best value over rounds can't live in state and goes
    // to the file-level variable.
    for (auto _ : state) {
        const auto [roundSimulated, roundWall] = RaceRound(levels, &frames);
        simulated += roundSimulated;
        wall += roundWall;
        bestTimesRealTime = std::max(bestTimesRealTime, roundSimulated / roundWall);
    }
    state.counters["timesRealTime"] = simulated / wall;
    state.counters["races"] = static_cast<double>(levels * seedCount);
    // Total wall time over the frames of all races, set-up included.
    state.counters["usPerFrame"] = wall / static_cast<double>(frames) * 1e6;
}
// One iteration already plays every level with every seed, so the library is kept from choosing a
// count of its own.
BENCHMARK(BM_WholeRaces)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StepVsBareBullet(benchmark::State& state) {
    const int levels = LevelCount();
    for (auto _ : state) {
        double game = 0.0;
        double bare = 0.0;
        double bareExact = 0.0;
        double gameBullet = 0.0;
        long long steps = 0;
        long long bodies = 0;
        long long snapshots = 0;
        for (int level = 1; level <= levels; ++level) {
            StepRound(level, 2, game, bare, bareExact, gameBullet, steps, bodies, snapshots);
        }
        const double ratio = game / bare;
        const double perStep = 1e6 / static_cast<double>(steps);
        if (ratio < bestStepRatio) {
            bestStepRatio = ratio;
            bestGameStepUs = game * perStep;
            bestBareStepUs = bare * perStep;
            bestBareExactStepUs = bareExact * perStep;
            bestGameBulletStepUs = gameBullet * perStep;
            bestBodies = static_cast<double>(bodies) / static_cast<double>(snapshots);
        }
        state.counters["gameUsPerStep"] = game * perStep;
        state.counters["bareUsPerStep"] = bare * perStep;
        state.counters["bareExactTriggersUsPerStep"] = bareExact * perStep;
        state.counters["bulletInGameUsPerStep"] = gameBullet * perStep;
        state.counters["ratio"] = ratio;
        state.counters["bodiesPerSnapshot"] = static_cast<double>(bodies) / static_cast<double>(snapshots);
    }
}
BENCHMARK(BM_StepVsBareBullet)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double bestFreshSetUpSeconds = std::numeric_limits<double>::infinity();
double bestSharedSetUpSeconds = std::numeric_limits<double>::infinity();

/// A session's set-up on every level: reading the content afresh (as the first session of a
/// process does), and on the content the session before it read.
void BM_SessionSetUp(benchmark::State& state) {
    const int levels = LevelCount();
    { tt::GameSession warm(RaceConfig(1, 1)); }  // leaves shared content behind
    for (auto _ : state) {
        double fresh = 0.0;
        double shared = 0.0;
        for (int level = 1; level <= levels; ++level) {
            auto begin = Clock::now();
            {
                auto content = std::make_shared<tt::GameContent>(TT_CONTENT_DIR);
                content->ReadLevelsWhenPlayed();  // as a `sim` process reads it
                tt::GameSession session(RaceConfig(level, 1), std::move(content));
                fresh += Seconds(Clock::now() - begin);
            }
            begin = Clock::now();
            {
                tt::GameSession session(RaceConfig(level, 1));
                shared += Seconds(Clock::now() - begin);
            }
        }
        bestFreshSetUpSeconds = std::min(bestFreshSetUpSeconds, fresh / levels);
        bestSharedSetUpSeconds = std::min(bestSharedSetUpSeconds, shared / levels);
        state.counters["freshMs"] = fresh / levels * 1e3;
        state.counters["sharedMs"] = shared / levels * 1e3;
    }
}
BENCHMARK(BM_SessionSetUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!tt::bench::RunInRounds(argc, argv, 3)) {
        return 1;
    }
    if (bestTimesRealTime > 0.0) {
        std::printf("whole races (%d levels x %d seeds, set-up included): best round %.0f times real time\n", LevelCount(),
                    seedCount, bestTimesRealTime);
    }
    if (std::isfinite(bestStepRatio)) {
        std::printf(
            "cost per physics step (%.0f bodies a snapshot), best round: the game's frame %.1f us; a bare Bullet world "
            "of the same bodies with the same sleeping states, bounds updates and pools %.1f us (ratio %.2f), and "
            "with the game's exact sphere-box trigger test too %.1f us (ratio %.2f); Bullet's own step inside the "
            "game %.1f us (ratio %.2f)\n",
            bestBodies, bestGameStepUs, bestBareStepUs, bestStepRatio, bestBareExactStepUs,
            bestGameStepUs / bestBareExactStepUs, bestGameBulletStepUs, bestGameStepUs / bestGameBulletStepUs);
    }
    if (std::isfinite(bestFreshSetUpSeconds)) {
        std::printf(
            "a session's set-up, mean of the levels: %.1f ms reading the content, %.1f ms on shared content (best round)\n",
            bestFreshSetUpSeconds * 1e3, bestSharedSetUpSeconds * 1e3);
    }
    return 0;
}
