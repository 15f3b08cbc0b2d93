// The progress counters at their edges: a win's writes land together or not at all, even when
// the process dies between them, and counters near the top of int stop there.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/DyingStore.h"
#include "game/levels/LevelCreator.h"
#include "game/score/Score.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

/// A play scene of just the score and a level list of three templates.
std::unique_ptr<Scene> ScoreScene(Engine& engine, const std::string& name) {
    auto scene = std::make_unique<Scene>(engine, name);
    SceneObject& object = scene->CreateObject("Score");
    object.AddComponent<Score>();
    object.AddComponent<LevelCreator>().levels.resize(3);
    return scene;
}

// Start-up has to run before the score is handed out, because it writes the first counters. The
// reference belongs to the active scene and must not be kept across another load.
Score& StartedScore(Engine& engine) {
    engine.LoadScene("MainLevel");
    engine.ActiveScene()->StartPending();
    return *engine.ActiveScene()->FindObjectOfType<Score>();
}

TEST(ScoreTest, AWinIsWhollyStoredOrNotAtAllWhenTheProcessDiesBetweenItsWrites) {
    // The start-up writes LevelCount and UI_LevelCount (writes 0 and 1); the win writes five
    // values (2..6). A death at each of them, and none.
    for (int dieAtWrite = 2; dieAtWrite <= 7; ++dieAtWrite) {
        SCOPED_TRACE("dies at write " + std::to_string(dieAtWrite));
        const ScratchStoreFile scratch;
        const fs::path& file = scratch.file;
        // This write is made outside the process that dies, so it does not shift the write
        // numbers. The temporary result of Open ends with the statement, before the child run
        // begins.
        SqliteStore::Open(file).store->SetInt("DiamondCount", 100);
        const int status = ExitStatusDyingAt(file, dieAtWrite, [](KeyValueStore& store) {
            Engine engine(store, ScoreScene);
            Score& score = StartedScore(engine);
            // The 60 diamonds are only held in memory here; SetLevelCount makes the stored balance
            // 100 + 60 = 160 together with the level counters.
            score.IncrementDiamondCount(60);
            score.SetLevelCount();
        });
        // Status 9 marks a death at the chosen write. Number 7 lies past the last write, 6, so
        // that run reaches its end and returns 0.
        EXPECT_EQ(status, dieAtWrite == 7 ? 0 : 9);

        // The file is opened afresh, so the checks see what survived on disk and nothing held in
        // memory.
        auto store = SqliteStore::Open(file).store;
        // The two comparisons must be both true or both false; a new level with the old balance,
        // or the reverse, is a half-stored win.
        EXPECT_EQ(store->GetInt("LevelCount") == 2, store->GetInt("DiamondCount") == 160);
        if (store->GetInt("LevelCount") == 2) {
            EXPECT_EQ(store->GetInt("UI_LevelCount"), 2);
            EXPECT_EQ(store->GetInt("MaterialCount"), 1);
            EXPECT_EQ(store->GetInt("GradientCount"), 2);
        } else {
            EXPECT_EQ(store->GetInt("LevelCount"), 1);
            EXPECT_EQ(store->GetInt("UI_LevelCount"), 1);
            EXPECT_EQ(store->GetInt("DiamondCount"), 100);
            // The keys must be absent altogether, which is stricter than reading a zero from them.
            EXPECT_FALSE(store->HasKey("MaterialCount"));
            EXPECT_FALSE(store->HasKey("GradientCount"));
        }
        EXPECT_EQ(store->GetInt("LevelCount") == 2, dieAtWrite == 7) << "the win landed only when nothing died";
    }
}

struct SaturationCase {
    const char* name;
    int diamonds, uiLevel, material, gradient;  // stored before the load
    int earned, multiplier;
    int wantDiamonds, wantUiLevel, wantGradient;
};

TEST(ScoreTest, CountersNearTheTopOfIntStopThereAndTheBalanceNeverTurnsNegative) {
    // Sums past INT_MAX stay at it: INT_MAX - 5 + 30 gives INT_MAX, and a gradient of INT_MAX - 1
    // raised by 2 does too. A debt is not carried on: -100 + 30 is -70, and the stored balance
    // becomes 0.
    const SaturationCase cases[] = {
        {"an ordinary win", 100, 4, 0, 0, 60, 1, 160, 5, 2},
        {"diamonds at the top", INT_MAX - 5, 4, 0, 0, 30, 1, INT_MAX, 5, 2},
        {"diamonds multiplied past the top", 10, 4, 0, 0, INT_MAX, 3, INT_MAX, 5, 2},
        {"a shown level at the top", 0, INT_MAX, 0, 0, 0, 1, 0, INT_MAX, 2},
        {"a gradient at the top", 0, 4, 1, INT_MAX - 1, 0, 1, 0, 5, INT_MAX},
        {"a negative balance read back", -100, 4, 0, 0, 30, 1, 0, 5, 2},
        {"a balance at the bottom of int", INT_MIN, 4, 0, 0, 10, 1, 0, 5, 2},
    };
    for (const SaturationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a new store, so no counter carries over. It is declared before the engine
        // that uses it and is therefore destroyed after it.
        MemoryStore store;
        store.SetInt("DiamondCount", c.diamonds);
        store.SetInt("UI_LevelCount", c.uiLevel);
        store.SetInt("MaterialCount", c.material);
        store.SetInt("GradientCount", c.gradient);
        Engine engine(store, ScoreScene);
        Score& score = StartedScore(engine);
        score.IncrementDiamondCount(c.earned);
        // The multiplier is set before SetLevelCount, which applies it to the earned diamonds;
        // INT_MAX times 3 must already stop at the top before the stored 10 is added or
        // afterwards.
        score.prizeMultiplier = c.multiplier;
        score.SetLevelCount();
        EXPECT_EQ(store.GetInt("DiamondCount"), c.wantDiamonds);
        EXPECT_EQ(store.GetInt("UI_LevelCount"), c.wantUiLevel);
        EXPECT_EQ(store.GetInt("GradientCount"), c.wantGradient);
    }
}

TEST(ScoreTest, EarnedDiamondsStopAtTheTopOfInt) {
    MemoryStore store;
    Engine engine(store, ScoreScene);
    Score& score = StartedScore(engine);
    score.IncrementDiamondCount(INT_MAX - 10);
    // The sum would pass the top by 40. This is the counter of earned diamonds, which has to stop
    // by itself before any win is stored.
    score.IncrementDiamondCount(50);
    EXPECT_EQ(score.currentDiamondCounter, INT_MAX);
}

}  // namespace
}  // namespace tt::test
