// What a frame costs as a level grows, as ratios to the level as it is, measured in one run:
// - the obstacles' bodies 1, 2, 4 and 8 times: copies of every route cube stand beside the
//   routes, out of the balls' reach, as still as the originals;
// - 2, 4, 8 and 16 opponents: copies of the first opponent (its route, ball stand, first ball,
//   docks and character) race in lanes of their own.
// Each variant is the first level rewritten into a content folder of its own (the rest of the
// content linked in); a race of a fixed number of frames with the bot and the opponents is timed
// per frame. Rounds alternate the variants, and the figures are minimums over rounds. On a busy
// machine count instructions instead, a variant a process: valgrind --tool=callgrind
// --toggle-collect='tt::Engine::RunFrame(float)' bench_scale --benchmark_filter='BM_Frame/3/'
// --benchmark_repetitions=1 (variants 0-6 in the order above).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/session/GameSession.h"
#include "bench/Rounds.h"
#include "platform/content/Json.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int raceFrames = 900;  // 15 s: throws, knocks, boxes sinking and characters swimming

tt::Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return tt::Json::parse(in);
}

bool IsPlainCube(const tt::Json& object) {
    const tt::Json& components = object.value("components", tt::Json::array());
    if (components.size() != 2 || !object.value("children", tt::Json::array()).empty()) {
        return false;
    }
    return components[0].value("type", "") == "Collider" && components[1].value("type", "") == "MeshRenderer";
}

/// Every route's cubes `times` times: the copies stand 40 units aside per copy.
void MultiplyObstacles(tt::Json& level, int times) {
    for (tt::Json& holder : level["children"]) {
        const std::string name = holder.value("name", "");
        if (name.size() < 5 || name.compare(name.size() - 5, 5, "Route") != 0) {
            continue;
        }
        tt::Json copies = tt::Json::array();
        for (const tt::Json& child : holder["children"]) {
            if (!IsPlainCube(child)) {
                continue;
            }
            for (int copy = 1; copy < times; ++copy) {
                tt::Json twin = child;
                twin["name"] = child.value("name", "") + "_Copy" + std::to_string(copy);
                twin["position"][0] = child["position"][0].get<float>() + 40.0f * static_cast<float>(copy);
                copies.push_back(std::move(twin));
            }
        }
        for (tt::Json& twin : copies) {
            holder["children"].push_back(std::move(twin));
        }
    }
}

/// Opponents added as copies of the first until there are `count`, each 7 units further left.
void AddOpponents(tt::Json& level, int count) {
    tt::Json& controller = level["components"][0];
    std::vector<tt::Json> originals;
    for (const tt::Json& child : level["children"]) {
        if (child.value("name", "").rfind("Opponent0", 0) == 0) {
            originals.push_back(child);
        }
    }
    for (int index = static_cast<int>(controller["opponents"].size()); index < count; ++index) {
        const std::string prefix = "Opponent" + std::to_string(index);
        const float shift = -7.0f * static_cast<float>(index - 1);
        for (const tt::Json& original : originals) {
            std::string text = std::regex_replace(original.dump(), std::regex("Opponent0"), prefix);
            // A box is named after its opponent's index.
            text = std::regex_replace(text, std::regex("(" + prefix + "Route/Slot[0-9]+)/0\""),
                                      "$1/" + std::to_string(index) + "\"");
            tt::Json copy = tt::Json::parse(text);
            std::function<void(tt::Json&, bool)> place = [&](tt::Json& object, bool isTop) {
                if (object.contains("position") && (isTop || object.value("name", "").find(prefix) == 0)) {
                    object["position"][0] = object["position"][0].get<float>() + shift;
                }
                if (object.value("name", "") == "0") {
                    object["name"] = std::to_string(index);
                }
                if (object.contains("components")) {
                    for (tt::Json& component : object["components"]) {
                        if (component.value("type", "") == "Ball") {
                            component["ownerIndex"] = index + 1;
                        }
                    }
                }
                if (object.contains("children")) {
                    for (tt::Json& child : object["children"]) {
                        place(child, false);
                    }
                }
            };
            place(copy, true);
            level["children"].push_back(std::move(copy));
        }
        controller["opponents"].push_back(prefix);
    }
}

/// A content folder whose first level is `level`, the rest linked to the real content.
fs::path WriteVariant(const std::string& name, const tt::Json& level) {
    const fs::path source = TT_CONTENT_DIR;
    // Of this process: runs side by side (one per variant under callgrind) keep their own.
    const fs::path folder = fs::temp_directory_path() / ("tosstide-scale-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "levels");
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().filename() != "levels") {
            fs::create_directory_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    for (const auto& entry : fs::directory_iterator(source / "levels")) {
        if (entry.path().filename() != "01.json") {
            fs::create_symlink(entry.path(), folder / "levels" / entry.path().filename());
        }
    }
    std::ofstream(folder / "levels" / "01.json") << level.dump(1);
    return folder;
}

struct Variant {
    std::string name;
    int obstacles = 1;
    int opponents = 2;
    fs::path folder{};
    double bestUsPerFrame = std::numeric_limits<double>::infinity();
    std::size_t colliders = 0;
};

std::vector<Variant>& Variants() {
    static std::vector<Variant> variants = [] {
        std::vector<Variant> made;
        for (const int times : {1, 2, 4, 8}) {
            made.push_back({"obstacles x" + std::to_string(times), times, 2});
        }
        for (const int count : {4, 8, 16}) {
            made.push_back({std::to_string(count) + " opponents", 1, count});
        }
        const tt::Json original = ReadJson(fs::path(TT_CONTENT_DIR) / "levels" / "01.json");
        for (Variant& variant : made) {
            tt::Json level = original;
            MultiplyObstacles(level, variant.obstacles);
            AddOpponents(level, variant.opponents);
            std::string file = variant.name;
            std::replace(file.begin(), file.end(), ' ', '-');
            variant.folder = WriteVariant(file, level);
        }
        return made;
    }();
    return variants;
}

void BM_Frame(benchmark::State& state) {
    Variant& variant = Variants()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(variant.name);
    for (auto _ : state) {
        tt::SessionConfig config;
        config.level = 1;
        config.seed = 2;
        config.frameTime = 1.0f / 60.0f;
        config.isAutoplay = true;
        config.frames = raceFrames;
        config.contentDir = variant.folder;
        tt::GameSession session(config);
        const auto begin = Clock::now();
        long long frames = 0;
        while (!session.IsDone()) {
            session.Step();
            ++frames;
        }
        const double us =
            std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / static_cast<double>(frames);
        variant.bestUsPerFrame = std::min(variant.bestUsPerFrame, us);
        state.counters["usPerFrame"] = us;
    }
}
BENCHMARK(BM_Frame)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!tt::bench::RunInRounds(argc, argv, 5)) {
        return 1;
    }
    const std::vector<Variant>& variants = Variants();
    const double base = variants[0].bestUsPerFrame;
    std::printf("| level 1, %d frames with the bot | us a frame (best round) | times the level as it is |\n", raceFrames);
    std::printf("|---|---|---|\n");
    for (const Variant& variant : variants) {
        std::printf("| %s | %.1f | %.2f |\n", variant.name.c_str(), variant.bestUsPerFrame, variant.bestUsPerFrame / base);
    }
    for (const Variant& variant : variants) {
        if (std::getenv("TT_SCALE_KEEP") == nullptr) {
            fs::remove_all(variant.folder);
        }
    }
    return 0;
}
