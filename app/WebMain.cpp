// The game as a web page: the play loop of the desktop window, run by the browser's
// animation frames, on the page's canvas. The page (web/index.html) shows faults and the
// loading bar; Module.dumpFrame() gives the sim dump's line of the current frame.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/PlayLoop.h"
#include "app/SimDump.h"
#include "app/PageOptions.h"
#include "app/WebShell.h"
#include "game/levels/GameManager.h"
#include "platform/haptics/VibrationPattern.h"
#include "platform/ui/UiInput.h"

namespace tt {

namespace {

constexpr const char* contentFolder = "/content";  // packed into the build
constexpr const char* storeName = "tosstide";

struct WebGame {
    std::unique_ptr<Window> window;
    std::unique_ptr<PlayLoop> loop;
    WebShell shell;
    DumpState dumpState;
    std::string lastDump;
    double lastMs = 0.0;
    bool hasDrawn = false;
    bool isRacing = false;  ///< as the page was last told
    int framesToRaceCheck = 0;
};

WebGame* game = nullptr;  // lives as long as the page

EM_JS(int, PageQueryLength, (), {
    Module.pageQuery = window.location.search.slice(1);
    return lengthBytesUTF8(Module.pageQuery) + 1;
});
EM_JS(void, PageQueryCopy, (char* buffer, int size), { stringToUTF8(Module.pageQuery, buffer, size); });

std::string PageQuery() {
    std::string query(static_cast<std::size_t>(PageQueryLength()), '\0');
    PageQueryCopy(query.data(), static_cast<int>(query.size()));
    query.resize(query.find('\0'));
    return query;
}

EM_JS(void, ShowFault, (const char* message), { Module.showFault(UTF8ToString(message)); });
EM_JS(void, Notice, (const char* message), { console.warn('tosstide: ' + UTF8ToString(message)); });
EM_JS(void, RaceChanged, (int isRacing), { Module.raceChanged(!!isRacing); });
EM_JS(void, FrameDone, (double cpuMs, int isFirst), {
    Module.framesDrawn++;
    Module.frameCpuMs.push(cpuMs);
    if (Module.frameCpuMs.length > 600) Module.frameCpuMs.shift();
    if (isFirst) Module.firstFrameDrawn();
});

// The page keeps the screen awake while a race runs (and not while it is paused).
void FollowRace(PlayLoop& loop) {
    if (--game->framesToRaceCheck > 0) {
        return;  // a quarter of a second late is soon enough, and spares a search of the scene
    }
    game->framesToRaceCheck = 15;
    const Scene* scene = loop.Session().GetEngine().ActiveScene();
    const GameManager* manager = scene != nullptr ? scene->FindObjectOfType<GameManager>() : nullptr;
    const bool isRacing = manager != nullptr && manager->isGameStarted && !manager->isGameFinished && !loop.IsPaused();
    if (isRacing != game->isRacing) {
        game->isRacing = isRacing;
        RaceChanged(isRacing ? 1 : 0);
    }
}

void RunFrame(void*) {
    const double startMs = emscripten_get_now();
    PlayLoop& loop = *game->loop;
    loop.HandleEvents();  // a page has no quit: the tab closes
    const double elapsed = game->lastMs > 0.0 ? (startMs - game->lastMs) / 1000.0 : 1.0 / 60.0;
    game->lastMs = startMs;
    loop.Advance(static_cast<float>(std::clamp(elapsed, 0.0, 0.1)));
    loop.Draw();
    game->window->Swap();
    FrameDone(emscripten_get_now() - startMs, game->hasDrawn ? 0 : 1);
    game->hasDrawn = true;
    FollowRace(loop);
}

}  // namespace

}  // namespace tt

extern "C" {

/// The run as the sim dump's first line describes it (level, template, seed), JSON.
EMSCRIPTEN_KEEPALIVE const char* tt_dump_run() {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr || game->loop->Session().GetEngine().ActiveScene() == nullptr) {
        return "null";
    }
    SimSession& session = game->loop->Session();
    game->lastDump = DescribeRun(session.RunOf(*session.GetEngine().ActiveScene())).dump();
    return game->lastDump.c_str();
}

/// The centre of the shown widget `name` ("PlayButton") in drawable pixels from the bottom-left,
/// JSON [x, y], or null when none of that name is shown: where a test taps it.
EMSCRIPTEN_KEEPALIVE const char* tt_widget_centre(const char* name) {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr || game->loop->Session().GetEngine().ActiveScene() == nullptr) {
        return "null";
    }
    SimSession& session = game->loop->Session();
    const auto centre = UiInput::FindWidgetCentre(*session.GetEngine().ActiveScene(), session.Screen(), name);
    game->lastDump = centre ? Json::array({centre->x, centre->y}).dump() : "null";
    return game->lastDump.c_str();
}

/// Each haptic preset's vibration pattern, {"lightImpact": [20], ...}: what navigator.vibrate gets.
EMSCRIPTEN_KEEPALIVE const char* tt_vibration_patterns() {
    using namespace tt;
    static std::string text;
    Json patterns = Json::object();
    for (const HapticPreset preset : {HapticPreset::Vibrate, HapticPreset::Selection, HapticPreset::LightImpact,
                                      HapticPreset::MediumImpact, HapticPreset::Warning, HapticPreset::Success,
                                      HapticPreset::Failure}) {
        patterns[HapticPresetName(preset)] = VibrationPattern(preset);
    }
    text = patterns.dump();
    return text.c_str();
}

/// The current frame as the sim dump describes it, JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tt_dump_frame() {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr) {
        return "null";
    }
    SimSession& session = game->loop->Session();
    game->lastDump = DescribeFrame(session.GetEngine(), session.FrameCount(), game->dumpState).dump();
    return game->lastDump.c_str();
}

}

int main() {
    using namespace tt;
    game = new WebGame();
    std::string error;
    game->window = Window::Create({}, &error);
    if (game->window == nullptr) {
        ShowFault(("Tosstide needs WebGL 2: " + error + ".").c_str());
        return 1;
    }
    try {
        PlayConfig config;
        ReadPageOptions(PageQuery(), config.session);
        config.session.contentDir = contentFolder;
        config.session.storeFile = storeName;
        config.session.audio = AudioOutput::Device;
        config.session.isRumble = true;
        // A person starts play with a tap; the bot starts at once, as in sim.
        config.session.isNoStart = !config.session.isAutoplay;
        game->loop = std::make_unique<PlayLoop>(config, *game->window);
        game->loop->Session().GetEngine().Services().Provide<AppShell>(game->shell);
        for (const std::string& warning : {game->loop->Session().StoreWarning(), game->loop->Session().AudioWarning()}) {
            if (!warning.empty()) {
                Notice(warning.c_str());
            }
        }
    } catch (const OptionError& error) {
        ShowFault(("The page's address asks for something Tosstide cannot do: " + std::string(error.what())).c_str());
        return 2;
    } catch (const std::exception& failure) {
        ShowFault(failure.what());
        return 1;
    }
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, 0);
    return 0;
}
