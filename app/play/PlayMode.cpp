/*
 * Turns the command line of `tosstide play` into a window and a running PlayLoop, and the outcome
 * into an exit code: 0 for help, 2 for a bad option, 1 for a missing window or an exception,
 * otherwise whatever the loop returned. Options are checked in full before anything is opened. The
 * play scene is then read on a second thread while the window opens, and the loop is built only
 * once both have ended, because it takes over the content and draws into the window.
 */
#include "app/play/PlayMode.h"

#include <cstdio>
#include <exception>
#include <future>

#include "app/session/GameContent.h"
#include "app/Options.h"
#include "app/play/PlayLoop.h"
#include "app/session/SessionOptions.h"
#include "platform/store/StorePath.h"

namespace tt {

namespace {

/// The play window, left for the end of the process to close.
Window* windowKeptToTheEnd = nullptr;

// The one table that parsing checks against and the usage text prints. Defaults named in these
// help strings are only words: ReadConfig and the session options apply the real ones, so the two
// have to change together.
Options PlayOptions() {
    Options options("play");
    options.Add("size", "WxH", "window size in points (default 540x960, portrait)");
    options.Add("fullscreen", "", "fill the screen (F11 switches while playing)");
    options.Add("screenshot", "FILE", "run --frames frames on a fixed clock and write the last one as a PNG");
    options.Add("frames", "N", "stop after N frames");
    options.Add("look", "MODE",
                "full, fast (no smoothing, blob shadows, fewer pixels) or auto (the default in a window: steps "
                "down while frames come slow); with --screenshot, --frames or --script the look is fixed, full "
                "unless fast is asked");
    // Options shared with other modes are added by AddSessionOptions; only their wording for this
    // mode is set here.
    SessionOptionHelp help;
    help.dt = "frame time of the fixed clock with --screenshot (default 1/60)";
    help.script = "JSON input script, as for sim (pointer positions in drawable pixels)";
    help.autoplay = "a bot plays the player's side";
    help.store =
        "store file (default: the per-user data folder, or $TOSSTIDE_STORE; with --screenshot a fresh "
        "in-memory store)";
    AddSessionOptions(options, help);
    options.Add("no-start", "", "with --script or --autoplay: leave the start of play to the play button");
    options.Add("audio", "MODE", "device (default; silent with --screenshot) or silent");
    options.Add("record", "FILE",
                "write what you did as a sim script (each frame's time step, the level file's content hash): "
                "`tosstide sim --script FILE` replays the race");
    options.Add("dump", "FILE", "write the JSON Lines dump of sim here");
    options.Add("help", "", "show this help");
    return options;
}

// Fills the returned config and `window` side by side, since some options, such as the screenshot,
// affect both. A bad value or combination throws OptionError, which RunPlay answers with the usage
// text and exit code 2.
PlayConfig ReadConfig(const Options& options, WindowOptions& window) {
    PlayConfig config;
    if (options.Has("size")) {
        const std::string size = options.String("size", "");
        const auto x = size.find('x');
        // "540x960" splits at index 3 into "540" and "960"; without an 'x' both halves stay empty
        // and the check below refuses the text.
        const auto w = x == std::string::npos ? std::nullopt : ParseInteger(size.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseInteger(size.substr(x + 1));
        if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) {
            throw OptionError("option '--size' needs WIDTHxHEIGHT in points, each 64 to 16384, like 540x960, not '" + size +
                              "'");
        }
        // The range check above has already bounded both values, so narrowing them to int loses
        // nothing.
        window.width = static_cast<int>(*w);
        window.height = static_cast<int>(*h);
    }
    window.isFullscreen = options.Has("fullscreen");
    config.screenshotFile = options.String("screenshot", "");
    const bool isScreenshot = options.Has("screenshot");
    if (options.Has("frames")) {
        config.frames = options.Int("frames", 0);
        if (config.frames < 1) {
            throw OptionError("option '--frames' needs a count of 1 or more");
        }
    }
    // Counts below 1 were refused above, so a negative value here can only be the default -1,
    // meaning that no count was given.
    if (isScreenshot && config.frames < 0) {
        throw OptionError("option '--screenshot' needs '--frames N': the picture is of frame N");
    }
    if (options.Has("dt") && !isScreenshot) {
        throw OptionError("option '--dt' goes with '--screenshot'; a window runs on the real clock");
    }
    // A screenshot run steps game time by a set amount per frame, so waiting for the display's
    // refresh would only slow it down.
    config.isFixedClock = isScreenshot;
    window.isVsync = !isScreenshot;

    SessionConfig& session = config.session;
    // A screenshot is a throwaway run: it must not move the player's own progress on.
    ReadSessionOptions(options, isScreenshot ? "" : DefaultStorePath().string(), session);
    // A person starts play with the start screen's button; a script or the bot starts at once, as in sim.
    const bool isPlayedForYou = session.isAutoplay || session.isPersonPlay;
    // Plain `play` has no bot and no script, so it waits for the play button; `--autoplay` or a
    // script starts at once unless `--no-start` is added. Asking for `--no-start` where the wait
    // happens anyway is refused just below.
    session.isNoStart = options.Has("no-start") || (!isPlayedForYou && session.scriptFile.empty());
    if (options.Has("no-start") && !isPlayedForYou && session.scriptFile.empty()) {
        throw OptionError("option '--no-start' goes with '--script', '--autoplay' or '--person'");
    }
    session.recordFile = options.String("record", "");
    session.dumpFile = options.String("dump", "");
    const std::string audio = options.String("audio", isScreenshot ? "silent" : "device");
    if (audio == "device") {
        // Silent has no assignment of its own: it relies on the value session.audio already holds.
        session.audio = AudioOutput::Device;
    } else if (audio != "silent") {
        throw OptionError("option '--audio' needs device or silent, not '" + audio + "'");
    }
    session.isRumble = !isScreenshot;
    // A run whose pictures must come out the same every time keeps one look.
    const bool isRepeatable = isScreenshot || config.frames >= 0 || !session.scriptFile.empty();
    // `--frames 100` alone makes the run repeatable and so defaults to full; the refusal of auto
    // further down is therefore reached only when auto was typed out.
    const std::string look = options.String("look", isRepeatable ? "full" : "auto");
    const std::optional<LookChoice> choice = ParseLookChoice(look);
    if (!choice) {
        throw OptionError("option '--look' needs full, fast or auto, not '" + look + "'");
    }
    if (*choice == LookChoice::Auto && isRepeatable) {
        throw OptionError(
            "option '--look auto' cannot go with '--screenshot', '--frames' or '--script': their pictures "
            "must come out the same every run");
    }
    config.look = *choice;
    return config;
}

/// True when the window failed for want of a display rather than for a fault of ours.
bool IsNoDisplay(const std::string& error) {
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // two texts have to agree with the messages Window::Create writes, or the headless hint is
    // lost and the bare error is printed.
    return error.rfind("no display", 0) == 0 || error.rfind("cannot start SDL video", 0) == 0;
}

}  // namespace

int RunPlay(int argc, char** argv) {
    Options options = PlayOptions();
    PlayConfig config;
    WindowOptions windowOptions;
    try {
        options.Parse(argc, argv, 2);
        if (options.Has("help")) {
            std::fputs(options.Usage().c_str(), stdout);
            return 0;
        }
        config = ReadConfig(options, windowOptions);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide play: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    }

    // The play scene's files are read while SDL and the GL driver start up.
    auto content = std::make_shared<GameContent>(config.session.contentDir);
    // launch::async forces a real thread; the default policy may put the work off until get(). The
    // lambda holds a bare pointer into `content`, which has to stay alive until the read has
    // ended.
    std::future<void> reading =
        std::async(std::launch::async, [library = &content->library] { library->ReadScene(firstSceneName); });
    std::string error;
    std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
    // Waits for the reader before either outcome is handled, so the loop does not start using the
    // library while the other thread is still filling it.
    reading.get();
    if (window == nullptr) {
        if (IsNoDisplay(error)) {
            std::fprintf(stderr,
                         "tosstide play: no display to open a window on; run `tosstide sim --autoplay --until-finished` "
                         "to play headless, or `SDL_VIDEODRIVER=offscreen tosstide play --screenshot shot.png --frames 120` "
                         "for a picture\n");
        } else {
            std::fprintf(stderr, "tosstide play: %s\n", error.c_str());
        }
        return 1;
    }
    int code = 1;
    try {
        // The loop is scoped to this block on purpose: its renderer lives in the window's GL
        // context, so it has to be destroyed before the window is given up below.
        PlayLoop loop(config, *window, std::move(content));
        if (!loop.Session().StoreWarning().empty()) {
            std::fprintf(stderr, "tosstide play: %s\n", loop.Session().StoreWarning().c_str());
        }
        if (!loop.Session().AudioWarning().empty()) {
            std::fprintf(stderr, "tosstide play: %s\n", loop.Session().AudioWarning().c_str());
        }
        // A nonzero code from Run still finishes the session and writes the recording; an
        // exception skips the steps that remain and makes the code 1.
        code = loop.Run();
        loop.Session().Finish();
        loop.Session().WriteRecording();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tosstide play: %s\n", failure.what());
        code = 1;
    }
    // Closing the last GL window unloads Mesa's driver, whose globals still hold memory it
    // keeps for the process's life; the end of the process takes the window instead.
    windowKeptToTheEnd = window.release();
    return code;
}

}  // namespace tt
