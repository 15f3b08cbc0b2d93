/*
 * Lets the bot play a level without a window, printing a line whenever the player's box changes
 * and the outcome at the end. RunPlay handles the options and turns failures into exit statuses, 2
 * for bad options and 1 for anything else; RunHeadless sets up the session and drives it.
 */
#include "app/PlayMode.h"

#include <cstdio>
#include <exception>

#include "app/Options.h"
#include "app/SimSession.h"
#include "game/levels/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/store/StorePath.h"

namespace tt {

namespace {

/// Until the window joins, the game plays itself headless on the stored level and tells what
/// happened.
int RunHeadless(const Options& options) {
    SimConfig config;
    config.storeFile = options.String("store", DefaultStorePath().string());
    config.isAutoplay = true;
    config.isUntilFinished = true;
    config.maxSeconds = 240.0;
    config.contentDir = options.String("content", TT_CONTENT_DIR);
    SimSession session(config);
    if (!session.StoreWarning().empty()) {
        std::fprintf(stderr, "tosstide play: %s\n", session.StoreWarning().c_str());
    }
    std::printf("tosstide: no window yet; the bot plays the level headless (store: %s)\n", config.storeFile.c_str());
    // No box has index -1, so box 0 is reported too.
    int lastBox = -1;
    // Steps by hand so that the scene can be looked at between frames.
    while (!session.IsDone()) {
        session.Step();
        // Fetched anew after each step, because the active scene may have changed.
        const Scene& scene = *session.GetEngine().ActiveScene();
        if (const PlayerController* player = scene.FindObjectOfType<PlayerController>()) {
            if (player->currentBoxIndex != lastBox) {
                lastBox = player->currentBoxIndex;
                std::printf("  %6.2f s  box %d, %d balls thrown so far\n", scene.Time(), lastBox,
                            static_cast<int>(player->allThrownBalls.size()));
            }
        }
    }
    // The loop has already brought the session to its end; Run is called here for its result.
    const SimResult result = session.Run();
    std::printf("  outcome: %s after %.1f s of play\n", result.outcome.c_str(), result.seconds);
    return 0;
}

}  // namespace

int RunPlay(int argc, char** argv) {
    Options options("play");
    options.Add("store", "FILE", "store file (default: the per-user data folder, or $TOSSTIDE_STORE)");
    options.Add("content", "DIR", "content folder (default: the one built in)");
    options.Add("help", "", "show this help");
    try {
        options.Parse(argc, argv, 2);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide play: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    }
    // Checked after parsing, so an unknown option beside --help is still reported as an error.
    if (options.Has("help")) {
        std::fputs(options.Usage().c_str(), stdout);
        return 0;
    }
    try {
        return RunHeadless(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide play: %s\n", error.what());
        return 1;
    }
}

}  // namespace tt
