// Knocking obstacles out of a character's current column, for the player and an opponent alike:
// what goes, what sinks and by how much, the drop over 0.3 s with ease-out, the lock while the
// box sinks, TNT's neighbours and its explosion, and hits that must not count. Where the two
// differ (the player's TNT sounds and takes its ball, drops keep world or local x) each case
// says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/player/CharacterCore.h"
#include "platform/core/TweenSystem.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

const Vec3 farPoint{1000.0f, 1000.0f, 1000.0f};
constexpr const char* P = "ObstacleCube";
constexpr const char* TNT = "TNT";
constexpr int owners[] = {0, 1};

/// One box of `capacity` on `column`, for the character of `owner`.
LevelLayout OneColumn(int owner, std::vector<std::string> column, int capacity = 3) {
    BoxLayout box;
    box.column = std::move(column);
    box.capacity = capacity;
    return WithRoute(owner, {box});
}

struct ColumnCase {
    const char* name;
    std::vector<std::string> column;  // bottom first, each 1 unit high
    int hit;
    std::vector<int> remaining;  // what stays listed, by original position
    std::vector<int> sinking;    // what stood above the gap, by original position
    float sink;
};

class ColumnTest : public GameFixture, public ::testing::WithParamInterface<std::tuple<int, ColumnCase>> {};

TEST_P(ColumnTest, TheHitClearsItsGroupAndLowersWhatStoodAbove) {
    const auto& [owner, c] = GetParam();
    Play(OneColumn(owner, c.column, 5));
    const int n = static_cast<int>(c.column.size());
    const bool isTnt = c.column[static_cast<std::size_t>(c.hit)] == TNT;
    const bool isPlayer = owner == 0;
    CharacterCore& character = racer(owner);
    Box& route0 = racerBox(owner, 0);
    SceneObject& boxObj = racerBoxObject(owner, 0);
    const Vec3 boxStart = boxObj.Position();
    ASSERT_FLOAT_EQ(boxStart.y, static_cast<float>(n) + 0.5f);
    std::vector<ObjectRef> column;
    std::vector<Vec3> starts;
    for (int i = 0; i < n; ++i) {
        column.emplace_back(racerObstacle(owner, 0, i));
        starts.push_back(racerObstacle(owner, 0, i).Position());
    }
    const Vec3 hitAt = starts[static_cast<std::size_t>(c.hit)];
    auto isSinking = [&](int i) { return std::find(c.sinking.begin(), c.sinking.end(), i) != c.sinking.end(); };

    const ObjectRef ball = HitWithBall(racerObstacle(owner, 0, c.hit), owner);
    // A ball that counts goes with the obstacle; an opponent's ball outlives the TNT it set off.
    const bool isBallKept = isTnt && !isPlayer;
    ASSERT_EQ(static_cast<bool>(ball), isBallKept);
    if (ball) {
        ball->GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
        ball->SetPosition({hitAt.x - 3.0f, 1.0f, hitAt.z});  // out of the way of the drop
    }
    EXPECT_EQ(character.isCollidedWithTNT, isTnt);
    EXPECT_EQ(character.isCollidedWithObstacle, !isTnt);
    const Vec3 target = boxStart - Vec3{0.0f, c.sink, 0.0f};
    EXPECT_TRUE((isTnt ? character.tntTargetPos : character.obstacleTargetPos) == target);
    EXPECT_TRUE((isTnt ? character.obstacleTargetPos : character.tntTargetPos) == farPoint);

    // The list and the objects: the group is gone at once, the rest stays listed in order.
    ASSERT_EQ(route0.obstacles.size(), c.remaining.size());
    for (std::size_t k = 0; k < c.remaining.size(); ++k) {
        EXPECT_EQ(route0.obstacles[k].Get(), column[static_cast<std::size_t>(c.remaining[k])].Get()) << "entry " << k;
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
    EXPECT_TRUE(character.isCollidedWithTNT || character.isCollidedWithObstacle) << "released before arrival";
    Frames(3);
    EXPECT_TRUE(boxObj.Position() == target);
    EXPECT_FALSE(character.isCollidedWithTNT);
    EXPECT_FALSE(character.isCollidedWithObstacle);
    for (int i = 0; i < n; ++i) {
        if (SceneObject* o = column[static_cast<std::size_t>(i)].Get()) {
            const Vec3 expected = starts[static_cast<std::size_t>(i)] - Vec3{0.0f, isSinking(i) ? c.sink : 0.0f, 0.0f};
            EXPECT_TRUE(o->Position() == expected) << "obstacle " << i << " at " << o->Position();
        }
    }

    // TNT shows an explosion 1.25 in front of it; only the player's makes a noise and a haptic.
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), isTnt && isPlayer ? 1 : 0);
    EXPECT_EQ(CountEvents("haptic", "mediumImpact"), isTnt && isPlayer ? 1 : 0);
    ASSERT_EQ(CountAlive("ExplosionEffect"), isTnt ? 1 : 0);
    if (isTnt) {
        EXPECT_TRUE(Find("ExplosionEffect")->Position() == (hitAt - Vec3{0.0f, 0.0f, 1.25f}));
    }

    // The opponent's ball that set off the TNT is still in play and counts when it falls in.
    if (ball) {
        ball->SetPosition(boxObj.Position() + Vec3{0.0f, 1.7f, 0.0f});
        ball->GetComponent<Rigidbody>()->SetUseGravity(true);
        ASSERT_TRUE(RunUntil([&] { return ball->GetComponent<Ball>()->isCollected; }, 100));
        EXPECT_EQ(character.ballCount, 1);
    }
}

const ColumnCase columnCases[] = {
    // (P, Q, R): the bottom goes, Q and R and the box sink by 1.
    {"BottomOfThree", {P, P, P}, 0, {1, 2}, {1, 2}, 1.0f},
    // The middle one: only R and the box sink.
    {"MiddleOfThree", {P, P, P}, 1, {0, 2}, {2}, 1.0f},
    // The top one: only the box sinks.
    {"TopOfThree", {P, P, P}, 2, {0, 1}, {}, 1.0f},
    // TNT alone: the box sinks by the TNT's height, nothing else moves.
    {"TntAlone", {TNT}, 0, {}, {}, 1.0f},
    // (P, TNT, Q, R): P and Q go with it; R and the box sink by 3.
    {"TntInside", {P, TNT, P, P}, 1, {3}, {3}, 3.0f},
    // (TNT, P, Q): P goes with it; Q and the box sink by 2.
    {"TntAtTheBottom", {TNT, P, P}, 0, {2}, {2}, 2.0f},
    // (P, Q, TNT): Q goes with it; only the box sinks, by 2.
    {"TntAtTheTop", {P, P, TNT}, 2, {0}, {}, 2.0f},
    // (TNT, P): a bottom TNT of two takes the other; nothing is left.
    {"TntAtTheBottomOfTwo", {TNT, P}, 0, {}, {}, 2.0f},
};

INSTANTIATE_TEST_SUITE_P(Columns, ColumnTest,
                         ::testing::Combine(::testing::ValuesIn(owners), ::testing::ValuesIn(columnCases)),
                         [](const auto& info) { return RacerName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

class ClearingTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    /// A hit by the tested character's ball; a ball that outlives it is taken out of the way.
    ObjectRef Hit(SceneObject& target) {
        const bool isTnt = target.tag == TNT;  // the target may be gone after the hit
        ObjectRef ball = HitWithBall(target, GetParam());
        if (SceneObject* kept = ball.Get(); kept != nullptr && GetParam() != 0 && isTnt) {
            kept->Destroy();
            return {};
        }
        return ball;
    }
};

TEST_P(ClearingTest, AHitWhileTheBoxSinksIsIgnoredAndItsBallStaysInPlay) {
    const int owner = GetParam();
    Play(OneColumn(owner, {P, P, TNT, P}));
    CharacterCore& character = racer(owner);
    ObjectRef q(racerObstacle(owner, 0, 1));
    ObjectRef tnt(racerObstacle(owner, 0, 2));
    ObjectRef r(racerObstacle(owner, 0, 3));
    ASSERT_FALSE(Hit(racerObstacle(owner, 0, 0)));
    const Vec3 target = character.obstacleTargetPos;

    // Within the 0.3 s: an obstacle hit and a TNT hit both count for nothing.
    for (SceneObject* hitAgain : {r.Get(), tnt.Get()}) {
        const ObjectRef ball = HitWithBall(*hitAgain, owner);
        ASSERT_TRUE(ball) << "an ignored hit leaves its ball";
        EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(*hitAgain)) << "the hit did happen";
        EXPECT_FALSE(ball->IsDestroyed());
        ball->Destroy();  // out of the way of later drops
    }
    EXPECT_TRUE(q && tnt && r);
    EXPECT_EQ(racerBox(owner, 0).obstacles.size(), 3u);
    EXPECT_TRUE(character.obstacleTargetPos == target);
    EXPECT_TRUE(character.tntTargetPos == farPoint);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 0);
    RunSeconds(0.4f);
    EXPECT_TRUE(racerBoxObject(owner, 0).Position() == target) << "one drop of 1, not more";

    // Once the box has arrived the next hit counts again.
    EXPECT_FALSE(Hit(*r));
    EXPECT_TRUE(character.isCollidedWithObstacle);
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(racerBoxObject(owner, 0).Position().y, 2.5f);
    ASSERT_EQ(racerBox(owner, 0).obstacles.size(), 2u);
    EXPECT_EQ(racerBox(owner, 0).obstacles[0].Get(), q.Get());
    EXPECT_EQ(racerBox(owner, 0).obstacles[1].Get(), tnt.Get());
}

TEST_P(ClearingTest, ASecondTntWorksOnTheShortenedColumn) {
    const int owner = GetParam();
    Play(OneColumn(owner, {TNT, P, TNT, P, P}));
    ObjectRef secondTnt(racerObstacle(owner, 0, 2));
    ObjectRef q(racerObstacle(owner, 0, 3));
    ObjectRef r(racerObstacle(owner, 0, 4));
    ASSERT_FALSE(Hit(racerObstacle(owner, 0, 0)));  // takes P above it
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(racerBoxObject(owner, 0).Position().y, 3.5f);
    ASSERT_EQ(racerBox(owner, 0).obstacles.size(), 3u);
    EXPECT_FLOAT_EQ(secondTnt->Position().y, 0.5f) << "now at the bottom";

    // The second TNT is now the bottom of (TNT, Q, R): it takes Q only.
    ASSERT_FALSE(Hit(*secondTnt));
    RunSeconds(0.4f);
    EXPECT_FALSE(q);
    ASSERT_EQ(racerBox(owner, 0).obstacles.size(), 1u);
    EXPECT_EQ(racerBox(owner, 0).obstacles[0].Get(), r.Get());
    EXPECT_FLOAT_EQ(r->Position().y, 0.5f);
    EXPECT_FLOAT_EQ(racerBoxObject(owner, 0).Position().y, 1.5f);
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), owner == 0 ? 2 : 0);
}

TEST_P(ClearingTest, ACollectedBallClearsNothing) {
    const int owner = GetParam();
    Play(OneColumn(owner, {P, TNT, P}));
    std::vector<ObjectRef> column;
    for (int i : {0, 1}) {
        SceneObject& target = racerObstacle(owner, 0, i);
        column.emplace_back(target);
        const ObjectRef ball = HitWithBall(target, owner, true);
        ASSERT_TRUE(ball) << target.tag;
        EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(target));
        ball->Destroy();
    }
    Frame();
    EXPECT_EQ(racerBox(owner, 0).obstacles.size(), 3u);
    EXPECT_TRUE(column[0] && column[1]);
    EXPECT_FALSE(racer(owner).isCollidedWithObstacle || racer(owner).isCollidedWithTNT);
    EXPECT_FLOAT_EQ(racerBoxObject(owner, 0).Position().y, 3.5f);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 0);
}

TEST_P(ClearingTest, ABoxClearedDuringItsDropDoesNotLockTheNextColumn) {
    // A ball already in flight fills the box while it sinks: the next box never reaches the
    // stored target, and the lock must not outlive the box it was for.
    const int owner = GetParam();
    LevelLayout layout = WithRoute(owner, {BoxLayout{}, BoxLayout{}});
    BoxesOf(layout, owner)[0].capacity = 1;
    BoxesOf(layout, owner)[1].z = 20.0f;
    Play(layout);
    CharacterCore& character = racer(owner);
    SceneObject& ball = SpawnBall(racerBoxObject(owner, 0).Position() + Vec3{0.0f, 2.2f, 0.0f}, owner);
    ball.GetComponent<Rigidbody>()->SetVelocity({0.0f, -8.0f, 0.0f});
    ASSERT_FALSE(Hit(racerObstacle(owner, 0, 0)));
    ASSERT_TRUE(character.isCollidedWithObstacle);
    ASSERT_TRUE(RunUntil([&] { return character.currentBoxIndex == 1; }, 10)) << "cleared within the drop";
    ASSERT_TRUE(RunUntil([&] { return character.canBallThrown; }, 200));
    RunSeconds(0.5f);
    EXPECT_FALSE(character.isCollidedWithObstacle);
    const ObjectRef next(racerObstacle(owner, 1, 0));
    EXPECT_FALSE(Hit(racerObstacle(owner, 1, 0))) << "the next column's hit counts";
    EXPECT_FALSE(next);
}

TEST_P(ClearingTest, TheDropsKeepTheirOwnLocalZAndTheirXByTheCharactersRule) {
    // The column stands under a parent moved 2 to the side. The player's drops set the world x
    // as the local one, so what sinks also moves by the parent's offset; an opponent's keep the
    // local x, so its obstacles stay in their lane.
    const int owner = GetParam();
    LevelLayout layout = OneColumn(owner, {P, P});
    BoxesOf(layout, owner)[0].columnParentX = 2.0f;
    Play(layout);
    SceneObject& top = racerObstacle(owner, 0, 1);
    const Vec3 local = top.localPosition;
    const float worldX = top.Position().x;
    ASSERT_FLOAT_EQ(local.x, worldX - 2.0f);
    ASSERT_FALSE(Hit(racerObstacle(owner, 0, 0)));
    RunSeconds(0.4f);
    const float keptX = owner == 0 ? worldX : local.x;
    EXPECT_TRUE(top.localPosition == (Vec3{keptX, local.y - 1.0f, local.z})) << top.localPosition;
    EXPECT_FLOAT_EQ(top.Position().x, keptX + 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Characters, ClearingTest, ::testing::ValuesIn(owners),
                         [](const auto& info) { return RacerName(info.param); });

}  // namespace
}  // namespace tt::test
