/*
 * Declares the command-line options for a game session and turns their values into a
 * SessionConfig. AddSessionOptions and ReadSessionOptions name the same options, so a name added
 * or changed in one must be changed in the other. Values out of range or in conflict end the
 * reading with an OptionError, which leaves the config partly filled.
 */
#include "app/session/SessionOptions.h"

namespace tt {

void AddSessionOptions(Options& options, const SessionOptionHelp& help) {
    options.Add("dt", "SECONDS", help.dt);
    options.Add("seed", "N", "random seed (default 1)");
    options.Add("store", "FILE", help.store);
    options.Add("level", "N", "sets \"LevelCount\" (and \"UI_LevelCount\" if none is stored) before the scene loads");
    options.Add("script", "FILE", help.script);
    options.Add("autoplay", "", help.autoplay);
    options.Add("person", "",
                "a model of a person plays the player's side: it reacts to each new ball, keeps a beat "
                "and aims with a person's spread");
    options.Add("solo", "", "remove the opponents before the level starts");
    options.Add("content", "DIR", "content folder (default: the one built in)");
}

void ReadSessionOptions(const Options& options, const std::string& defaultStore, SessionConfig& session) {
    session.frameTime = static_cast<float>(options.Number("dt", 1.0 / 60.0));
    // Tested after the cast to float, so a value too small for a float counts as 0 and is refused.
    // The negated comparison also refuses NaN, which "<= 0" would let through.
    if (!(session.frameTime > 0.0f) || session.frameTime > 1.0f) {
        throw OptionError("option '--dt' needs a frame time above 0 and at most 1 second");
    }
    const auto seed = ParseInteger(options.String("seed", "1"));
    if (!seed || *seed < 0) {
        throw OptionError("option '--seed' needs a whole number, 0 or more, not '" + options.String("seed", "") + "'");
    }
    session.seed = static_cast<unsigned long long>(*seed);
    // Without the option the level stays as the caller left it, so "not given" remains distinct
    // from level 0.
    if (options.Has("level")) {
        session.level = options.Int("level", 0);
        if (*session.level < 0) {
            throw OptionError("option '--level' needs a level number, 0 or more");
        }
    }
    session.storeFile = options.String("store", defaultStore);
    session.scriptFile = options.String("script", "");
    session.isAutoplay = options.Has("autoplay");
    session.isPersonPlay = options.Has("person");
    if (session.isAutoplay && session.isPersonPlay) {
        throw OptionError("options '--autoplay' and '--person' both play the player's side: choose one");
    }
    session.isSolo = options.Has("solo");
    session.contentDir = options.String("content", TT_CONTENT_DIR);
}

}  // namespace tt
