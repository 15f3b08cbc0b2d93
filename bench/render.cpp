// Cost of one drawn frame at 540 x 960 (the portrait window) on whatever GL the offscreen window
// gets, Mesa's software renderer on a machine without a GPU: building the RenderFrame from the
// play scene with its screens, and drawing it to the finish. Prints the sum and the frame rate
// it allows, and the interface's draw calls and labels laid out afresh in a steady frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/SimSession.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/render/UiView.h"
#include "platform/render/Window.h"

namespace {

constexpr int width = 540;
constexpr int height = 960;

tt::Window* SharedWindow() {
    // Never closed: closing the last GL window unloads Mesa's driver module mid-run.
    static tt::Window* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        tt::WindowOptions options;
        options.width = width;
        options.height = height;
        options.isVsync = false;
        std::string error;
        std::unique_ptr<tt::Window> made = tt::Window::Create(options, &error);
        if (made == nullptr) {
            std::fprintf(stderr, "bench_render: no window: %s\n", error.c_str());
        }
        return made.release();
    }();
    return window;
}

/// The play scene of `level` after `frames` frames of the bot playing: balls in flight, poses.
struct PlayedScene {
    std::unique_ptr<tt::SimSession> session;
    tt::RenderFrame frame;

    /// Level 0 is the start screen over the first level, before play.
    PlayedScene(int level, int frames) {
        tt::SimConfig config;
        config.level = level == 0 ? 1 : level;
        config.isNoStart = level == 0;
        config.isAutoplay = true;
        config.screenWidth = width;
        config.screenHeight = height;
        config.contentDir = TT_CONTENT_DIR;
        session = std::make_unique<tt::SimSession>(config);
        for (int i = 0; i < frames; ++i) {
            session->Step();
        }
        Build();
    }
    void Build() {
        tt::SceneViewOptions options;
        options.aspect = static_cast<float>(width) / height;
        tt::BuildSceneFrame(*session->GetEngine().ActiveScene(), options, frame);
        tt::BuildUiFrame(*session->GetEngine().ActiveScene(), session->Screen(), frame);
    }
};

PlayedScene& Scene(int level) {
    static std::map<int, std::unique_ptr<PlayedScene>> scenes;
    auto& scene = scenes[level];
    if (scene == nullptr) {
        scene = std::make_unique<PlayedScene>(level, 150);
    }
    return *scene;
}

void BM_SceneView(benchmark::State& state) {
    PlayedScene& scene = Scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Build();
        benchmark::DoNotOptimize(scene.frame.meshes.data());
    }
    state.counters["meshes"] = static_cast<double>(scene.frame.meshes.size());
    state.counters["uiItems"] = static_cast<double>(scene.frame.ui.size());
}

void BM_Draw(benchmark::State& state) {
    tt::Window* window = SharedWindow();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    std::string error;
    std::unique_ptr<tt::GlRenderer> renderer = tt::GlRenderer::Create({}, &error);
    if (renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlayedScene& scene = Scene(static_cast<int>(state.range(0)));
    renderer->Draw(scene.frame, width, height);  // first use fills the glyph atlas
    glFinish();
    for (auto _ : state) {
        renderer->Draw(scene.frame, width, height);
        // A software renderer does its work when asked to finish; count all of it.
        glFinish();
    }
    state.counters["uiDrawCalls"] = renderer->LastStats().uiDrawCalls;
    state.counters["labelsLaidOut"] = renderer->LastStats().labelsLaidOut;
}

// 0: the start screen over level 1; level 1: plain, palette background, the game overlay;
// level 4: sky and the preview line.
BENCHMARK(BM_SceneView)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                // Real time in nanoseconds, whatever unit the console shows.
                times[run.run_name.function_name + "/" + run.run_name.args] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (SharedWindow() != nullptr) {
            std::printf("on %s\n", SharedWindow()->Description().c_str());
        }
        for (const char* level : {"0", "1", "4"}) {
            const double view = Time(std::string("BM_SceneView/") + level);
            const double draw = Time(std::string("BM_Draw/") + level);
            if (view > 0.0 && draw > 0.0) {
                const double total = (view + draw) / 1e6;
                const std::string what = std::string(level) == "0" ? "start screen" : std::string("level ") + level;
                std::printf("%s at %dx%d: scene view %.3f ms + draw %.2f ms = %.2f ms a frame, allows %.0f fps\n", what.c_str(),
                            width, height, view / 1e6, draw / 1e6, total, 1000.0 / total);
            }
        }
    }

private:
    double Time(const std::string& name) const {
        const auto found = times.find(name);
        return found != times.end() ? found->second : 0.0;
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
