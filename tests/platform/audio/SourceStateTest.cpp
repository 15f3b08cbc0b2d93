// A source's state as game time goes by, the same on the silent device as on OpenAL's
// loopback device: a clip that is not looped ends at its length over the pitch, a looped one
// goes on, playing again starts over, stopping stops, and muting keeps the gain.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/MixMeasures.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/audio/SilentAudio.h"

namespace tt::test {
namespace {

// Runs the same expectations about a source's state against two audio devices, chosen by the test
// parameter. The fixture writes one 0.2 s tone and opens the device on its folder; each test then
// creates its own source and drives it. Time passes only through Advance, so the outcome does not
// depend on how fast the test runs.
constexpr int clipRate = 22050;

// One device to test. The name becomes the suffix of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct DeviceKind {
    const char* name;
    std::function<std::unique_ptr<AudioDevice>(const std::filesystem::path&)> open;
};

std::unique_ptr<AudioDevice> OpenLoopback(const std::filesystem::path& folder) {
    std::string error;
    auto device = OpenAlAudio::OpenLoopback(folder, 44100, &error);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. On failure the null device is handed on.
    EXPECT_NE(device, nullptr) << error;
    return device;
}

class SourceStateTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    SourceStateTest() : folder("tt-source-state") {
        WriteWav(folder.path / "tone.wav", Sine(440.0, 0.2, 0.5f, clipRate), clipRate);
        device = GetParam().open(folder.path);
    }
    TempFolder folder;
    // Declared after the folder, so it is destroyed first, while its files still exist.
    std::unique_ptr<AudioDevice> device;
};

TEST_P(SourceStateTest, PlayingEndsAtTheClipsLengthOverThePitchUnlessLooped) {
    enum class Do { Play, Stop, Wait };
    struct Step {
        Do action;
        double seconds;  // for Wait
        bool isPlayingAfter;
    };
    struct Case {
        const char* what;
        float pitch;
        bool isLooping;
        std::vector<Step> steps;
    };
    // The clip lasts 0.2 s; waits stay well clear of its end.
    const Case cases[] = {
        {"ends after its length", 1.0f, false, {{Do::Play, 0, true}, {Do::Wait, 0.15, true}, {Do::Wait, 0.1, false}}},
        {"twice the pitch, half the time",
         2.0f,
         false,
         {{Do::Play, 0, true}, {Do::Wait, 0.07, true}, {Do::Wait, 0.06, false}}},
        {"half the pitch, twice the time",
         0.5f,
         false,
         {{Do::Play, 0, true}, {Do::Wait, 0.35, true}, {Do::Wait, 0.1, false}}},
        {"looped goes on", 1.0f, true, {{Do::Play, 0, true}, {Do::Wait, 0.55, true}, {Do::Stop, 0, false}}},
        {"playing again starts over",
         1.0f,
         false,
         {{Do::Play, 0, true}, {Do::Wait, 0.15, true}, {Do::Play, 0, true}, {Do::Wait, 0.15, true}, {Do::Wait, 0.1, false}}},
        {"stop, then play again",
         1.0f,
         false,
         {{Do::Play, 0, true}, {Do::Stop, 0, false}, {Do::Wait, 0.05, false}, {Do::Play, 0, true}, {Do::Wait, 0.15, true}}},
        {"never played", 1.0f, false, {{Do::Wait, 0.1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<AudioSource> source = device->CreateSource();
        source->SetClip(device->Clip("tone.wav"));
        source->SetPitch(c.pitch);
        source->SetLoop(c.isLooping);
        int index = 0;
        for (const Step& step : c.steps) {
            switch (step.action) {
                case Do::Play:
                    source->Play();
                    break;
                case Do::Stop:
                    source->Stop();
                    break;
                case Do::Wait:
                    // In frames, as the game advances it.
                    for (double left = step.seconds; left > 1e-9; left -= 1.0 / 60.0) {
                        // The last frame is cut to what is left: 0.07 s is four full frames and
                        // about 0.0033 s more. The loop's 1e-9 limit keeps a rounding remainder
                        // from adding another frame.
                        device->Advance(std::min(left, 1.0 / 60.0));
                    }
                    break;
            }
            EXPECT_EQ(source->IsPlaying(), step.isPlayingAfter) << "after step " << index;
            ++index;
        }
    }
}

// Gain and mute are separate settings: the gain reads 0.3 while muted, and a new one can be set
// before unmuting. Only the reported state is checked here, not the sound.
TEST_P(SourceStateTest, MutingKeepsTheGainAndPlaysOnSilently) {
    std::unique_ptr<AudioSource> source = device->CreateSource();
    source->SetClip(device->Clip("tone.wav"));
    source->SetGain(0.3f);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "a muted source plays";
    EXPECT_TRUE(source->IsMuted());
    EXPECT_FLOAT_EQ(source->Gain(), 0.3f);
    source->SetGain(0.6f);
    source->SetMute(false);
    EXPECT_FALSE(source->IsMuted());
    EXPECT_FLOAT_EQ(source->Gain(), 0.6f) << "a gain set while muted is the one heard after";
}

// Play without a clip must be harmless and leave the source stopped.
TEST_P(SourceStateTest, ASourceWithoutAClipDoesNotPlay) {
    std::unique_ptr<AudioSource> source = device->CreateSource();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// Runs every test of the fixture once for each device.
INSTANTIATE_TEST_SUITE_P(Devices, SourceStateTest,
                         ::testing::Values(DeviceKind{"silent",
                                                      [](const std::filesystem::path& folder) {
                                                          return std::make_unique<SilentAudio>(folder);
                                                      }},
                                           DeviceKind{"loopback", OpenLoopback}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tt::test
