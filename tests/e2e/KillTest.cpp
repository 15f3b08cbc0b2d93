// The player's store under a game that is killed at random moments: races played by the real
// executable on one store file, each child killed with SIGKILL at a random time (some run to
// the end). After every kill the store passes SQLite's integrity check and opens cleanly, no
// committed value is lost or goes backwards, and a win is in the store wholly or not at all.
// TT_KILL_RUNS sets the number of runs (default 300; 1000 for a long check).
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimRunner.h"
#include "platform/store/SqliteStore.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

int EnvironmentCount(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// The number of level templates the play scene lists.
int LevelTemplateCount() {
    std::ifstream in(fs::path(TT_CONTENT_DIR) / "scenes" / "MainLevel.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    int count = 0;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "LevelCreator") {
                count = static_cast<int>(node["levels"].size());
            }
            for (const auto& item : node.items()) {
                find(item.value());
            }
        } else if (node.is_array()) {
            for (const auto& item : node) {
                find(item);
            }
        }
    };
    find(scene);
    return count;
}

struct Progress {
    int levelCount = 0, uiLevelCount = 0, diamondCount = 0, materialCount = 0, gradientCount = 0;
};

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result.clear();
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

// A child playing one race on the store; killed `killAfter` from now unless it ends first.
// Returns whether it was killed (false: it finished by itself, exit code 0 expected).
bool PlayAndKill(const fs::path& store, const fs::path& output, unsigned seed, bool isSolo,
                 std::chrono::microseconds killAfter, int& exitStatus) {
    std::vector<std::string> arguments = {TT_BINARY, "sim", "--store", store.string(), "--autoplay",
                                          "--until-finished", "--seed", std::to_string(seed)};
    if (isSolo) {
        arguments.push_back("--solo");
    }
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (freopen(output.c_str(), "w", stdout) == nullptr) {
            _exit(126);
        }
        if (freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) {
            exitStatus = status;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    exitStatus = status;
    return WIFSIGNALED(status);
}

// Runs `runs` kills on one store and checks it after each; returns how many runs won.
int KillLane(int lane, int runs, int templates) {
    const fs::path dir = TempDir("kill-" + std::to_string(lane));
    const fs::path store = dir / "store.sqlite3";
    std::mt19937 random(static_cast<unsigned>(9973 * (lane + 1)));
    // Kill times spread over a whole race, learnt from the runs that ended by themselves.
    double raceMicroseconds = 3.0e6;
    Progress before;
    int wins = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("lane " + std::to_string(lane) + " run " + std::to_string(run));
        const bool isSolo = random() % 3 != 0;  // mostly races the player wins, so wins are stored
        const auto killAfter = std::chrono::microseconds(
            static_cast<long long>(std::uniform_real_distribution<double>(0.0, 1.2 * raceMicroseconds)(random)));
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        std::string outcome;  // of a run that ended by itself
        if (!PlayAndKill(store, dir / "outcome.txt", static_cast<unsigned>(random()), isSolo, killAfter, status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            std::ifstream in(dir / "outcome.txt");
            outcome.assign(std::istreambuf_iterator<char>(in), {});
            const auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started);
            raceMicroseconds = 0.8 * raceMicroseconds + 0.2 * took.count();
        }

        if (!fs::exists(store)) {
            continue;  // killed before the store was made
        }
        EXPECT_EQ(IntegrityCheck(store), "ok");
        SqliteStore::OpenResult opened = SqliteStore::Open(store);
        EXPECT_EQ(opened.warning, "");
        EXPECT_EQ(opened.keptAsideFile, fs::path());
        const KeyValueStore& now = *opened.store;
        const Progress after{now.GetInt("LevelCount"), now.GetInt("UI_LevelCount"), now.GetInt("DiamondCount"),
                             now.GetInt("MaterialCount"), now.GetInt("GradientCount")};
        opened.store.reset();

        // The start-up may have turned a fresh 0 into 1; a win then moves everything on at once.
        const int startLevel = before.levelCount == 0 ? 1 : before.levelCount;
        const int startUi = before.uiLevelCount == 0 ? 1 : before.uiLevelCount;
        const bool isWin = after.uiLevelCount == startUi + 1;
        // A race that ended by itself told its outcome: a win it reported is in the store.
        if (!outcome.empty()) {
            EXPECT_EQ(isWin, outcome.find("\"outcome\": \"won\"") != std::string::npos) << outcome;
        }
        if (isWin) {
            ++wins;
            EXPECT_EQ(after.levelCount, startLevel < templates ? startLevel + 1 : 0);
            EXPECT_GT(after.diamondCount, before.diamondCount) << "a win's diamonds";
            EXPECT_EQ(after.materialCount, before.materialCount < 2 ? before.materialCount + 1 : 0);
            EXPECT_EQ(after.gradientCount, before.materialCount < 2 ? before.gradientCount + 2 : 0);
        } else {
            EXPECT_TRUE(after.uiLevelCount == before.uiLevelCount || after.uiLevelCount == startUi)
                << before.uiLevelCount << " -> " << after.uiLevelCount;
            EXPECT_TRUE(after.levelCount == before.levelCount || after.levelCount == startLevel)
                << before.levelCount << " -> " << after.levelCount;
            EXPECT_EQ(after.diamondCount, before.diamondCount) << "diamonds without a win";
            EXPECT_EQ(after.materialCount, before.materialCount);
            EXPECT_EQ(after.gradientCount, before.gradientCount);
        }
        if (::testing::Test::HasFailure()) {
            return wins;
        }
        before = after;
    }
    fs::remove_all(dir);
    return wins;
}

TEST(KillTest, AStoreKilledAtRandomMomentsStaysSoundAndKeepsEveryWinWhole) {
    const int runs = EnvironmentCount("TT_KILL_RUNS", 300);
    const int lanes = 2;  // two stores at once; the check stays within two cores
    const int templates = LevelTemplateCount();
    ASSERT_GT(templates, 0);
    std::vector<int> wins(lanes, 0);
    std::vector<std::thread> threads;
    for (int lane = 0; lane < lanes; ++lane) {
        const int laneRuns = runs / lanes + (lane < runs % lanes ? 1 : 0);
        threads.emplace_back([&, lane, laneRuns] { wins[static_cast<std::size_t>(lane)] = KillLane(lane, laneRuns, templates); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Some wins must have reached the store, or the check saw nothing worth checking.
    EXPECT_GT(wins[0] + wins[1], 0);
}

}  // namespace
}  // namespace tt::test
