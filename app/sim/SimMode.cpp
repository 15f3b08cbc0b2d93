/*
 * Runs a game session from the command line and prints its outcome as one JSON line. RunSim parses
 * the options, ReadConfig checks them and fills a SessionConfig, and ApplyScriptRun adds what a
 * script recorded wherever no option decides the matter. Only then is the run length checked and
 * the session built, because a recording may supply the length. The exit code is 2 for a bad
 * command line, 1 for a script or run that fails, and 0 otherwise.
 */
#include "app/sim/SimMode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <variant>

#include "app/Options.h"
#include "app/session/SessionOptions.h"
#include "app/session/GameSession.h"

namespace tt {

namespace {

// The names added here must match the ones ReadConfig and ApplyScriptRun look up. Options those
// two use but that are not added below, such as "script", "level" and "dt", are left to
// AddSessionOptions.
Options SimOptions() {
    Options options("sim");
    SessionOptionHelp help;
    help.script =
        "JSON input script of pointer events and calls; a recording (play --record) also gives the level, "
        "seed, screen, store, frame times and length of its run, unless options say otherwise";
    AddSessionOptions(options, help);
    options.Add("screen", "WxH", "screen size in pixels for pointer positions (default 1080x1920)");
    options.Add("safe-area", "L,T,R,B",
                "pixels at the left, top, right and bottom edge the screens keep clear of (a notch)");
    options.Add("set", "KEY=VALUE", "write a key to the store before loading (repeatable)", true);
    options.Add("frames", "N", "run this many frames");
    options.Add("until-finished", "", "run until the race is over");
    options.Add("max-seconds", "T", "game-time limit for --until-finished (default 300)");
    options.Add("no-start", "", "do not call StartGame at frame 0 (leave it to the script)");
    options.Add("dump", "FILE", "write the JSON Lines dump here");
    options.Add("every", "K", "dump every K-th frame (default 1)");
    options.Add("dump-objects", "", "each dumped frame also lists every scene object: path, position, active flag");
    options.Add("audio", "MODE", "silent (default) or loopback: OpenAL renders the mix, and the dump has its level");
    options.Add("mix-wav", "FILE", "with --audio loopback: write the whole mix here (mono 32-bit float WAV)");
    options.Add("help", "", "show this help");
    return options;
}

// Throws OptionError on the first bad value. Some checks build on earlier ones: the safe area
// needs the screen size, and --mix-wav needs the audio mode.
SessionConfig ReadConfig(const Options& options) {
    SessionConfig config;
    ReadSessionOptions(options, "", config);
    if (options.Has("screen")) {
        const std::string screen = options.String("screen", "");
        const auto x = screen.find('x');
        // For "1080x1920" the x is at index 4, so the halves are "1080" and "1920". Without an x
        // both halves stay empty and the check below refuses the value.
        const auto w = x == std::string::npos ? std::nullopt : ParseInteger(screen.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseInteger(screen.substr(x + 1));
        if (!w || !h || *w <= 0 || *h <= 0 || *w > 100000 || *h > 100000) {
            throw OptionError("option '--screen' needs WIDTHxHEIGHT in pixels, like 1080x1920, not '" + screen + "'");
        }
        config.screenWidth = static_cast<int>(*w);
        config.screenHeight = static_cast<int>(*h);
    }
    if (options.Has("safe-area")) {
        const std::string given = options.String("safe-area", "");
        std::vector<long long> edges;
        // Running while start <= size lets a trailing comma yield an empty last piece instead of
        // being ignored. For "0,90,0,60", of length 9, the pieces start at 0, 2, 5 and 7; the last
        // finds no comma, so the end is 9 and start becomes 10, which ends the loop.
        for (std::size_t start = 0; start <= given.size();) {
            const std::size_t comma = std::min(given.find(',', start), given.size());
            const auto edge = ParseInteger(given.substr(start, comma - start));
            // -1 marks a piece that is not a number or is negative; no valid edge can have that
            // value.
            edges.push_back(edge && *edge >= 0 ? *edge : -1);
            start = comma + 1;
        }
        const bool isFour = edges.size() == 4 && std::find(edges.begin(), edges.end(), -1) == edges.end();
        // isFour is tested first, so the indexing is in range. Opposite edges must leave at least
        // one pixel: on a width of 1080, 500 and 579 pass, 500 and 580 do not.
        if (!isFour || edges[0] + edges[2] >= config.screenWidth || edges[1] + edges[3] >= config.screenHeight) {
            throw OptionError(
                "option '--safe-area' needs LEFT,TOP,RIGHT,BOTTOM in pixels, 0 or more, that leave some of the " +
                std::to_string(config.screenWidth) + "x" + std::to_string(config.screenHeight) + " screen, not '" + given +
                "'");
        }
        // Given as left, top, right, bottom but stored as left, right, top, bottom, hence the
        // indices 0, 2, 1, 3.
        config.safeArea = {static_cast<float>(edges[0]), static_cast<float>(edges[2]), static_cast<float>(edges[1]),
                           static_cast<float>(edges[3])};
    }
    for (const std::string& set : options.All("set")) {
        const auto eq = set.find('=');
        // Splits at the first equals sign, so "a=b=c" sets key "a" to "b=c". An empty value is
        // allowed, an empty key is not.
        if (eq == std::string::npos || eq == 0) {
            throw OptionError("option '--set' needs KEY=VALUE, not '" + set + "'");
        }
        config.sets.emplace_back(set.substr(0, eq), set.substr(eq + 1));
    }
    if (options.Has("frames")) {
        config.frames = options.Int("frames", 0);
        // A negative count must be refused here, because RunSim takes a negative config.frames to
        // mean that no length was given.
        if (config.frames < 0) {
            throw OptionError("option '--frames' needs a count, 0 or more");
        }
    }
    config.isUntilFinished = options.Has("until-finished");
    config.maxSeconds = options.Number("max-seconds", 300.0);
    if (!(config.maxSeconds > 0.0)) {
        throw OptionError("option '--max-seconds' needs a time above 0");
    }
    // Tests whether the option was given, not its value, since the default of 300 is always filled
    // in.
    if (options.Has("max-seconds") && !config.isUntilFinished) {
        throw OptionError("option '--max-seconds' goes with '--until-finished'");
    }
    config.isNoStart = options.Has("no-start");
    config.dumpFile = options.String("dump", "");
    config.isDumpingObjects = options.Has("dump-objects");
    config.every = options.Int("every", 1);
    if (config.every < 1) {
        throw OptionError("option '--every' needs a count of 1 or more");
    }
    const std::string audio = options.String("audio", "silent");
    if (audio == "loopback") {
        config.audio = AudioOutput::Loopback;
    } else if (audio != "silent") {
        throw OptionError("option '--audio' needs silent or loopback, not '" + audio + "'");
    }
    if (options.Has("mix-wav")) {
        config.mixWavFile = options.String("mix-wav", "");
        if (config.mixWavFile.empty()) {
            throw OptionError("option '--mix-wav' needs a file name");
        }
        if (config.audio != AudioOutput::Loopback) {
            throw OptionError("option '--mix-wav' needs '--audio loopback', which renders the mix");
        }
    }
    return config;
}

/// A recorded script's run, where the command line leaves it open.
void ApplyScriptRun(const Script& script, const Options& options, SessionConfig& config) {
    // For the settings below, an option that was given wins over the recording, and a value the
    // recording lacks leaves the config as it is.
    const ScriptRun& run = script.run;
    config.script = script.events;
    // The config now carries the events themselves. RunSim therefore takes the script's name for
    // its warning from the options.
    config.scriptFile.clear();
    // --dt asks for its own time step, so the recorded ones are left out.
    if (!options.Has("dt")) {
        config.frameTimes = script.frameTimes;
    }
    if (run.level && !options.Has("level")) {
        config.level = *run.level;
    }
    if (run.seed && !options.Has("seed")) {
        config.seed = *run.seed;
    }
    if (run.screen && !options.Has("screen")) {
        config.screenWidth = run.screen->first;
        config.screenHeight = run.screen->second;
    }
    if (run.isSolo && !options.Has("solo")) {
        config.isSolo = *run.isSolo;
    }
    if (run.isNoStart && !options.Has("no-start")) {
        config.isNoStart = *run.isNoStart;
    }
    // --until-finished also settles the run's length, so it blocks the recorded frame count just
    // as --frames does.
    if (run.frames && !options.Has("frames") && !options.Has("until-finished")) {
        config.frames = *run.frames;
    }
    // The recorded store comes first, so that --set and --level still have the last word.
    std::vector<std::pair<std::string, std::string>> sets;
    for (const auto& [key, value] : run.store) {
        if (const int* number = std::get_if<int>(&value)) {
            sets.emplace_back(key, std::to_string(*number));
        } else {
            config.stringSets.emplace_back(key, std::get<std::string>(value));
        }
    }
    // With a recorded coins of 5 and --set coins=9, the list holds coins=5 and then coins=9.
    // Swapping the two parts would let the recording override the command line.
    sets.insert(sets.end(), config.sets.begin(), config.sets.end());
    config.sets = std::move(sets);
    config.expectedLevelFile = run.levelFile;
    config.expectedContentHash = run.contentHash;
}

}  // namespace

int RunSim(int argc, char** argv) {
    Options options = SimOptions();
    SessionConfig config;
    try {
        options.Parse(argc, argv, 2);
        // Answered before ReadConfig, so --help works even beside options whose values would be
        // refused there.
        if (options.Has("help")) {
            std::fputs(options.Usage().c_str(), stdout);
            return 0;
        }
        config = ReadConfig(options);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "tosstide sim: %s\n%s", error.what(), options.Usage().c_str());
        return 2;
    }
    if (!config.scriptFile.empty()) {
        try {
            ApplyScriptRun(LoadScriptFile(config.scriptFile), options, config);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tosstide sim: %s\n", error.what());
            return 1;
        }
    }
    // 0 is a valid length; a negative value means that neither the options nor the script gave
    // one.
    if (config.frames < 0 && !config.isUntilFinished) {
        std::fprintf(stderr, "tosstide sim: say how long to run: '--frames N' or '--until-finished'\n%s",
                     options.Usage().c_str());
        return 2;
    }
    try {
        GameSession session(config);
        if (!session.StoreWarning().empty()) {
            std::fprintf(stderr, "tosstide sim: %s\n", session.StoreWarning().c_str());
        }
        if (!session.ContentWarning().empty()) {
            std::fprintf(stderr, "tosstide sim: %s: %s\n", options.String("script", "").c_str(),
                         session.ContentWarning().c_str());
        }
        const SimResult result = session.Run();
        // Comes before the outcome line, so if writing the mix throws, no outcome is printed and
        // the exit code is 1.
        session.WriteMix();
        std::printf("{\"outcome\": \"%s\", \"frames\": %lld, \"seconds\": %.3f, \"winner\": %s}\n", result.outcome.c_str(),
                    result.frames, result.seconds, WinnerName(result).dump().c_str());
        // Output is buffered, so a full disk or a closed pipe may not show until the flush.
        // Checking here keeps a lost outcome line from ending with exit code 0.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "tosstide sim: the outcome line could not be written to standard output (%s)\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tosstide sim: %s\n", error.what());
        return 1;
    }
}

}  // namespace tt
