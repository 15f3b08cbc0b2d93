// What the background gradient and the boxes' number decals cost a drawn frame at 540 x 960 on
// whatever GL the offscreen window gets (Mesa's software renderer without a GPU): the plain
// level's frame drawn as it is, and the same frame without its gradient and decals. Prints both,
// the difference per frame and the draw calls the decoration adds.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/session/GameSession.h"
#include "bench/OffscreenWindow.h"
#include "bench/Rounds.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/render/Window.h"

namespace {

constexpr int width = tt::bench::windowWidth;
constexpr int height = tt::bench::windowHeight;

tt::Window* SharedWindow() { return tt::bench::SharedWindow("bench_decoration"); }

/// Level 1 after 150 frames of the bot: every box carries its number, the gradient is shown.
const tt::RenderFrame& DecoratedFrame() {
    static const tt::RenderFrame frame = [] {
        tt::SessionConfig config;
        config.level = 1;
        config.isAutoplay = true;
        config.screenWidth = width;
        config.screenHeight = height;
        config.contentDir = TT_CONTENT_DIR;
        tt::GameSession session(config);
        for (int i = 0; i < 150; ++i) {
            session.Step();
        }
        tt::RenderFrame built;
        tt::SceneViewOptions options;
        options.aspect = static_cast<float>(width) / height;
        tt::BuildSceneFrame(*session.GetEngine().ActiveScene(), options, built);
        return built;
    }();
    return frame;
}

std::map<bool, int> drawCalls;
std::size_t decalCount = 0;

void BM_Draw(benchmark::State& state) {
    if (SharedWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    std::string error;
    std::unique_ptr<tt::GlRenderer> renderer = tt::GlRenderer::Create({}, &error);
    if (renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool isDecorated = state.range(0) != 0;
    tt::RenderFrame frame = DecoratedFrame();
    decalCount = frame.decals.size();
    if (!isDecorated) {
        frame.decals.clear();
        frame.background = {};
    }
    renderer->Draw(frame, width, height);  // first use reads the pictures and fills the atlas
    glFinish();
    for (auto _ : state) {
        renderer->Draw(frame, width, height);
        glFinish();
    }
    drawCalls[isDecorated] = renderer->LastStats().drawCalls;
    state.counters["drawCalls"] = drawCalls[isDecorated];
}

BENCHMARK(BM_Draw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

class DecorationReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                // The best round: the machine may be busy in the others.
                const double time = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
                const auto at = best.try_emplace(run.run_name.args, time).first;
                at->second = std::min(at->second, time);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (SharedWindow() != nullptr) {
            std::printf("on %s\n", SharedWindow()->Description().c_str());
        }
        if (best.count("1") != 0 && best.count("0") != 0) {
            std::printf(
                "level 1 at %dx%d: %.2f ms a frame with the gradient and %zu decals, %.2f ms without: "
                "%.2f ms more, %d more draw calls\n",
                width, height, best["1"], decalCount, best["0"], best["1"] - best["0"], drawCalls[true] - drawCalls[false]);
        }
    }

private:
    std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) {
    DecorationReporter reporter;
    if (!tt::bench::RunInRounds(argc, argv, 5, &reporter)) {
        return 1;
    }
    return 0;
}
