// The game as a process: how long `play` takes from its start to its first drawn frame (the
// process ends right after it), with Mesa's shader cache empty and warm, beside the bare start
// of the same process (`play --help`); and the peak memory of `play` running a race with the
// bot offscreen and, where an X server can be started (Xvfb), in a window: resident,
// proportional and anonymous (the process's own). Rounds interleave; the figures are the
// minimum times and the maximum memory over the rounds. The reference for both is a program
// of its own (bench/barewindow, linking SDL and GL only) that opens a GL window, clears, swaps
// and ends: what the GL stack itself takes (on llvmpipe, most of it is the pages of LLVM's code).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/Rounds.h"
#include "bench/Spawn.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ProcessRun {
    double seconds = 0.0;
    double peakMegabytes = 0.0;     ///< resident (the kernel's high-water mark)
    double peakPssMegabytes = 0.0;  ///< proportional: shared pages split among the processes mapping them
    double peakOwnMegabytes = 0.0;  ///< anonymous: what the process itself wrote (heap, buffers, stacks)
    int exitCode = -1;
};

/// The child's exit code and resident high-water mark; when `isSampling`, its proportional and
/// anonymous memory too, sampled every 10 ms until it ends (a wait that would blur a start-up
/// time, so the timed runs do without). The peaks are plateaus of a running frame loop.
void WaitSampling(pid_t pid, ProcessRun& run, bool isSampling) {
    const std::string rollup = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    int status = 0;
    rusage usage{};
    while ((isSampling ? wait4(pid, &status, WNOHANG, &usage) : wait4(pid, &status, 0, &usage)) == 0) {
        if (FILE* file = std::fopen(rollup.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, file) != nullptr) {
                long kilobytes = 0;
                if (std::sscanf(line, "Pss: %ld kB", &kilobytes) == 1) {
                    run.peakPssMegabytes = std::max(run.peakPssMegabytes, static_cast<double>(kilobytes) / 1024.0);
                } else if (std::sscanf(line, "Anonymous: %ld kB", &kilobytes) == 1) {
                    run.peakOwnMegabytes = std::max(run.peakOwnMegabytes, static_cast<double>(kilobytes) / 1024.0);
                }
            }
            std::fclose(file);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path WorkDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "tt-bench-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        return fs::path(pattern);
    }();
    return dir;
}

/// Runs `arguments` with `extraEnvironment` added, its output thrown away; wall time and
/// peak memory of the child.
ProcessRun Run(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
               bool isSampling = false) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    for (const std::string& extra : extraEnvironment) {
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(environment, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
        environment.push_back(extra);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    ProcessRun run;
    const auto begin = Clock::now();
    const pid_t pid = tt::bench::SpawnQuietly(arguments, envp.data());
    if (pid == 0) {
        return run;
    }
    WaitSampling(pid, run, isSampling);
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return run;
}

std::vector<std::string> Play(std::vector<std::string> options) {
    std::vector<std::string> arguments = {TT_BINARY, "play", "--store", (WorkDir() / "store.sqlite3").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

const std::string offscreen = "SDL_VIDEODRIVER=offscreen";

/// A Mesa shader cache folder of our own, emptied when asked: the first start compiles.
std::string ShaderCache(bool isEmpty) {
    const fs::path dir = WorkDir() / "mesa-cache";
    if (isEmpty) {
        fs::remove_all(dir);
    }
    return "MESA_SHADER_CACHE_DIR=" + dir.string();
}

std::map<std::string, double> best;  // minimum seconds or maximum megabytes, by figure

void Keep(const std::string& name, double value, bool isMaximum = false) {
    const auto [at, isNew] = best.try_emplace(name, value);
    if (!isNew) {
        at->second = isMaximum ? std::max(at->second, value) : std::min(at->second, value);
    }
}

void Report(benchmark::State& state, const std::string& name, const ProcessRun& run) {
    if (run.exitCode != 0) {
        state.SkipWithError(("the game exited with " + std::to_string(run.exitCode)).c_str());
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peakMB"] = run.peakMegabytes;
    state.counters["pssMB"] = run.peakPssMegabytes;
    state.counters["ownMB"] = run.peakOwnMegabytes;
    Keep(name, run.seconds);
    Keep(name + " peak", run.peakMegabytes, true);
    Keep(name + " pss", run.peakPssMegabytes, true);
    Keep(name + " own", run.peakOwnMegabytes, true);
}

void BM_ProcessStart(benchmark::State& state) {
    for (auto _ : state) {
        Report(state, "process start", Run({TT_BINARY, "play", "--help"}, {}));
    }
}

void BM_FirstFrameColdShaders(benchmark::State& state) {
    for (auto _ : state) {
        Report(state, "first frame, empty shader cache", Run(Play({"--frames", "1"}), {offscreen, ShaderCache(true)}));
    }
}

void BM_FirstFrameWarmShaders(benchmark::State& state) {
    Run(Play({"--frames", "1"}), {offscreen, ShaderCache(false)});  // fills the cache
    for (auto _ : state) {
        Report(state, "first frame, warm shader cache", Run(Play({"--frames", "1"}), {offscreen, ShaderCache(false)}));
    }
}

constexpr const char* raceFrames = "900";

void BM_RaceOffscreen(benchmark::State& state) {
    for (auto _ : state) {
        Report(state, "race offscreen",
               Run(Play({"--frames", raceFrames, "--autoplay"}), {offscreen, ShaderCache(false)}, true));
    }
}

/// The bare GL window program (bench/barewindow) as a process of its own, offscreen: its time
/// to the end of the process, as `play --frames 1` is timed; its memory from a second run that
/// stands a moment after its swap, so the samples see it.
ProcessRun RunBareGl() {
    ProcessRun timed = Run({TT_BARE_WINDOW}, {offscreen});
    const ProcessRun held = Run({TT_BARE_WINDOW, "--hold", "300"}, {offscreen}, true);
    timed.peakMegabytes = held.peakMegabytes;
    timed.peakPssMegabytes = held.peakPssMegabytes;
    timed.peakOwnMegabytes = held.peakOwnMegabytes;
    timed.exitCode = timed.exitCode != 0 ? timed.exitCode : held.exitCode;
    return timed;
}

void BM_BareGlWindow(benchmark::State& state) {
    for (auto _ : state) {
        Report(state, "bare GL window (reference)", RunBareGl());
    }
}

/// An X server of our own for the window figures, or none when Xvfb is not installed.
class XServer {
public:
    XServer() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        for (const char* path : candidates) {
            if (access(path, X_OK) != 0) {
                continue;
            }
            for (int number = 91; number < 99; ++number) {
                if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                    fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                    continue;
                }
                const std::string name = ":" + std::to_string(number);
                std::vector<std::string> args = {path, name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
                std::vector<char*> argv;
                for (std::string& a : args) {
                    argv.push_back(a.data());
                }
                argv.push_back(nullptr);
                posix_spawn_file_actions_t actions;
                posix_spawn_file_actions_init(&actions);
                posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
                const int failed = posix_spawn(&pid, path, &actions, nullptr, argv.data(), environ);
                posix_spawn_file_actions_destroy(&actions);
                if (failed != 0) {
                    pid = 0;
                    return;
                }
                for (int tries = 0; tries < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++tries) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                display = name;
                return;
            }
        }
    }
    ~XServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string display;

private:
    pid_t pid = 0;
};

XServer& SharedXServer() {
    static XServer server;
    return server;
}

void BM_RaceInWindow(benchmark::State& state) {
    XServer& server = SharedXServer();
    if (server.display.empty()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    for (auto _ : state) {
        Report(state, "race in a window",
               Run(Play({"--frames", raceFrames, "--autoplay"}),
                   {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server.display, ShaderCache(false)}, true));
    }
}

BENCHMARK(BM_BareGlWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameColdShaders)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameWarmShaders)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceOffscreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceInWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!tt::bench::RunInRounds(argc, argv, 5)) {
        return 1;
    }
    for (const auto& [name, value] : best) {
        if (name.ends_with(" peak") || name.ends_with(" pss") || name.ends_with(" own")) {
            continue;
        }
        std::printf("%-40s %.1f ms (best round)\n", name.c_str(), value * 1000.0);
    }
    // Memory, highest round of each: resident counts every library page touched (on llvmpipe
    // 58 MB of them are LLVM's code); proportional splits shared pages among the processes
    // mapping them, so it moves with what else runs; own is the anonymous memory written by
    // the process and its GL stack.
    for (const auto& [name, value] : best) {
        if (!name.ends_with(" peak")) {
            continue;
        }
        const std::string figure = name.substr(0, name.size() - 5);
        if (best[figure + " own"] > 0.0) {
            std::printf("%-40s peak memory: resident %.1f MB, proportional %.1f MB, own (anonymous) %.1f MB\n",
                        figure.c_str(), value, best[figure + " pss"], best[figure + " own"]);
        } else {
            std::printf("%-40s peak memory: resident %.1f MB\n", figure.c_str(), value);
        }
    }
    std::error_code error;
    fs::remove_all(WorkDir(), error);
    return 0;
}
