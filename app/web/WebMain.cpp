// The game as a web page: the play loop of the desktop window, run by the browser's
// animation frames, on the page's canvas. The page (web/index.html) shows faults and the
// loading bar; Module.dumpFrame() gives the sim dump's line of the current frame.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/play/PlayLoop.h"
#include "app/session/SimDump.h"
#include "app/web/PageOptions.h"
#include "app/web/WebShell.h"
#include "platform/core/ArrivingFiles.h"
#include "game/levels/GameManager.h"
#include "platform/core/WebPage.h"
#include "platform/haptics/VibrationPattern.h"
#include "platform/ui/UiInput.h"

namespace tt {

namespace {

constexpr const char* contentFolder = "/content";  // packed into the build
constexpr const char* storeName = "tosstide";
constexpr const char* wholeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";  // the later package's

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
    bool isWaiting = false;         ///< as the page was last told
    bool isOnFirstFont = false;     ///< drawn with the first package's part of the font
    std::filesystem::path awaited;  ///< the file the game's start waits for
};

WebGame* game = nullptr;  // lives as long as the page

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
        ReportRaceChanged(isRacing);
    }
}

// "Loading…" on the page while the game waits for a file of the later package.
void FollowWaiting(bool isWaiting) {
    if (isWaiting != game->isWaiting) {
        game->isWaiting = isWaiting;
        ReportWaiting(isWaiting);
    }
}

enum class Opened { Yes, Waiting, Failed };

Opened OpenGame() {
    try {
        PlayConfig config;
        config.look = LookChoice::Auto;
        ReadPageOptions(PageQuery(), config.session, &config.look);
        config.session.contentDir = contentFolder;
        config.session.storeFile = storeName;
        config.session.audio = AudioOutput::Device;
        config.session.isRumble = true;
        // A person starts play with a tap; the bot starts at once, as in sim.
        config.session.isNoStart = !config.session.isAutoplay;
        game->isOnFirstFont = IsFileArriving(wholeFont);
        game->loop = std::make_unique<PlayLoop>(config, *game->window);
        game->loop->Session().GetEngine().Services().Provide<AppShell>(game->shell);
        for (const std::string& warning : {game->loop->Session().StoreWarning(), game->loop->Session().AudioWarning()}) {
            if (!warning.empty()) {
                PageNotice(warning);
            }
        }
    } catch (const FileArriving& waiting) {
        // The stored level comes with the later package: the start waits for it.
        game->awaited = waiting.path;
        return Opened::Waiting;
    } catch (const OptionError& error) {
        ShowPageFault("The page's address asks for something Tosstide cannot do: " + std::string(error.what()));
        return Opened::Failed;
    } catch (const std::exception& failure) {
        ShowPageFault(failure.what());
        return Opened::Failed;
    }
    return Opened::Yes;
}

void RunFrame(void*) {
    if (game->loop == nullptr) {
        if (IsFileArriving(game->awaited)) {
            return;
        }
        if (const Opened opened = OpenGame(); opened != Opened::Yes) {
            if (opened == Opened::Failed) {
                emscripten_cancel_main_loop();
            }
            return;
        }
        FollowWaiting(false);
    }
    const double startMs = PageNowMs();
    PlayLoop& loop = *game->loop;
    loop.HandleEvents();  // a page has no quit: the tab closes
    const double elapsed = game->lastMs > 0.0 ? (startMs - game->lastMs) / 1000.0 : 1.0 / 60.0;
    game->lastMs = startMs;
    loop.Advance(static_cast<float>(std::clamp(elapsed, 0.0, 0.1)));
    loop.Draw();
    game->window->Swap();
    loop.FramePresented(startMs / 1000.0);  // the page's frames start as the last one is shown
    ReportPageFrame(PageNowMs() - startMs, !game->hasDrawn);
    game->hasDrawn = true;
    FollowRace(loop);
    FollowWaiting(loop.Session().IsWaitingForContent());
    // The whole font came: the labels take it between races (a new renderer reads every
    // picture again, a hitch a race need not have).
    if (game->isOnFirstFont && !game->isRacing && !IsFileArriving(wholeFont)) {
        game->isOnFirstFont = false;
        loop.RemakeRenderer();
    }
}

}  // namespace

}  // namespace tt

// Exported by name (cmake/Web.cmake, EXPORTED_FUNCTIONS) for the page and its tests.
extern "C" {

/// The run as the sim dump's first line describes it (level, template, seed), JSON.
const char* tt_dump_run() {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr || game->loop->Session().GetEngine().ActiveScene() == nullptr) {
        return "null";
    }
    GameSession& session = game->loop->Session();
    game->lastDump = DescribeRun(session.RunOf(*session.GetEngine().ActiveScene())).dump();
    return game->lastDump.c_str();
}

/// The centre of the shown widget `name` ("PlayButton") in drawable pixels from the bottom-left,
/// JSON [x, y], or null when none of that name is shown: where a test taps it.
const char* tt_widget_centre(const char* name) {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr || game->loop->Session().GetEngine().ActiveScene() == nullptr) {
        return "null";
    }
    GameSession& session = game->loop->Session();
    const auto centre = UiInput::FindWidgetCentre(*session.GetEngine().ActiveScene(), session.Screen(), name);
    game->lastDump = centre ? Json::array({centre->x, centre->y}).dump() : "null";
    return game->lastDump.c_str();
}

/// Each haptic preset's vibration pattern, {"lightImpact": [20], ...}: what navigator.vibrate gets.
const char* tt_vibration_patterns() {
    using namespace tt;
    static std::string text;
    Json patterns = Json::object();
    for (const HapticPreset preset :
         {HapticPreset::Vibrate, HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::MediumImpact,
          HapticPreset::Warning, HapticPreset::Success, HapticPreset::Failure}) {
        patterns[HapticPresetName(preset)] = VibrationPattern(preset);
    }
    text = patterns.dump();
    return text.c_str();
}

/// The current frame as the sim dump describes it, JSON; valid until the next call.
const char* tt_dump_frame() {
    using namespace tt;
    if (game == nullptr || game->loop == nullptr) {
        return "null";
    }
    GameSession& session = game->loop->Session();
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
        ShowPageFault("Tosstide needs WebGL 2: " + error + ".");
        return 1;
    }
    ExpectFiles(PageLaterFiles());
    switch (OpenGame()) {
        case Opened::Failed:
            return 1;
        case Opened::Waiting:
            FollowWaiting(true);
            break;
        case Opened::Yes:
            break;
    }
    RunPageFrames(RunFrame);
    return 0;
}
