// Every kind of level keeps what the player must see on screen for the whole race, on a narrow
// phone and in landscape: the player's character (feet and head), its current box (floor and
// rim, both sides) and, on water levels, the shark; and the shark's attack on the player is seen
// from the rush to the catch. Each point is projected with the camera's view-projection from the
// dump, frame by frame.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "SimRunner.h"

namespace tt::test {
namespace {

using Json = nlohmann::json;

struct Screen {
    const char* name;
    const char* size;
};

constexpr Screen screens[] = {
    {"a 390x844 phone (the narrowest portrait)", "1170x2532"},
    {"landscape", "1920x1080"},
};

/// x and y in -1..1 when `p` is in view (and in front of the camera); nullopt behind it.
std::optional<std::array<float, 2>> Project(const Json& camera, std::array<float, 3> p) {
    const Json& m = camera["viewProjection"];
    auto at = [&](int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)].get<float>(); };
    float clip[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = at(row, 0) * p[0] + at(row, 1) * p[1] + at(row, 2) * p[2] + at(row, 3);
    }
    if (clip[3] <= 0.0f) {
        return std::nullopt;
    }
    return std::array<float, 2>{clip[0] / clip[3], clip[1] / clip[3]};
}

std::array<float, 3> Point(const Json& position, float dx = 0.0f, float dy = 0.0f) {
    return {position[0].get<float>() + dx, position[1].get<float>() + dy, position[2].get<float>()};
}

/// Fails, naming the frame and the object, when `p` is off screen.
void ExpectInView(const Json& frame, const char* what, std::array<float, 3> p) {
    const auto ndc = Project(frame["camera"], p);
    ASSERT_TRUE(ndc.has_value()) << what << " is behind the camera in frame " << frame["frame"];
    EXPECT_TRUE(std::fabs((*ndc)[0]) <= 1.0f && std::fabs((*ndc)[1]) <= 1.0f)
        << what << " is off screen in frame " << frame["frame"] << " at (" << (*ndc)[0] << ", " << (*ndc)[1] << ")";
}

bool IsRacing(const Json& frame) {
    return frame["game"]["isGameStarted"].get<bool>() && !frame["game"]["isGameFinished"].get<bool>();
}

void ExpectPlayerAndBoxInView(const Json& frame) {
    const Json& player = frame["player"];
    constexpr float headHeight = 2.2f;
    ExpectInView(frame, "the player's feet", Point(player["position"]));
    ExpectInView(frame, "the player's head", Point(player["position"], 0.0f, headHeight));
    for (const Json& box : frame["boxes"]) {
        if (box["owner"] == 0 && box["index"] == player["currentBoxIndex"] && box["exists"].get<bool>()) {
            constexpr float rim = 1.5f;
            for (float side : {-1.0f, 1.0f}) {
                ExpectInView(frame, "the current box's floor", Point(box["position"], side));
                ExpectInView(frame, "the current box's rim", Point(box["position"], side, rim));
            }
        }
    }
}

class Framing : public ::testing::TestWithParam<int> {};

TEST_P(Framing, ThePlayerItsBoxAndTheSharkStayInViewAllRace) {
    const int level = GetParam();
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string("level ") + std::to_string(level) + " on " + screen.name);
        const auto dir = TempDir("framing-" + std::to_string(level) + "-" + screen.size);
        const SimRun run = RunTosstide({"sim", "--level", std::to_string(level), "--autoplay", "--until-finished", "--seed",
                                        "1", "--every", "3", "--screen", screen.size},
                                       dir / "run.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        int raced = 0;
        for (const Json& frame : run.Frames()) {
            if (!IsRacing(frame)) {
                continue;
            }
            ++raced;
            ExpectPlayerAndBoxInView(frame);
            // The shark drags its catch away under the water; until then it is in view.
            if (!frame["shark"].is_null() && !frame["shark"]["isReachedToTarget"].get<bool>()) {
                ExpectInView(frame, "the shark", Point(frame["shark"]["position"]));
            }
            if (::testing::Test::HasFailure()) {
                return;  // one frame's faults say enough
            }
        }
        EXPECT_GT(raced, 100) << "the race was dumped";
    }
}

// The first and the last level of each kind: the lowest and the tallest columns and stacks.
INSTANTIATE_TEST_SUITE_P(Levels, Framing, ::testing::Values(1, 2, 3, 13, 14, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(FramingOfTheShark, ItsAttackOnAnIdlePlayerIsSeenFromTheRushToTheCatch) {
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        const auto dir = TempDir(std::string("framing-shark-") + screen.size);
        // An idle player soon stands lowest under the risen water: the shark comes for it.
        const SimRun run =
            RunTosstide({"sim", "--level", "2", "--until-finished", "--seed", "1", "--every", "2", "--screen", screen.size},
                        dir / "run.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.Outcome()["outcome"], "failed") << "the shark took the player";
        int attacked = 0;
        for (const Json& frame : run.Frames()) {
            const Json& shark = frame["shark"];
            // The player's characters are "Character0" and on; the opponents "Opponent0" and on.
            if (!shark["isAttacked"].get<bool>() || shark["isReachedToTarget"].get<bool>() ||
                shark["currentTarget"].get<std::string>().rfind("Character", 0) != 0) {
                continue;
            }
            ++attacked;
            ExpectInView(frame, "the rushing shark", Point(shark["position"]));
            ExpectInView(frame, "the shark's victim", Point(frame["player"]["position"]));
        }
        EXPECT_GT(attacked, 0) << "the rush at the player was dumped";
    }
}

}  // namespace
}  // namespace tt::test
