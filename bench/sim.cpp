// How fast the headless play scene runs: whole races on real levels with the autoplay bot and
// the opponents, in simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/session/GameSession.h"

namespace {

void BM_SimRace(benchmark::State& state) {
    double simulated = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        tt::SessionConfig config;
        config.level = static_cast<int>(state.range(0));
        config.isAutoplay = true;
        config.isUntilFinished = true;
        config.maxSeconds = 120.0;
        config.contentDir = TT_CONTENT_DIR;
        tt::GameSession session(config);
        const tt::SimResult result = session.Run();
        simulated += result.seconds;
        frames += result.frames;
    }
    state.counters["simSecondsPerSecond"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["framesPerSecond"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["raceSeconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimRace)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
