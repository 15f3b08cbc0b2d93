// Two fresh worlds given the same commands in the same order end bit-identical, contact reports
// included: the sim mode's reproducible runs rest on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

using test::Ball;
using test::Box;
using test::Ground;

// What one run leaves behind for comparison. Positions and rotations share an index and cover only
// the balls still present at the end; begins holds the reports of the whole run in step order.
struct Recording {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<ContactBegin> begins;
};

// Balls thrown into a walled pen with a moving kinematic paddle, gravity switches, trigger
// switches and removals on the way.
Recording Play(int steps) {
    // Each call builds its own world, so the second run can inherit nothing from the first.
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    bodies.push_back(world.AddBody(Ground(1)));
    bodies.push_back(world.AddBody(Box({0.0f, 1.0f, 6.0f}, {12.0f, 2.0f, 0.5f}, 2)));
    bodies.push_back(world.AddBody(Box({6.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 12.0f}, 3)));
    bodies.push_back(world.AddBody(Box({-6.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 12.0f}, 4)));
    bodies.push_back(world.AddBody(test::TriggerBox({0.0f, 0.5f, 3.0f}, {3.0f, 1.0f, 3.0f}, 5)));
    const BodyId paddle = world.AddBody(Box({0.0f, 0.5f, -3.0f}, {2.0f, 1.0f, 0.5f}, 6, BodyKind::Kinematic));
    bodies.push_back(paddle);
    std::vector<BodyId> balls;
    for (int i = 0; i < 12; ++i) {
        // Balls are 0.7 apart in x, wider than their 0.5 diameter, so none overlap at the start.
        // Their heights cycle through 1.0, 1.3 and 1.6.
        BodyDesc desc = Ball({-4.0f + 0.7f * static_cast<float>(i), 1.0f + 0.3f * static_cast<float>(i % 3), -4.0f},
                             100 + static_cast<std::uint64_t>(i));
        desc.restitution = 0.5f;
        desc.friction = 0.4f;
        balls.push_back(world.AddBody(desc));
    }

    Recording run;
    for (int step = 0; step < steps; ++step) {
        const int ballIndex = step % static_cast<int>(balls.size());
        // Since 7 and 12 share no factor, the pushes reach every ball in turn: 0, 7, 2, 9 and so
        // on. The HasBody check is needed because ball 5 is removed at step 120 and its turn comes
        // again at step 161.
        if (step % 7 == 0 && world.HasBody(balls[ballIndex])) {
            world.AddForce(balls[ballIndex], {40.0f * static_cast<float>(ballIndex % 3 - 1), 150.0f, 300.0f});
        }
        if (step == 50) {
            world.SetUseGravity(balls[3], false);
            world.SetTrigger(balls[4], true);
        }
        if (step == 120) {
            world.SetUseGravity(balls[3], true);
            world.SetTrigger(balls[4], false);
            world.RemoveBody(balls[5]);
        }
        // The paddle's path depends on the step number alone. A clock or a random source here
        // would make the two runs differ.
        const float x = 4.0f * std::sin(0.05f * static_cast<float>(step));
        world.SetTransform(paddle, {x, 0.5f, -3.0f}, Quat::Euler(0.0f, 10.0f * x, 0.0f));
        world.Step();
        run.begins.insert(run.begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
    for (BodyId ball : balls) {
        if (world.HasBody(ball)) {
            run.positions.push_back(world.Position(ball));
            run.rotations.push_back(world.Rotation(ball));
        }
    }
    return run;
}

TEST(Determinism, SameCommandsGiveBitIdenticalWorlds) {
    constexpr int steps = 400;
    const Recording first = Play(steps);
    const Recording second = Play(steps);
    // 12 balls minus the one removed. As an ASSERT it also guards the indexing below.
    ASSERT_EQ(first.positions.size(), 11u);
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        EXPECT_TRUE(first.positions[i].IsIdentical(second.positions[i]))
            << i << ": " << first.positions[i] << " vs " << second.positions[i];
        // Compares the bytes, so even 0 and -0 count as different, which a comparison with == or a
        // tolerance would let through.
        EXPECT_EQ(std::memcmp(&first.rotations[i], &second.rotations[i], sizeof(Quat)), 0) << i;
    }
    // The reports must agree in number and order as well as content, as they are compared index by
    // index.
    ASSERT_EQ(first.begins.size(), second.begins.size());
    for (std::size_t i = 0; i < first.begins.size(); ++i) {
        EXPECT_EQ(first.begins[i].userA, second.begins[i].userA) << i;
        EXPECT_EQ(first.begins[i].userB, second.begins[i].userB) << i;
        EXPECT_EQ(first.begins[i].isTrigger, second.begins[i].isTrigger) << i;
    }
    // The scene really moved: the balls collided and crossed the trigger.
    EXPECT_GT(first.begins.size(), 20u);
}

}  // namespace
}  // namespace tt
