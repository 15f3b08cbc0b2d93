// One race per process against races in one process: the same race (level 1, seed 2, the bot
// and the opponents, until finished) played by a session on the content the session before it
// read, and by `tosstide sim` started afresh for it (loading, reading the content, the race and
// the exit). Rounds interleave; the figure is the races per second of each, best round, and
// their ratio.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "bench/Rounds.h"
#include "bench/Spawn.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int racesPerRound = 5;

double bestInProcess = std::numeric_limits<double>::infinity();
double bestOwnProcess = std::numeric_limits<double>::infinity();

tt::SessionConfig RaceConfig() {
    tt::SessionConfig config;
    config.level = 1;
    config.seed = 2;
    config.isAutoplay = true;
    config.isUntilFinished = true;
    config.contentDir = TT_CONTENT_DIR;
    return config;
}

void BM_RaceInProcess(benchmark::State& state) {
    { tt::GameSession(RaceConfig()).Run(); }  // leaves shared content behind, as a session before
    for (auto _ : state) {
        const auto begin = Clock::now();
        for (int race = 0; race < racesPerRound; ++race) {
            tt::GameSession session(RaceConfig());
            benchmark::DoNotOptimize(session.Run());
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count() / racesPerRound;
        bestInProcess = std::min(bestInProcess, seconds);
        state.counters["msPerRace"] = seconds * 1e3;
    }
}
BENCHMARK(BM_RaceInProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

bool RunSim() {
    std::vector<std::string> arguments = {TT_BINARY, "sim",        "--level",          "1",         "--seed",
                                          "2",       "--autoplay", "--until-finished", "--content", TT_CONTENT_DIR};
    const pid_t pid = tt::bench::SpawnQuietly(arguments, environ);
    int status = 0;
    return pid != 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_RaceOwnProcess(benchmark::State& state) {
    for (auto _ : state) {
        const auto begin = Clock::now();
        for (int race = 0; race < racesPerRound; ++race) {
            if (!RunSim()) {
                state.SkipWithError("tosstide sim failed");
                return;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count() / racesPerRound;
        bestOwnProcess = std::min(bestOwnProcess, seconds);
        state.counters["msPerRace"] = seconds * 1e3;
    }
}
BENCHMARK(BM_RaceOwnProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!tt::bench::RunInRounds(argc, argv, 7)) {
        return 1;
    }
    if (bestInProcess < std::numeric_limits<double>::infinity() &&
        bestOwnProcess < std::numeric_limits<double>::infinity()) {
        std::printf("races a second, best round: %.1f in one process, %.1f one per process: ratio %.2f\n",
                    1.0 / bestInProcess, 1.0 / bestOwnProcess, bestInProcess / bestOwnProcess);
    }
    return 0;
}
