// Knocking obstacles out of the player's current column: what goes, what sinks and by how
// much, the drop over 0.3 s with ease-out, the lock while the box sinks, TNT's neighbours and
// its explosion, and hits that must not count.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/levels/PlayerParent.h"
#include "game/player/PlayerController.h"
#include "platform/core/TweenSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

const Vec3 farPoint{1000.0f, 1000.0f, 1000.0f};
constexpr const char* P = "ObstacleCube";
constexpr const char* TNT = "TNT";

struct ColumnCase {
    const char* name;
    std::vector<std::string> column;  // bottom first, each 1 unit high
    int hit;
    std::vector<int> remaining;  // what stays listed, by original position
    std::vector<int> sinking;    // what stood above the gap, by original position
    float sink;
};

void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.name; }

class ColumnTest : public GameFixture, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnTest, TheHitClearsItsGroupAndLowersWhatStoodAbove) {
    const ColumnCase& c = GetParam();
    LevelSpec layout;
    layout.boxes[0].column = c.column;
    layout.boxes[0].capacity = 5;
    Play(layout);
    const int n = static_cast<int>(c.column.size());
    const bool isTnt = c.column[static_cast<std::size_t>(c.hit)] == TNT;
    SceneObject& boxObj = boxObject(0);
    const Vec3 boxStart = boxObj.Position();
    ASSERT_FLOAT_EQ(boxStart.y, static_cast<float>(n) + 0.5f);
    std::vector<ObjectRef> column;
    std::vector<Vec3> starts;
    for (int i = 0; i < n; ++i) {
        column.emplace_back(obstacle(0, i));
        starts.push_back(obstacle(0, i).Position());
    }
    const Vec3 hitAt = starts[static_cast<std::size_t>(c.hit)];
    auto isSinking = [&](int i) { return std::find(c.sinking.begin(), c.sinking.end(), i) != c.sinking.end(); };

    const ObjectRef ball = HitWithBall(obstacle(0, c.hit));
    EXPECT_FALSE(ball) << "the ball that counts is destroyed with the obstacle";
    PlayerController& controller = player();
    EXPECT_EQ(controller.isCollidedWithTNT, isTnt);
    EXPECT_EQ(controller.isCollidedWithObstacle, !isTnt);
    const Vec3 target = boxStart - Vec3{0.0f, c.sink, 0.0f};
    EXPECT_TRUE((isTnt ? controller.tntTargetPos : controller.obstacleTargetPos) == target);
    EXPECT_TRUE((isTnt ? controller.obstacleTargetPos : controller.tntTargetPos) == farPoint);

    // The list and the objects: the group is gone at once, the rest stays listed in order.
    ASSERT_EQ(box(0).obstacles.size(), c.remaining.size());
    for (std::size_t k = 0; k < c.remaining.size(); ++k) {
        EXPECT_EQ(box(0).obstacles[k].Get(), column[static_cast<std::size_t>(c.remaining[k])].Get()) << "entry " << k;
    }
    for (int i = 0; i < n; ++i) {
        const bool isListed = std::find(c.remaining.begin(), c.remaining.end(), i) != c.remaining.end();
        EXPECT_EQ(static_cast<bool>(column[static_cast<std::size_t>(i)]), isListed) << "obstacle " << i;
    }

    // The drop: quadratic ease-out over 0.3 s, sampled after 1, 5 and 10 frames of it.
    for (int frames : {1, 5, 10}) {
        const float eased = TweenSystem::EaseOutQuad(static_cast<float>(frames) * frameTime / 0.3f);
        EXPECT_NEAR(boxObj.Position().y, boxStart.y - c.sink * eased, 1e-4f) << "box after " << frames << " frames";
        for (int i = 0; i < n; ++i) {
            if (SceneObject* o = column[static_cast<std::size_t>(i)].Get()) {
                const float drop = isSinking(i) ? c.sink * eased : 0.0f;
                EXPECT_NEAR(o->Position().y, starts[static_cast<std::size_t>(i)].y - drop, 1e-4f)
                    << "obstacle " << i << " after " << frames << " frames";
            }
        }
        Frames(frames == 1 ? 4 : frames == 5 ? 5 : 4);
    }
    // 14 frames after the hit the box is still on its way; the lock holds.
    EXPECT_TRUE(controller.isCollidedWithTNT || controller.isCollidedWithObstacle) << "released before arrival";
    Frames(3);
    EXPECT_TRUE(boxObj.Position() == target);
    EXPECT_FALSE(controller.isCollidedWithTNT);
    EXPECT_FALSE(controller.isCollidedWithObstacle);
    for (int i = 0; i < n; ++i) {
        if (SceneObject* o = column[static_cast<std::size_t>(i)].Get()) {
            const Vec3 expected = starts[static_cast<std::size_t>(i)] - Vec3{0.0f, isSinking(i) ? c.sink : 0.0f, 0.0f};
            EXPECT_TRUE(o->Position() == expected) << "obstacle " << i << " at " << o->Position();
        }
    }

    // Only TNT makes a noise, a haptic and an explosion 1.25 in front of it.
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), isTnt ? 1 : 0);
    EXPECT_EQ(CountEvents("haptic", "mediumImpact"), isTnt ? 1 : 0);
    ASSERT_EQ(CountAlive("ExplosionEffect"), isTnt ? 1 : 0);
    if (isTnt) {
        EXPECT_TRUE(Find("ExplosionEffect")->Position() == (hitAt - Vec3{0.0f, 0.0f, 1.25f}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnTest,
    ::testing::Values(
        // (P, Q, R): the bottom goes, Q and R and the box sink by 1.
        ColumnCase{"BottomOfThree", {P, P, P}, 0, {1, 2}, {1, 2}, 1.0f},
        // The middle one: only R and the box sink.
        ColumnCase{"MiddleOfThree", {P, P, P}, 1, {0, 2}, {2}, 1.0f},
        // The top one: only the box sinks.
        ColumnCase{"TopOfThree", {P, P, P}, 2, {0, 1}, {}, 1.0f},
        // TNT alone: the box sinks by the TNT's height, nothing else moves.
        ColumnCase{"TntAlone", {TNT}, 0, {}, {}, 1.0f},
        // (P, TNT, Q, R): P and Q go with it; R and the box sink by 3.
        ColumnCase{"TntInside", {P, TNT, P, P}, 1, {3}, {3}, 3.0f},
        // (TNT, P, Q): P goes with it; Q and the box sink by 2.
        ColumnCase{"TntAtTheBottom", {TNT, P, P}, 0, {2}, {2}, 2.0f},
        // (P, Q, TNT): Q goes with it; only the box sinks, by 2.
        ColumnCase{"TntAtTheTop", {P, P, TNT}, 2, {0}, {}, 2.0f},
        // (TNT, P): a bottom TNT of two takes the other; nothing is left.
        ColumnCase{"TntAtTheBottomOfTwo", {TNT, P}, 0, {}, {}, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

using ObstacleClearingTest = GameFixture;

TEST_F(ObstacleClearingTest, AHitWhileTheBoxSinksIsIgnoredAndItsBallStaysInPlay) {
    LevelSpec layout;
    layout.boxes[0].column = {P, P, TNT, P};
    Play(layout);
    ObjectRef q(obstacle(0, 1));
    ObjectRef tnt(obstacle(0, 2));
    ObjectRef r(obstacle(0, 3));
    ASSERT_FALSE(HitWithBall(obstacle(0, 0)));
    const Vec3 target = player().obstacleTargetPos;

    // Within the 0.3 s: an obstacle hit and a TNT hit both count for nothing.
    for (SceneObject* hitAgain : {r.Get(), tnt.Get()}) {
        const ObjectRef ball = HitWithBall(*hitAgain);
        ASSERT_TRUE(ball) << "an ignored hit leaves its ball";
        EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(*hitAgain)) << "the hit did happen";
        EXPECT_FALSE(ball->IsDestroyed());
        ball->Destroy();  // out of the way of later drops
    }
    EXPECT_TRUE(q && tnt && r);
    EXPECT_EQ(box(0).obstacles.size(), 3u);
    EXPECT_TRUE(player().obstacleTargetPos == target);
    EXPECT_TRUE(player().tntTargetPos == farPoint);
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), 0);
    RunSeconds(0.4f);
    EXPECT_TRUE(boxObject(0).Position() == target) << "one drop of 1, not more";

    // Once the box has arrived the next hit counts again.
    EXPECT_FALSE(HitWithBall(*r));
    EXPECT_TRUE(player().isCollidedWithObstacle);
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(boxObject(0).Position().y, 2.5f);
    ASSERT_EQ(box(0).obstacles.size(), 2u);
    EXPECT_EQ(box(0).obstacles[0].Get(), q.Get());
    EXPECT_EQ(box(0).obstacles[1].Get(), tnt.Get());
}

TEST_F(ObstacleClearingTest, ASecondTntWorksOnTheShortenedColumn) {
    LevelSpec layout;
    layout.boxes[0].column = {TNT, P, TNT, P, P};
    Play(layout);
    ObjectRef secondTnt(obstacle(0, 2));
    ObjectRef q(obstacle(0, 3));
    ObjectRef r(obstacle(0, 4));
    ASSERT_FALSE(HitWithBall(obstacle(0, 0)));  // takes P above it
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(boxObject(0).Position().y, 3.5f);
    ASSERT_EQ(box(0).obstacles.size(), 3u);
    EXPECT_FLOAT_EQ(secondTnt->Position().y, 0.5f) << "now at the bottom";

    // The second TNT is now the bottom of (TNT, Q, R): it takes Q only.
    ASSERT_FALSE(HitWithBall(*secondTnt));
    RunSeconds(0.4f);
    EXPECT_FALSE(q);
    ASSERT_EQ(box(0).obstacles.size(), 1u);
    EXPECT_EQ(box(0).obstacles[0].Get(), r.Get());
    EXPECT_FLOAT_EQ(r->Position().y, 0.5f);
    EXPECT_FLOAT_EQ(boxObject(0).Position().y, 1.5f);
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), 2);
}

TEST_F(ObstacleClearingTest, ACollectedBallClearsNothing) {
    LevelSpec layout;
    layout.boxes[0].column = {P, TNT, P};
    Play(layout);
    for (int i : {0, 1}) {
        SceneObject& target = obstacle(0, i);
        const ObjectRef ball = HitWithBall(target, 0, true);
        ASSERT_TRUE(ball) << target.tag;
        EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(target));
        ball->Destroy();
    }
    Frame();
    EXPECT_EQ(box(0).obstacles.size(), 3u);
    EXPECT_EQ(CountAlive("Box0_Obstacle0") + CountAlive("Box0_Obstacle1"), 2);
    EXPECT_FALSE(player().isCollidedWithObstacle || player().isCollidedWithTNT);
    EXPECT_FLOAT_EQ(boxObject(0).Position().y, 3.5f);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 0);
}

TEST_F(ObstacleClearingTest, ABoxClearedDuringItsDropDoesNotLockTheNextColumn) {
    // A ball already in flight fills the box while it sinks: the next box never reaches the
    // stored target, and the lock must not outlive the box it was for.
    LevelSpec layout;
    layout.boxes = {BoxSpec{}, BoxSpec{}};
    layout.boxes[0].capacity = 1;
    layout.boxes[1].z = 20.0f;
    Play(layout);
    SceneObject& ball = SpawnBall(boxObject(0).Position() + Vec3{0.0f, 2.2f, 0.0f});
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, -8.0f, 0.0f});
    ASSERT_FALSE(HitWithBall(obstacle(0, 0)));
    ASSERT_TRUE(player().isCollidedWithObstacle);
    ASSERT_TRUE(RunUntil([&] { return player().currentBoxIndex == 1; }, 10)) << "cleared within the drop";
    ASSERT_TRUE(RunUntil([&] { return player().canBallThrown; }, 200));
    RunSeconds(0.5f);
    EXPECT_FALSE(player().isCollidedWithObstacle);
    const ObjectRef next(obstacle(1, 0));
    EXPECT_FALSE(HitWithBall(obstacle(1, 0))) << "the next column's hit counts";
    EXPECT_FALSE(next);
}

TEST_F(ObstacleClearingTest, TheDropsKeepTheirOwnLocalZAndTakeWorldXAsLocal) {
    // The column stands under a parent moved 2 to the side: the player's drops set the world
    // x as the local one, so what sinks also moves by the parent's offset.
    LevelSpec layout;
    layout.boxes[0].column = {P, P};
    layout.boxes[0].columnParentX = 2.0f;
    Play(layout);
    SceneObject& top = obstacle(0, 1);
    ASSERT_FLOAT_EQ(top.Position().x, 0.0f);
    ASSERT_FALSE(HitWithBall(obstacle(0, 0)));
    RunSeconds(0.4f);
    EXPECT_TRUE(top.localPosition == (Vec3{0.0f, 0.5f, 5.0f}));
    EXPECT_FLOAT_EQ(top.Position().x, 2.0f);
}

}  // namespace
}  // namespace tt::test
