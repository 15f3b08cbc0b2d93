// What a source sounds like, rendered on OpenAL Soft's loopback device and measured: the gain
// scales the level, muting renders silence and unmuting brings the gain back, playing again
// starts over instead of adding a second copy, and a stopped source is silent.
#include <gtest/gtest.h>

#include "platform/audio/MixMeasures.h"
#include "platform/audio/OpenAlAudio.h"

namespace tt::test {
namespace {

constexpr int rate = 44100;
constexpr float amplitude = 0.5f;

class LoopbackListeningTest : public ::testing::Test {
protected:
    LoopbackListeningTest() : folder("tt-loopback") {
        // A 441 Hz sine: whole cycles in every 10 ms, so any stretch of it has the same level.
        WriteWav(folder.path / "tone.wav", Sine(441.0, 0.2, amplitude, 22050), 22050);
        std::string error;
        device = OpenAlAudio::OpenLoopback(folder.path, rate, &error);
        if (device == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        source = device->CreateSource();
        source->SetClip(device->Clip("tone.wav"));
    }
    std::vector<float> Render(double seconds) {
        return device->Render(static_cast<std::size_t>(std::lround(seconds * rate)));
    }

    TempFolder folder;
    std::unique_ptr<OpenAlAudio> device;
    std::unique_ptr<AudioSource> source;
};

TEST_F(LoopbackListeningTest, TheGainSetsTheLevelAndMutingSilencesWithoutLosingIt) {
    ASSERT_NE(device, nullptr);
    source->SetLoop(true);
    struct Case {
        const char* what;
        float gain;
        bool isMuted;
        float expectedRms;
    };
    const float full = amplitude / std::sqrt(2.0f);
    const Case cases[] = {
        {"gain 1", 1.0f, false, full},
        {"gain 0.5", 0.5f, false, 0.5f * full},
        {"muted", 0.5f, true, 0.0f},
        {"unmuted: the gain of before", 0.5f, false, 0.5f * full},
        {"gain 0.25", 0.25f, false, 0.25f * full},
    };
    source->Play();
    Render(0.05);  // past the first samples, while the source ramps in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->SetGain(c.gain);
        source->SetMute(c.isMuted);
        Render(0.02);  // OpenAL glides to a new gain over a few milliseconds
        const std::vector<float> mix = Render(0.1);
        if (c.isMuted) {
            EXPECT_EQ(Peak(mix), 0.0f) << "a muted source renders silence";
        } else {
            EXPECT_NEAR(Rms(mix), c.expectedRms, 0.02f * full);
        }
        EXPECT_TRUE(source->IsPlaying());
    }
}

TEST_F(LoopbackListeningTest, PlayingAgainWhilePlayingStartsOverWithoutOverlap) {
    ASSERT_NE(device, nullptr);
    source->Play();
    Render(0.12);
    source->Play();
    const std::vector<float> after = Render(0.4);
    // One copy from the start: as loud as one source, sounding the clip's 0.2 s once.
    EXPECT_LE(Peak(after), amplitude * 1.02f);
    EXPECT_NEAR(SoundingSeconds(after, rate), 0.2, 0.005);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(LoopbackListeningTest, AStoppedSourceIsSilentAndAnotherSourceAddsUp) {
    ASSERT_NE(device, nullptr);
    std::unique_ptr<AudioSource> second = device->CreateSource();
    second->SetClip(device->Clip("tone.wav"));
    source->SetLoop(true);
    second->SetLoop(true);
    source->Play();
    second->Play();
    Render(0.05);
    EXPECT_NEAR(Rms(Render(0.1)), 2.0f * amplitude / std::sqrt(2.0f), 0.02f) << "two sources of one clip in step";
    second->Stop();
    source->Stop();
    Render(0.01);
    EXPECT_EQ(Peak(Render(0.1)), 0.0f);
}

TEST_F(LoopbackListeningTest, AdvanceRendersTheFramesSecondsToTheSampleAndMeasuresThem) {
    ASSERT_NE(device, nullptr);
    device->SetCapturing(true);
    source->SetLoop(true);
    source->Play();
    for (int frame = 0; frame < 60; ++frame) {
        device->Advance(1.0 / 60.0);
    }
    EXPECT_EQ(device->Captured().size(), static_cast<std::size_t>(rate)) << "a second of frames is a second of samples";
    const MixLevel level = device->LastMixLevel();
    EXPECT_NEAR(level.rms, amplitude / std::sqrt(2.0f), 0.02f);
    EXPECT_NEAR(level.peak, amplitude, 0.02f);
}

}  // namespace
}  // namespace tt::test
