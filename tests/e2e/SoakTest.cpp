// The soak: race after race of the bot on every level, in one process under ASan and UBSan,
// each run on for 20 s of game time past its finish (the frames behind the result screens)
// and followed by a reload of the play scene. No crash, no leak (the sanitizers check at exit),
// and the memory in use after a reload stays flat. TT_SOAK_RACES sets the races (default 100,
// split over the shards, which ctest runs side by side).
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes in use (malloc's figures do not see its heap).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "app/session/GameSession.h"
#include "game/levels/GameManager.h"
#include "game/levels/LevelCreator.h"
#include "game/screens/UIManager.h"

namespace tt::test {
namespace {

constexpr int shards = 2;
constexpr double afterFinishSeconds = 20.0;
// A race the bot has not finished by then is played on no longer (it still counts).
constexpr double maxRaceSeconds = 120.0;

std::size_t BytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

int Races() {
    const char* value = std::getenv("TT_SOAK_RACES");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 100;
}

class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, RacesOnEveryLevelWithReloadsStayWholeAndFlat) {
    const int shard = GetParam();
    const int races = Races() / shards + (shard < Races() % shards ? 1 : 0);
    SessionConfig config;
    config.contentDir = TT_CONTENT_DIR;
    config.isAutoplay = true;
    config.isNoStart = true;
    config.seed = 1000 + static_cast<unsigned>(shard);
    GameSession session(config);
    Engine& engine = session.GetEngine();

    std::vector<std::size_t> inUse;
    int finished = 0;
    int templates = 0;
    for (int race = 0; race < races; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        if (race > 0) {
            // The next level in turn, through the result screen's own reload.
            engine.Store().SetInt("LevelCount", race % templates + 1);
            engine.ActiveScene()->FindObjectOfType<UIManager>()->OpenAgain();
        } else {
            engine.Store().SetInt("LevelCount", shard % 8 + 1);
            engine.LoadScene("MainLevel");
        }
        session.Step();  // the start-ups
        Scene& scene = *engine.ActiveScene();
        templates = static_cast<int>(scene.FindObjectOfType<LevelCreator>()->levels.size());
        GameManager& manager = *scene.FindObjectOfType<GameManager>();
        manager.StartGame();
        const double started = scene.Time();
        while (!manager.isGameFinished && scene.Time() - started < maxRaceSeconds) {
            session.Step();
        }
        finished += manager.isGameFinished ? 1 : 0;
        const double finishedAt = scene.Time();
        while (scene.Time() - finishedAt < afterFinishSeconds) {
            session.Step();
        }
        ASSERT_EQ(engine.ActiveScene(), &scene) << "nothing but the reload replaces the scene";
        inUse.push_back(BytesInUse());
    }
    // Most races end; one that the bot cannot finish would be a finding of its own.
    EXPECT_GE(finished * 10, races * 9) << finished << " of " << races << " races finished";

    // Flat: after the first round of levels has warmed every cache (each level file is read
    // when first played), the memory in use after a race grows by no more than a megabyte
    // however many races follow.
    ASSERT_GE(inUse.size(), 4u);
    const std::size_t firstRound = static_cast<std::size_t>(templates) + 1;
    const std::size_t warm = *std::max_element(
        inUse.begin(), inUse.begin() + std::min<std::size_t>(inUse.size() / 2, std::max<std::size_t>(firstRound, 10)));
    const std::size_t last =
        *std::max_element(inUse.end() - static_cast<long>(std::max<std::size_t>(inUse.size() / 4, 1)), inUse.end());
    constexpr std::size_t allowedGrowth = 1u << 20;
    EXPECT_LE(last, warm + allowedGrowth) << "in use after warm-up " << warm << " bytes, at the end " << last;
    RecordProperty("bytesWarm", std::to_string(warm));
    RecordProperty("bytesLast", std::to_string(last));
}

INSTANTIATE_TEST_SUITE_P(Shards, SoakTest, ::testing::Range(0, shards));

}  // namespace
}  // namespace tt::test
