// A finished route's last column: the box on it is gone, its obstacles still stand, and balls
// still fly behind the result screens. A hit there, by the player's ball or an opponent's, on
// an obstacle or a TNT block, changes nothing and leaves the ball in play.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/opponents/AIController.h"
#include "game/player/PlayerController.h"
#include "platform/core/Scene.h"

namespace tt::test {
namespace {

struct FinishedRouteCase {
    const char* name;
    int owner;  // 0 the player, 1 the opponent
    int hit;    // index in the column (P, TNT, P)
};

void PrintTo(const FinishedRouteCase& c, std::ostream* out) { *out << c.name; }

class FinishedRouteTest : public GameFixture, public ::testing::WithParamInterface<FinishedRouteCase> {};

TEST_P(FinishedRouteTest, AHitOnTheClearedLastColumnChangesNothing) {
    const FinishedRouteCase& c = GetParam();
    LevelLayout layout;
    layout.boxes[0].capacity = 1;
    layout.boxes[0].column = {"ObstacleCube", "TNT", "ObstacleCube"};
    OpponentLayout opp;
    opp.attackWaitingTimeOffset = 100.0f;
    opp.boxes = layout.boxes;
    layout.opponents.push_back(opp);
    Play(layout);

    const bool isPlayer = c.owner == 0;
    const ObjectRef box(isPlayer ? boxObject(0) : opponentBoxObject(0, 0));
    if (isPlayer) {
        DropBallInto(0);
    } else {
        DropBallIntoOpponentBox(0, 0, 1);
    }
    ASSERT_TRUE(gameManager().isGameFinished);
    Frame();
    ASSERT_FALSE(box) << "the last box is gone with the route";
    auto obstacleAt = [&](int i) -> SceneObject& { return isPlayer ? obstacle(0, i) : opponentObstacle(0, 0, i); };
    const std::vector<ObjectRef>& column = isPlayer ? player().currentBox->obstacles : opponent(0).currentBox->obstacles;
    ASSERT_EQ(column.size(), 3u);
    const Vec3 standsAt = obstacleAt(2).Position();
    ClearEvents();

    SceneObject& target = obstacleAt(c.hit);
    const ObjectRef ball = HitWithBall(target, c.owner);
    ASSERT_TRUE(ball) << "the stray ball stays in play";
    EXPECT_TRUE(ball->GetComponent<ContactRecorder>()->HasTouched(target)) << "the hit did happen";
    EXPECT_FALSE(ball->IsDestroyed());
    RunSeconds(0.5f);
    EXPECT_EQ(column.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ObjectRef(obstacleAt(i))) << "obstacle " << i;
    }
    EXPECT_TRUE(obstacleAt(2).Position() == standsAt) << "nothing sinks";
    EXPECT_FALSE(player().isCollidedWithObstacle || player().isCollidedWithTNT);
    EXPECT_FALSE(opponent(0).isCollidedWithObstacle || opponent(0).isCollidedWithTNT);
    EXPECT_EQ(CountAlive("ExplosionEffect"), 0);
    EXPECT_EQ(CountEvents("sound", "TNT_Sound"), 0);

    // The scene runs on behind the result screens.
    RunSeconds(5.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, FinishedRouteTest,
                         ::testing::Values(FinishedRouteCase{"PlayersBallOnAnObstacle", 0, 0},
                                           FinishedRouteCase{"PlayersBallOnTnt", 0, 1},
                                           FinishedRouteCase{"OpponentsBallOnAnObstacle", 1, 2},
                                           FinishedRouteCase{"OpponentsBallOnTnt", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::test
