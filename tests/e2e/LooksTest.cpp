// How levels look from the stored counters, through the real executable and content: the dump's
// gradient keys on plain and water levels, and the offsets the boxes' number decals draw.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "app/session/GameSession.h"
#include "game/presentation/DecalPreProcessor.h"
#include "platform/render/scene/DecalProjector.h"

namespace tt::test {
namespace {

using json = nlohmann::json;

struct LookCase {
    const char* what;
    int level;
    int gradientCount;
    /// The red channel of the gradient's first and second colour; negative for no gradient.
    float firstRed;
    float secondRed;
};

TEST(Looks, TheStoredGradientCountPicksThePlainLevelsGradientAndTheDumpShowsItsKeys) {
    // Palette of content/scenes/MainLevel.json, written by tools/contentgen/presentation.py.
    const LookCase cases[] = {
        {"a fresh store: deep sky to pale blue", 1, 0, 0.25f, 0.6f},
        {"dusk to sunset", 4, 2, 0.45f, 0.98f},
        {"lagoon to mint", 7, 4, 0.1f, 0.7f},
        {"a water level keeps its sky", 2, 2, -1.0f, -1.0f},
        {"a preview level keeps its sky", 3, 4, -1.0f, -1.0f},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TempDir("looks");
        const SimRun run = RunTosstide({"sim", "--level", std::to_string(c.level), "--set",
                                        "GradientCount=" + std::to_string(c.gradientCount), "--frames", "3"},
                                       dir / "dump.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const json& gradient = run.Frames().back()["gradient"];
        ASSERT_TRUE(gradient.is_object()) << gradient;
        // A level without a gradient still dumps the `gradient` object, only with both key lists
        // empty; the `continue` keeps it away from the two-key checks below.
        if (c.firstRed < 0.0f) {
            EXPECT_TRUE(gradient["colorKeys"].empty()) << gradient;
            EXPECT_TRUE(gradient["alphaKeys"].empty()) << gradient;
            continue;
        }
        ASSERT_EQ(gradient["colorKeys"].size(), 2u) << gradient;
        // The expected reds are floats widened to double (0.6f is about 0.600000024), so they are
        // compared within 1e-6; the times 0 and 1 are exact in either type and are compared as
        // they are.
        EXPECT_NEAR(gradient["colorKeys"][0]["color"][0].get<double>(), c.firstRed, 1e-6);
        EXPECT_EQ(gradient["colorKeys"][0]["time"], 0.0);
        EXPECT_NEAR(gradient["colorKeys"][1]["color"][0].get<double>(), c.secondRed, 1e-6);
        EXPECT_EQ(gradient["colorKeys"][1]["time"], 1.0);
        EXPECT_EQ(gradient["alphaKeys"], json::parse(R"([{"alpha": 1.0, "time": 0.0}, {"alpha": 0.0, "time": 1.0}])"));
    }
}

TEST(Looks, EveryBoxsNumberDrawsItsOwnOffsetAtStartUp) {
    SessionConfig config;
    config.level = 4;
    config.isNoStart = true;
    config.contentDir = TT_CONTENT_DIR;
    GameSession session(config);
    session.Step();
    std::set<float> offsets;
    int decals = 0;
    for (const DecalProjector* decal : session.GetEngine().ActiveScene()->FindObjectsOfType<DecalProjector>()) {
        ASSERT_NE(decal->Object().GetComponent<DecalPreProcessor>(), nullptr) << decal->Object().name;
        EXPECT_GE(decal->offsetDistance, DecalPreProcessor::minOffset);
        EXPECT_LE(decal->offsetDistance, DecalPreProcessor::maxOffset);
        // The set keeps equal offsets once, so any two boxes with the same offset make it smaller
        // than `decals`: nine decals with one pair alike would leave eight entries and fail the
        // last check.
        offsets.insert(decal->offsetDistance);
        ++decals;
    }
    EXPECT_GE(decals, 9) << "a route of boxes for the player and for each opponent";
    EXPECT_EQ(offsets.size(), static_cast<std::size_t>(decals)) << "each drawn anew";
}

}  // namespace
}  // namespace tt::test
