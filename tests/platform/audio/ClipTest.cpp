// Clips: the WAV formats SDL reads and Ogg Vorbis come out as 16-bit samples at their own rate,
// and a file that cannot be a clip says which file and what is wrong. The game's own clips
// decode, start and end without a click, and its themes loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/MixMeasures.h"

namespace tt::test {
namespace {

// Writes the same ramp in several WAV formats, loads it back and compares rate, channels, length
// and a spread of samples, scaled back from 16-bit to the range of the ramp.
TEST(ClipTest, PcmAndFloatFilesReadAsSixteenBitMonoOrStereo) {
    struct Case {
        const char* what;
        WavFormat format;
        int channels;
        int sampleRate;
        float tolerance;  // of one sample, by the file's resolution
    };
    // The tolerance is a little wider than one step of the format: an 8-bit step is 1/128, about
    // 0.0078, against 0.01 allowed, and a 16-bit step is 1/32768 against 1/30000.
    const Case cases[] = {
        {"8-bit mono", WavFormat::U8, 1, 11025, 1.0f / 100.0f},
        {"16-bit mono", WavFormat::S16, 1, 22050, 1.0f / 30000.0f},
        {"16-bit stereo", WavFormat::S16, 2, 44100, 1.0f / 30000.0f},
        {"32-bit float mono", WavFormat::F32, 1, 48000, 1.0f / 30000.0f},
    };
    TempFolder folder("tt-clips");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A ramp from -0.5 to 0.5, the same on both channels.
        std::vector<float> written;
        const int frames = 200;
        for (int i = 0; i < frames; ++i) {
            for (int channel = 0; channel < c.channels; ++channel) {
                // Dividing by frames - 1 makes the last frame land on 0.5: 199/199 - 0.5. Samples
                // are interleaved, so a stereo file gets 400 values for its 200 frames.
                written.push_back(-0.5f + static_cast<float>(i) / (frames - 1));
            }
        }
        const auto file = folder.path / "clip.wav";
        WriteWav(file, written, c.sampleRate, c.channels, c.format);

        const AudioClip clip = LoadWavClip(file, "clip.wav");
        EXPECT_EQ(clip.name, "clip.wav");
        EXPECT_EQ(clip.sampleRate, c.sampleRate);
        EXPECT_EQ(clip.channels, c.channels);
        // A frame holds one sample per channel, so stereo must also give 200 and not 400. The
        // ASSERT keeps the loop below from reading past a clip that came out short.
        ASSERT_EQ(clip.FrameCount(), static_cast<std::size_t>(frames));
        EXPECT_NEAR(clip.Seconds(), static_cast<double>(frames) / c.sampleRate, 1e-9);
        // The odd stride reaches both channels of a stereo clip: 0 is left, 37 right, 74 left
        // again.
        for (std::size_t i = 0; i < written.size(); i += 37) {
            EXPECT_NEAR(clip.samples[i] / 32767.0f, written[i], c.tolerance) << "sample " << i;
        }
    }
}

TEST(ClipTest, AFileThatIsNoClipNamesItselfAndTheFault) {
    TempFolder folder("tt-clip-faults");
    std::ofstream(folder.path / "notes.wav") << "not a sound at all";
    // Starts with the four letters that open an Ogg page, so a check of those alone would not be
    // enough to refuse it.
    std::ofstream(folder.path / "notes.ogg") << "OggS but no Vorbis in it at all";
    WriteWav(folder.path / "empty.wav", {}, 22050);
    struct Case {
        const char* name;
        const char* expected;  // part of the message
    };
    // Names are refused as well as contents. "sounds/../../outside.wav" enters a folder before
    // climbing out, so looking at the start of a path would not catch it.
    const Case cases[] = {
        {"missing.wav", "missing.wav"},
        {"missing.ogg", "cannot open"},
        {"notes.ogg", "notes.ogg: not an Ogg Vorbis file"},
        {"notes.wav", "notes.wav: not a WAV file"},
        {"empty.wav", "empty.wav"},
        {"", "names no file"},
        {"../outside.wav", "must stay inside the content folder"},
        {"sounds/../../outside.wav", "must stay inside the content folder"},
        {"/etc/passwd", "not an absolute one"},
    };
    SilentAudio device(folder.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another exception type would escape this handler and fail the test, so each refusal has
        // to be a std::runtime_error.
        try {
            device.Clip(c.name);
            ADD_FAILURE() << "read as a clip";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST(ClipTest, AClipIsReadOnceAndSharedByItsName) {
    TempFolder folder("tt-clip-cache");
    WriteWav(folder.path / "tone.wav", Sine(440.0, 0.1, 0.5f, 22050), 22050);
    SilentAudio device(folder.path);
    const auto first = device.Clip("tone.wav");
    // With the file gone, a second read could not succeed. The check below compares pointers, so
    // both callers must hold the same clip and not equal copies.
    std::filesystem::remove(folder.path / "tone.wav");
    EXPECT_EQ(device.Clip("tone.wav"), first) << "the second source of a clip does not read the file again";
}

/// The largest step between neighbouring samples that the clip takes more than a few times:
/// a seam that jumps further than this is a click.
float OrdinaryStep(const AudioClip& clip) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        steps.push_back(std::abs(static_cast<float>(clip.samples[i] - clip.samples[i - 1])) / 32767.0f);
    }
    std::sort(steps.begin(), steps.end());
    // Takes the step at 99.9 percent of the sorted list, so a few sharp attacks don't raise the
    // limit. Of 22050 steps it picks index 22027, leaving 22 larger ones above it. The clip needs
    // at least two samples, or there is no step to pick.
    return steps[steps.size() * 999 / 1000];
}

TEST(ClipTest, TheGamesClipsDecodeAndJoinWithoutAClick) {
    struct Case {
        const char* clip;
        bool isLoop;
    };
    const Case cases[] = {
        {"PlainTheme", true},  {"WaterTheme", true}, {"PreviewTheme", true}, {"ScreenTheme", true}, {"Victory", false},
        {"Defeat", false},     {"Throw", false},     {"Block", false},       {"TNT_Sound", false},  {"Point", false},
        {"BoxCleared", false}, {"Splash", false},    {"Scream", false},      {"Tap", false},        {"Tick", false},
        {"Diamond", false},    {"RankPass", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const std::filesystem::path file = std::filesystem::path(TT_CONTENT_DIR) / "sounds" / (std::string(c.clip) + ".ogg");
        const auto clip = std::make_shared<const AudioClip>(LoadOggClip(file, c.clip));
        // Passing true gets the length without the samples, and it must agree with the full
        // decode.
        EXPECT_EQ(LoadOggClip(file, c.clip, true).FrameCount(), clip->FrameCount()) << "the length without decoding";
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_EQ(clip->channels, 1) << "phones play one speaker's worth; stereo would double the size";
        // Stops here on a very short clip, since front, back and OrdinaryStep below need samples
        // to work on.
        ASSERT_GT(clip->FrameCount(), 1000u);
        const float first = clip->samples.front() / 32767.0f;
        const float last = clip->samples.back() / 32767.0f;
        if (c.isLoop) {
            // When the clip repeats, its first sample follows its last, so the jump between them
            // is held to one and a half times an ordinary step within the clip.
            EXPECT_LE(std::abs(first - last), 1.5f * OrdinaryStep(*clip)) << "the loop's end leads into its start";
            EXPECT_GT(clip->Seconds(), 10.0) << "long enough not to tire at once";
        } else {
            EXPECT_LT(std::abs(first), 0.01f) << "starts from silence: no click";
            EXPECT_LT(std::abs(last), 0.01f) << "ends in silence: no click";
        }
        float peak = 0.0f;
        for (std::int16_t sample : clip->samples) {
            peak = std::max(peak, std::abs(sample / 32767.0f));
        }
        // -1 dB is 10 to the power of -1/20, about 0.891 of full scale.
        EXPECT_LT(peak, 0.891f) << "peaks stay under -1 dBFS";
    }
}

}  // namespace
}  // namespace tt::test
