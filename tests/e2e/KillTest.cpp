// The player's store under a game that is killed at random moments: races played by the real
// executable on one store file, each child killed with SIGKILL at a random time (some run to
// the end). After every kill the store passes SQLite's integrity check and opens cleanly, no
// committed value is lost or goes backwards, and a win is in the store wholly or not at all.
// TT_KILL_RUNS sets the number of runs (default 300; 1000 for a long check).
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// How often the child dumps a frame: its progress, read from a pipe, sets the kill's moment
// (describing a frame costs about five frames under the sanitizers: every tenth added half).
constexpr int framesPerLine = 30;

// A child playing one race on the store, killed once it has played `killAtFrame` frames (told
// by its dump on a pipe), then a random part of the time it took for its last dumped frames, so
// that kills also land inside a frame's writes; `killAtFrame` 0 kills it during its start-up.
// Returns whether it was killed (false: it finished by itself, exit code 0 expected).
bool PlayAndKill(const fs::path& store, const fs::path& output, unsigned seed, bool isSolo, long long killAtFrame,
                 double delayShare, int& exitStatus) {
    std::vector<std::string> arguments = {TT_BINARY,    "sim",
                                          "--store",    store.string(),
                                          "--autoplay", "--until-finished",
                                          "--seed",     std::to_string(seed),
                                          "--dump",     "/dev/fd/3",
                                          "--every",    std::to_string(framesPerLine)};
    if (isSolo) {
        arguments.push_back("--solo");
    }
    int progress[2];
    if (pipe2(progress, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (dup2(progress[1], 3) != 3) {
            _exit(126);
        }
        if (freopen(output.c_str(), "w", stdout) == nullptr) {
            _exit(126);
        }
        if (freopen("/dev/null", "w", stderr) == nullptr) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(progress[1]);
    // The first line describes the run; then a line every `framesPerLine` frames from frame 0.
    const long long killAtLine = killAtFrame <= 0 ? 0 : 2 + killAtFrame / framesPerLine;
    long long lines = 0;
    auto lastLine = std::chrono::steady_clock::now();
    std::chrono::duration<double, std::micro> lineInterval{0.0};
    char buffer[65536];
    bool hasEnded = false;
    while (lines < killAtLine) {
        const ssize_t got = read(progress[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            hasEnded = true;  // the race ended by itself (or the child failed: its status says)
            break;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                ++lines;
                const auto now = std::chrono::steady_clock::now();
                lineInterval = now - lastLine;
                lastLine = now;
            }
        }
    }
    int status = 0;
    if (hasEnded) {
        close(progress[0]);
        waitpid(child, &status, 0);
        exitStatus = status;
        return false;
    }
    // Spread over the frames since the last line, as long as they took on this machine; a
    // start-up kill lands anywhere in the first 50 ms, which needs no progress to mean something.
    const double delayMicroseconds = delayShare * (killAtLine == 0 ? 50000.0 : lineInterval.count());
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(delayMicroseconds)));
    kill(child, SIGKILL);
    close(progress[0]);
    waitpid(child, &status, 0);
    exitStatus = status;
    return WIFSIGNALED(status);
}

// Runs `runs` kills on one store and checks it after each; returns how many runs won.
int KillLane(int lane, int runs, int templates) {
    const fs::path dir = TempDir("kill-" + std::to_string(lane));
    const fs::path store = dir / "store.sqlite3";
    std::mt19937 random(static_cast<unsigned>(9973 * (lane + 1)));
    // Kill frames spread over a whole race, learnt from the frame counts of races that ended by
    // themselves: the same on any machine, however slow.
    double raceFrames = 1500.0;
    Progress before;
    int wins = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("lane " + std::to_string(lane) + " run " + std::to_string(run));
        const bool isSolo = random() % 3 != 0;  // mostly races the player wins, so wins are stored
        // One run in twenty is killed while it starts (the store being opened and made).
        const bool isStartUpKill = random() % 20 == 0;
        const auto killAtFrame =
            isStartUpKill ? 0LL
                          : static_cast<long long>(std::uniform_real_distribution<double>(1.0, 1.2 * raceFrames)(random));
        const double delayShare = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        int status = 0;
        std::string outcome;  // of a run that ended by itself
        if (!PlayAndKill(store, dir / "outcome.txt", static_cast<unsigned>(random()), isSolo, killAtFrame, delayShare,
                         status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            std::ifstream in(dir / "outcome.txt");
            outcome.assign(std::istreambuf_iterator<char>(in), {});
            const auto ended = nlohmann::json::parse(outcome, nullptr, false);
            if (!ended.is_discarded() && ended.contains("frames")) {
                raceFrames = 0.8 * raceFrames + 0.2 * ended["frames"].get<double>();
            }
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
        threads.emplace_back(
            [&, lane, laneRuns] { wins[static_cast<std::size_t>(lane)] = KillLane(lane, laneRuns, templates); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Some wins must have reached the store, or the check saw nothing worth checking.
    EXPECT_GT(wins[0] + wins[1], 0);
}

}  // namespace
}  // namespace tt::test
