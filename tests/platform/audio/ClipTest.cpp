// Clips: the WAV formats SDL reads come out as 16-bit samples at their own rate, and a file
// that cannot be a clip says which file and what is wrong.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudio.h"
#include "platform/audio/MixMeasures.h"

namespace tt::test {
namespace {

// Small WAV files are written into a temporary folder and read back, either by LoadWavClip
// directly or by a SilentAudio device that looks names up in that folder. Sample values are
// compared with the floats that were written, while a bad name or file must raise a
// std::runtime_error containing the expected text. The caching test takes the file away between
// two requests for it. Every test has its own folder, so no file carries over from one to another.
TEST(ClipTest, PcmAndFloatFilesReadAsSixteenBitMonoOrStereo) {
    struct Case {
        const char* what;
        WavFormat format;
        int channels;
        int sampleRate;
        // An 8-bit file has steps of 1/127, about 0.008, hence 0.01; the finer formats are held to
        // about one 16-bit step.
        float tolerance;  // of one sample, by the file's resolution
    };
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
                // Dividing by 199 rather than 200 makes the last frame land on 0.5.
                written.push_back(-0.5f + static_cast<float>(i) / (frames - 1));
            }
        }
        const auto file = folder.path / "clip.wav";
        WriteWav(file, written, c.sampleRate, c.channels, c.format);

        const AudioClip clip = LoadWavClip(file, "clip.wav");
        EXPECT_EQ(clip.name, "clip.wav");
        EXPECT_EQ(clip.sampleRate, c.sampleRate);
        EXPECT_EQ(clip.channels, c.channels);
        // Ends the test on a mismatch, because the loop below indexes the clip by the length of
        // what was written.
        ASSERT_EQ(clip.FrameCount(), static_cast<std::size_t>(frames));
        EXPECT_NEAR(clip.Seconds(), static_cast<double>(frames) / c.sampleRate, 1e-9);
        // The odd stride lands on both channels of an interleaved stereo clip in turn: 0 is left,
        // 37 right, 74 left.
        for (std::size_t i = 0; i < written.size(); i += 37) {
            EXPECT_NEAR(clip.samples[i] / 32767.0f, written[i], c.tolerance) << "sample " << i;
        }
    }
}

TEST(ClipTest, AFileThatIsNoClipNamesItselfAndTheFault) {
    TempFolder folder("tt-clip-faults");
    std::ofstream(folder.path / "notes.wav") << "not a sound at all";
    // Has a complete header but no sample data, unlike notes.wav, which has no header at all.
    WriteWav(folder.path / "empty.wav", {}, 22050);
    struct Case {
        const char* name;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"missing.wav", "missing.wav"},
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
        try {
            device.Clip(c.name);
            // Reached only if Clip returned without throwing.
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
    // With the file gone, a second read would fail as missing.wav does above, so the next request
    // can succeed only from what the device kept.
    std::filesystem::remove(folder.path / "tone.wav");
    EXPECT_EQ(device.Clip("tone.wav"), first) << "the second source of a clip does not read the file again";
}

}  // namespace
}  // namespace tt::test
