// Cost of one drawn frame at 540 x 960 (the portrait window) on whatever GL the offscreen window
// gets, Mesa's software renderer on a machine without a GPU: building the RenderFrame from the
// play scene with its screens, and drawing it to the finish, beside a bare clear-and-finish of
// the same drawable. Prints the sum, its ratio to the bare frame, the frame rate it allows, the draw calls (the interface's apart) and triangles, the interface's labels laid out
// afresh in a steady frame, and how far the picture with the default sphere and capsule division is
// from the one with twice as many segments (mean difference per channel, 0..255). Each frame is
// drawn in several looks (blob shadows or the sun's shadow map; no smoothing, FXAA or 4x
// multisampling), so that what each costs shows beside the others in the same run; and frames
// in the middle of the hits' looks (a splash, a caught ball's pop, a block breaking).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/session/GameSession.h"
#include "bench/OffscreenWindow.h"
#include "bench/Rounds.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/render/UiView.h"
#include "platform/render/Window.h"

namespace {

constexpr int width = tt::bench::windowWidth;
constexpr int height = tt::bench::windowHeight;

tt::Window* SharedWindow() { return tt::bench::SharedWindow("bench_render"); }

/// The play scene of `level` after `frames` frames of the bot playing: balls in flight, poses.
struct PlayedScene {
    std::unique_ptr<tt::GameSession> session;
    tt::RenderFrame frame;
    tt::LayoutPlan uiPlan;  // kept across frames, as play keeps it

    /// Level 0 is the start screen over the first level, before play.
    PlayedScene(int level, int frames) {
        tt::SessionConfig config;
        config.level = level == 0 ? 1 : level;
        config.isNoStart = level == 0;
        config.isAutoplay = true;
        config.screenWidth = width;
        config.screenHeight = height;
        config.contentDir = TT_CONTENT_DIR;
        session = std::make_unique<tt::GameSession>(config);
        for (int i = 0; i < frames; ++i) {
            session->Step();
        }
        Build();
    }
    void Build() {
        tt::SceneViewOptions options;
        options.aspect = static_cast<float>(width) / height;
        tt::BuildSceneFrame(*session->GetEngine().ActiveScene(), options, frame);
        tt::BuildUiFrame(*session->GetEngine().ActiveScene(), session->Screen(), frame, uiPlan);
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

struct FrameFigures {
    int drawCalls = 0;
    int uiDrawCalls = 0;
    int labelsLaidOut = 0;
    long long triangles = 0;
    double meanDifference = -1.0;
};
std::map<std::pair<int, int>, FrameFigures> figures;

/// The ways of drawing a frame that are compared, the one before the renderer had a shadow map
/// or smoothing first.
struct Look {
    const char* name;
    tt::AntiAliasing antiAliasing;
    int shadowMapSize;
};
constexpr Look looks[] = {
    {"blob shadows, no smoothing", tt::AntiAliasing::None, 0},
    {"shadow map, no smoothing", tt::AntiAliasing::None, 1024},
    {"shadow map and FXAA (the game's)", tt::AntiAliasing::Fxaa, 1024},
    {"blob shadows and 4x multisampling", tt::AntiAliasing::Multisample, 0},
    {"shadow map and 4x multisampling", tt::AntiAliasing::Multisample, 1024},
};
constexpr int lookCount = static_cast<int>(sizeof(looks) / sizeof(looks[0]));
constexpr int gameLook = 2;

/// Mean absolute difference per colour channel of two pictures of one size.
double MeanDifference(const tt::RgbaImage& a, const tt::RgbaImage& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) {
        return -1.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 != 3) {
            sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
        }
    }
    return sum / (static_cast<double>(a.pixels.size()) * 0.75);
}

std::unique_ptr<tt::GlRenderer> MakeRenderer(benchmark::State& state, int roundSegments, const Look& look) {
    std::string error;
    tt::GlRendererOptions options;
    options.roundSegments = roundSegments;
    options.antiAliasing = look.antiAliasing;
    options.shadowMapSize = look.shadowMapSize;
    std::unique_ptr<tt::GlRenderer> renderer = tt::GlRenderer::Create(options, &error);
    if (renderer == nullptr) {
        state.SkipWithError(error.c_str());
    }
    return renderer;
}

void BM_Draw(benchmark::State& state) {
    tt::Window* window = SharedWindow();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    const int lookIndex = static_cast<int>(state.range(1));
    const Look& look = looks[lookIndex];
    std::unique_ptr<tt::GlRenderer> renderer = MakeRenderer(state, 12, look);
    if (renderer == nullptr) {
        return;
    }
    PlayedScene& scene = Scene(level);
    renderer->Draw(scene.frame, width, height);  // first use fills the glyph atlas
    glFinish();
    for (auto _ : state) {
        renderer->Draw(scene.frame, width, height);
        // A software renderer does its work when asked to finish; count all of it.
        glFinish();
    }
    FrameFigures& figure = figures[{level, lookIndex}];
    figure.drawCalls = renderer->LastStats().drawCalls;
    figure.triangles = renderer->LastStats().triangles;
    figure.uiDrawCalls = renderer->LastStats().uiDrawCalls;
    figure.labelsLaidOut = renderer->LastStats().labelsLaidOut;
    state.counters["drawCalls"] = figure.drawCalls;
    state.counters["triangles"] = static_cast<double>(figure.triangles);
    // The same frame with finer spheres and capsules, for the picture's difference.
    const tt::RgbaImage picture = renderer->ReadPixels();
    renderer.reset();
    if (std::unique_ptr<tt::GlRenderer> fine = MakeRenderer(state, 24, look)) {
        fine->Draw(scene.frame, width, height);
        figure.meanDifference = MeanDifference(picture, fine->ReadPixels());
    }
}

/// Frames in the middle of the hits' looks, after `frames` frames of the bot: what the bursts
/// of the moment add (their count is `bursts`).
void BM_DrawMoment(benchmark::State& state) {
    if (SharedWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    std::unique_ptr<tt::GlRenderer> renderer = MakeRenderer(state, 12, looks[gameLook]);
    if (renderer == nullptr) {
        return;
    }
    static std::map<std::pair<int, int>, std::unique_ptr<PlayedScene>> moments;
    const int level = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    auto& scene = moments[{level, frames}];
    if (scene == nullptr) {
        scene = std::make_unique<PlayedScene>(level, frames);
    }
    renderer->Draw(scene->frame, width, height);
    glFinish();
    for (auto _ : state) {
        renderer->Draw(scene->frame, width, height);
        glFinish();
    }
    state.counters["bursts"] = static_cast<double>(scene->frame.particles.size());
    state.counters["drawCalls"] = renderer->LastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer->LastStats().triangles);
}

/// The reference: what the same drawable costs when a frame only clears it and finishes.
void BM_BareClear(benchmark::State& state) {
    if (SharedWindow() == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}

// 0: the start screen over level 1; 1: plain, palette background, the game overlay; 2: water
// under the sky; 4: sky and the preview line.
BENCHMARK(BM_BareClear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneView)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
// Each level in every look (the second argument indexes `looks`).
BENCHMARK(BM_Draw)
    ->ArgsProduct({{0, 1, 2, 4}, benchmark::CreateDenseRange(0, lookCount - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Level 2 as a missed ball splashes into the sea; level 4 as a caught ball pops, and as a
// knocked block breaks; in the game's look.
BENCHMARK(BM_DrawMoment)->Args({2, 263})->Args({4, 158})->Args({4, 516})->Unit(benchmark::kMillisecond)->UseRealTime();

class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                // Real time in nanoseconds, whatever unit the console shows.
                // The best round: the machine may be busy in the others.
                const double time = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                const auto at = times.try_emplace(run.run_name.function_name + "/" + run.run_name.args, time).first;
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
        const double bare = Time("BM_BareClear/");
        if (bare > 0.0) {
            std::printf("a bare clear-and-finish at %dx%d: %.3f ms (the reference: a frame within 4 ms and 4 times it)\n",
                        width, height, bare / 1e6);
        }
        for (int lookIndex = 0; lookIndex < lookCount; ++lookIndex) {
            std::printf("%s:\n", looks[lookIndex].name);
            for (const char* level : {"0", "1", "2", "4"}) {
                const double view = Time(std::string("BM_SceneView/") + level);
                const double draw = Time(std::string("BM_Draw/") + level + "/" + std::to_string(lookIndex));
                if (view > 0.0 && draw > 0.0) {
                    const double total = (view + draw) / 1e6;
                    const FrameFigures& figure = figures[{std::atoi(level), lookIndex}];
                    const std::string what = std::string(level) == "0" ? "start screen" : std::string("level ") + level;
                    std::printf(
                        "  %s at %dx%d: scene view %.3f ms + draw %.2f ms = %.2f ms a frame, allows %.0f fps; "
                        "%d draw calls (%d of the interface, %d labels laid out afresh), %lld triangles; picture "
                        "differs from finer spheres and capsules by %.3f of 255; %.1f times the bare clear\n",
                        what.c_str(), width, height, view / 1e6, draw / 1e6, total, 1000.0 / total, figure.drawCalls,
                        figure.uiDrawCalls, figure.labelsLaidOut, figure.triangles, figure.meanDifference,
                        bare > 0.0 ? total * 1e6 / bare : 0.0);
                }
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
    FrameReporter reporter;
    if (!tt::bench::RunInRounds(argc, argv, 5, &reporter)) {
        return 1;
    }
    return 0;
}
