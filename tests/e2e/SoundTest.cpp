// Sound end to end: `sim --audio loopback` renders the real mix of the real content, and the
// dump shows each sound's source and the mix's level; the options switches reached by script
// calls, the options screen's button and the store; a missing output device is one line and
// the game goes on silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <cstdlib>
#include <string>

#include "SimRunner.h"

namespace tt::test {
namespace {

using nlohmann::json;

/// The dumped state of the named sound's source in one frame.
const json& SoundIn(const json& frame, const std::string& name) {
    for (const json& sound : frame["sounds"]) {
        if (sound["name"] == name) {
            return sound;
        }
    }
    ADD_FAILURE() << "no sound " << name << " in frame " << frame["frame"];
    // Static, so that the reference returned for a missing sound stays valid after the call.
    static const json none;
    return none;
}

/// The script `before` (events of earlier frames), then a throw from frame `frame` on.
std::string ThrowScript(int frame, json before = json::array()) {
    // The swipe takes four frames and moves down 100 units: for frame 20 it presses at 20, moves
    // at 22 and releases at 24. Tests that look for the sound must count from the release, not
    // from the press.
    json script = std::move(before);
    script.push_back({{"frame", frame}, {"type", "press"}, {"x", 500}, {"y", 300}});
    script.push_back({{"frame", frame + 2}, {"type", "move"}, {"x", 500}, {"y", 350}});
    script.push_back({{"frame", frame + 4}, {"type", "release"}, {"x", 500}, {"y", 400}});
    return script.dump();
}

TEST(SoundMode, TheLoopbackMixHearsTheThrowAndTheSwitchesSilenceIt) {
    struct Case {
        const char* what;
        std::vector<std::string> extra;  // options besides the level, frames and script
        json before;                     // script events before the throw
        bool isHeard;
        bool isMuted;
    };
    // The call flips the switch rather than setting it: the same event turns sound off in the
    // third case and back on in the fourth, where the stored value starts it off.
    const json soundCall = json::array({{{"frame", 5}, {"type", "call"}, {"name", "ChangeStatusOfSoundEffects"}}});
    // The taps are spaced out and end at frame 12, so the options screen has been told to close
    // well before the throw begins at frame 20.
    const json soundButton = json::array({{{"frame", 4}, {"type", "tap"}, {"name", "OptionsButton"}},
                                          {{"frame", 8}, {"type", "tap"}, {"name", "SoundTick"}},
                                          {{"frame", 12}, {"type", "tap"}, {"name", "CloseButton"}}});
    const Case cases[] = {
        {"sound on: the throw is heard", {}, json::array(), true, false},
        {"sound stored off at start-up", {"--set", "SoundEffectsStatusCount=1"}, json::array(), false, true},
        {"sound switched off by the options' call", {}, soundCall, false, true},
        {"stored off, switched back on", {"--set", "SoundEffectsStatusCount=1"}, soundCall, true, false},
        {"sound switched off with the options screen's button", {}, soundButton, false, true},
    };
    constexpr int throwFrame = 20;
    // Must match the offset of the release event in ThrowScript.
    constexpr int releaseFrame = throwFrame + 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TempDir("loopback");
        WriteFile(dir / "script.json", ThrowScript(throwFrame, c.before));
        std::vector<std::string> arguments = {
            "sim", "--level", "1", "--frames", "60", "--audio", "loopback", "--script", (dir / "script.json").string()};
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const SimRun run = RunTosstide(arguments, dir / "dump.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.Header()["audio"], "loopback");
        const auto frames = run.Frames();
        // Stops here on a short dump, because the checks below index frames up to 43.
        ASSERT_EQ(frames.size(), 60u);

        // Index 10 lies after the switching events at frames 5 and 8 and before the press at 20,
        // so the peak here comes from the music and not from the throw.
        if (c.isHeard) {
            EXPECT_GT(frames[10]["mix"]["peak"], 0.0) << "the plain level's music before the throw";
        } else {
            EXPECT_EQ(frames[10]["mix"]["peak"], 0.0) << "the switch silences the music too";
        }
        const json& thrown = frames[releaseFrame + 1];
        const json& throwSound = SoundIn(thrown, "Throw");
        EXPECT_TRUE(throwSound["isPlaying"].get<bool>()) << "muted or not, the source plays";
        EXPECT_EQ(throwSound["isMuted"].get<bool>(), c.isMuted);
        // The gain may vary by 5 % around 0.75, from 0.7125 to 0.7875, and the pitch by 5 % around
        // 1. The extra millionth allows for float rounding at the ends.
        EXPECT_NEAR(throwSound["gain"].get<float>(), 0.75f, 0.0375f + 1e-6f);
        EXPECT_NEAR(throwSound["pitch"].get<float>(), 1.0f, 0.05f + 1e-6f);
        // The switch has to reach every source in the frame, not just the throw's.
        for (const json& sound : thrown["sounds"]) {
            EXPECT_EQ(sound["isMuted"].get<bool>(), c.isMuted) << sound["name"];
        }
        // The whoosh swells and fades over about a third of a second.
        float loudest = 0.0f;
        // Twenty frames at 60 a second cover the third of a second, indices 24 to 43. The maximum
        // is taken because the level in a single frame depends on where the swell stands.
        for (std::size_t i = releaseFrame; i < releaseFrame + 20; ++i) {
            loudest = std::max(loudest, frames[i]["mix"]["peak"].get<float>());
        }
        if (c.isHeard) {
            EXPECT_GT(loudest, 0.1f);
        } else {
            // Exact zero is meant: muted sources must add nothing at all to the mix, not merely
            // little.
            EXPECT_EQ(loudest, 0.0f);
        }
    }
}

TEST(SoundMode, TheSilentDefaultKeepsTheSourcesStateWithoutAMixAndTheWaterThemePlays) {
    const auto dir = TempDir("silent");
    const SimRun run = RunTosstide({"sim", "--level", "2", "--frames", "30"}, dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Header()["audio"], "silent");
    // The last of the 30 frames. The reference points into run.lines, so it outlives the temporary
    // span that Frames() returns.
    const json& frame = run.Frames()[29];
    EXPECT_TRUE(frame["mix"].is_null());
    // An exact count, so adding or removing a sound source on this level means changing it here.
    ASSERT_EQ(frame["sounds"].size(), 22u);
    EXPECT_TRUE(SoundIn(frame, "WaterTheme")["isPlaying"].get<bool>()) << "a water level's theme";
    EXPECT_FALSE(SoundIn(frame, "Victory")["isPlaying"].get<bool>());
}

TEST(SoundMode, AnAudioModeThatIsNoneOfTheChoicesIsRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The accepted modes depend on the command: sim takes silent or loopback, play takes device or
    // silent. An empty value still reaches the program as an argument of its own, because
    // RunTosstide quotes it.
    const Case cases[] = {
        {{"sim", "--frames", "1", "--audio", "device"}, "option '--audio' needs silent or loopback, not 'device'"},
        {{"sim", "--frames", "1", "--audio", ""}, "option '--audio' needs silent or loopback"},
        {{"play", "--frames", "1", "--audio", "loopback"}, "option '--audio' needs device or silent, not 'loopback'"},
        {{"sim", "--frames", "1", "--mix-wav", "mix.wav"}, "option '--mix-wav' needs '--audio loopback'"},
        {{"sim", "--frames", "1", "--audio", "loopback", "--mix-wav", ""}, "option '--mix-wav' needs a file name"},
    };
    // The child inherits this setting, so the play command needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const Case& c : cases) {
        const SimRun run = RunTosstide(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        // Only a part of the output has to match, so the program may print more around the
        // message.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << run.output;
    }
}

TEST(SoundMode, PlayWithoutAnOutputDeviceSaysSoInOneLineAndGoesOnSilent) {
    struct Case {
        const char* what;
        const char* drivers;  // OpenAL Soft's backends to try
        bool isWarned;
    };
    const Case cases[] = {
        {"no backend that opens a device", "none-such", true},
        {"OpenAL's null backend: a device that plays nowhere", "null", false},
    };
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in this process because the child inherits its environment, and removed right after
        // the run so that later runs choose their backend as usual.
        setenv("ALSOFT_DRIVERS", c.drivers, 1);
        const auto dir = TempDir("nodevice");
        const SimRun run = RunTosstide(
            {"play", "--screenshot", (dir / "shot.png").string(), "--frames", "5", "--audio", "device", "--level", "2"});
        unsetenv("ALSOFT_DRIVERS");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The screenshot shows that the game kept running without a device instead of stopping at
        // the warning.
        EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
        const std::string warning = "tosstide play: no audio output device; the game goes on without sound\n";
        // Compares the whole output, standard error included, so a single log line from a library
        // fails the test. The null backend counts as a device that opened, hence no warning.
        EXPECT_EQ(run.output, c.isWarned ? warning : "") << "one line, and nothing from the libraries";
    }
}

/// The samples of a mono 32-bit float WAV file as `sim --mix-wav` writes it.
std::vector<float> ReadMixWav(const std::filesystem::path& file, int& sampleRate) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u);
    // The expectation above only records a failure, and ASSERT cannot be used in a function that
    // returns a value, so the early return is what keeps the header reads below in bounds. The
    // caller's sampleRate is then left untouched.
    if (bytes.size() < 44) {
        return {};
    }
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::int32_t rate = 0;
    // These offsets hold when the format chunk comes straight after the 12-byte RIFF header.
    // Copying the bytes avoids misaligned reads and takes the file's little-endian order as the
    // host's own.
    std::memcpy(&format, &bytes[20], 2);
    std::memcpy(&channels, &bytes[22], 2);
    std::memcpy(&rate, &bytes[24], 4);
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    EXPECT_EQ(format, 3) << "float samples, so that clipping shows";
    EXPECT_EQ(channels, 1);
    sampleRate = rate;
    const std::string text(bytes.begin(), bytes.end());
    // The tag is searched for rather than expected at a fixed place, since other chunks may stand
    // between the format and the samples.
    const std::size_t data = text.find("data");
    EXPECT_NE(data, std::string::npos);
    if (data == std::string::npos) {
        return {};
    }
    // The 8 bytes skipped are the tag and the chunk's size field. The size is not read; everything
    // up to the end of the file counts as samples. With the tag at 36, a file of 52 bytes gives
    // (52 - 36 - 8) / 4 = 2 samples.
    std::vector<float> samples((bytes.size() - data - 8) / sizeof(float));
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * sizeof(float));
    return samples;
}

// Root mean square of count samples starting at from; count must not be zero. Samples past the end
// count as silence, because the sum is still divided by the full count: two samples of 0.5 with a
// count of 8 give sqrt(0.5 / 8) = 0.25.
float RmsOf(const std::vector<float>& mix, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count && i < mix.size(); ++i) {
        sum += static_cast<double>(mix[i]) * mix[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

/// The frames in which the player's throw sound started.
std::vector<int> ThrowFrames(std::span<const json> frames) {
    std::vector<int> found;
    for (const json& frame : frames) {
        for (const json& event : frame["events"]) {
            if (event["kind"] == "sound" && event["name"] == "Throw") {
                // Takes the frame number written in the dump, not the position in the span, since
                // callers turn it into a time in the mix.
                found.push_back(frame["frame"].get<int>());
            }
        }
    }
    return found;
}

TEST(SoundMode, AWholeRacesMixHasMusicBetweenThrowsOnEveryLevelKindAndNeverClips) {
    struct Case {
        const char* what;
        const char* level;
        const char* theme;
    };
    const Case cases[] = {{"plain", "1", "PlainTheme"}, {"water", "2", "WaterTheme"}, {"preview", "3", "PreviewTheme"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = TempDir("mix");
        const auto wav = dir / "mix.wav";
        const SimRun run = RunTosstide({"sim", "--level", c.level, "--seed", "1", "--autoplay", "--frames", "900", "--audio",
                                        "loopback", "--mix-wav", wav.string()},
                                       dir / "dump.jsonl");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto frames = run.Frames();
        EXPECT_TRUE(SoundIn(frames[60], c.theme)["isPlaying"].get<bool>());
        // Two throws at least, so that there is a gap between throws for the music to fill.
        ASSERT_GE(ThrowFrames(frames).size(), 2u) << "the bot throws";
        int rate = 0;
        const std::vector<float> mix = ReadMixWav(wav, rate);
        // Has to stop the test: a rate of 0 would make the window below 0 samples long, and its
        // loop would never advance.
        ASSERT_EQ(rate, 44100);
        // At 60 frames a second each frame is 44100 / 60 = 735 samples, so 900 frames make 15
        // seconds or 661500 samples.
        EXPECT_EQ(mix.size(), static_cast<std::size_t>(rate) * 15) << "the whole run, to the sample";
        // From the first tenth of a second on, no stretch of 50 ms falls silent: the music fills
        // every gap between throws (-50 dBFS is far under the quietest theme's bars).
        const std::size_t window = static_cast<std::size_t>(rate) / 20;
        float quietest = 1.0f;
        // Windows of 2205 samples start at sample 4410. Only whole windows are measured, as RmsOf
        // would make a cut-off one look quieter than it is.
        for (std::size_t at = static_cast<std::size_t>(rate) / 10; at + window <= mix.size(); at += window) {
            quietest = std::min(quietest, RmsOf(mix, at, window));
        }
        // -50 dBFS as an amplitude is 10^(-50/20), about 0.00316.
        EXPECT_GT(quietest, 0.00316f);
        float peak = 0.0f;
        for (float sample : mix) {
            peak = std::max(peak, std::fabs(sample));
        }
        // Float samples can go beyond 1.0 without being cut, so a mix that is too loud shows up
        // here as a high peak.
        EXPECT_LT(peak, 0.99f) << "nothing clips";
    }
}

TEST(SoundMode, TheThrowStandsOutOfTheWaterTheme) {
    const auto dir = TempDir("mix-water");
    const auto wav = dir / "mix.wav";
    constexpr int throwFrame = 120;  // two seconds into the theme
    WriteFile(dir / "script.json", ThrowScript(throwFrame));
    const SimRun run = RunTosstide({"sim", "--level", "2", "--solo", "--frames", "200", "--audio", "loopback", "--mix-wav",
                                    wav.string(), "--script", (dir / "script.json").string()},
                                   dir / "dump.jsonl");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<int> throws = ThrowFrames(run.Frames());
    // With a single throw, the stretch measured before it holds no other throw, and throws[0] is
    // sure to exist.
    ASSERT_EQ(throws.size(), 1u);
    int rate = 0;
    const std::vector<float> mix = ReadMixWav(wav, rate);
    // Multiplies before dividing to keep the result exact: frame 120 at 44100 Hz is sample 120 *
    // 44100 / 60 = 88200.
    const auto sampleOf = [&](int frame) { return static_cast<std::size_t>(frame) * static_cast<std::size_t>(rate) / 60; };
    const std::size_t span = static_cast<std::size_t>(rate) / 4;  // the whoosh's loud quarter second
    // The unsigned subtraction needs a throw at frame 15 or later, as a quarter second is 11025
    // samples or 15 frames. A throw scripted from frame 120 leaves ample room.
    const float before = RmsOf(mix, sampleOf(throws[0]) - span, span);
    const float during = RmsOf(mix, sampleOf(throws[0]), span);
    // Without this check a silent theme would let the comparison below pass with almost any throw.
    EXPECT_GT(before, 0.00316f) << "the theme plays";
    // Twice the amplitude is 20 * log10(2), about 6 dB. The theme keeps playing under the throw,
    // so this measures both together against the theme alone.
    EXPECT_GT(during, 2.0f * before) << "the throw is 6 dB or more over the theme";
}

}  // namespace
}  // namespace tt::test
