// What sound costs: the loopback device mixing every sound of the game at once, frame by frame
// (rendered seconds per wall-clock second), decoding the content's clips, and a whole sim race
// with the mix rendered against one on the silent device.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/audio/SilentAudio.h"

namespace {

// Every clip of the content once (the opponents' sounds share the player's).
const char* const soundNames[] = {"Throw",  "Point",      "Block",      "TNT_Sound",    "Victory",     "Defeat",
                                  "Scream", "WaterTheme", "PlainTheme", "PreviewTheme", "ScreenTheme", "BoxCleared",
                                  "Splash", "Tap",        "Tick",       "Diamond",      "RankPass"};

std::string ClipName(const char* sound) { return std::string("sounds/") + sound + ".ogg"; }

void BM_LoopbackMixOfEverySound(benchmark::State& state) {
    std::string error;
    auto device = tt::OpenAlAudio::OpenLoopback(TT_CONTENT_DIR, 44100, &error);
    if (device == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::unique_ptr<tt::AudioSource>> sources;
    for (const char* name : soundNames) {
        auto source = device->CreateSource();
        source->SetClip(device->Clip(ClipName(name)));
        source->SetLoop(true);  // all of them sound for the whole run
        source->SetGain(0.75f);
        source->Play();
        sources.push_back(std::move(source));
    }
    constexpr double frame = 1.0 / 60.0;
    double rendered = 0.0;
    for (auto _ : state) {
        device->Advance(frame);
        benchmark::DoNotOptimize(device->LastMixLevel());
        rendered += frame;
    }
    state.counters["renderedSecondsPerSecond"] = benchmark::Counter(rendered, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopbackMixOfEverySound)->Unit(benchmark::kMicrosecond);

void BM_DecodeEveryClip(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const char* name : soundNames) {
            const std::filesystem::path file = std::filesystem::path(TT_CONTENT_DIR) / ClipName(name);
            bytes += tt::LoadOggClip(file, name).samples.size() * sizeof(std::int16_t);
        }
    }
    state.counters["decodedBytesPerSecond"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_DecodeEveryClip)->Unit(benchmark::kMillisecond);

/// A water level's race (the theme plays throughout) on the silent device (0) or the loopback (1).
void BM_SimRaceHeard(benchmark::State& state) {
    double simulated = 0.0;
    for (auto _ : state) {
        tt::SessionConfig config;
        config.level = 8;
        config.seed = 3;
        config.isAutoplay = true;
        config.isUntilFinished = true;
        config.maxSeconds = 120.0;
        config.contentDir = TT_CONTENT_DIR;
        config.audio = state.range(0) == 1 ? tt::AudioOutput::Loopback : tt::AudioOutput::Silent;
        tt::GameSession session(config);
        simulated += session.Run().seconds;
    }
    state.counters["simSecondsPerSecond"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimRaceHeard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
