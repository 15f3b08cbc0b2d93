// The game's sounds as they are heard: the play scene's manager on OpenAL Soft's loopback
// device with the content's clips, its mix rendered and measured.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/audio/OptionsManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixMeasures.h"
#include "platform/audio/OpenAlAudio.h"

namespace tt::test {
namespace {

constexpr int rate = 44100;
/// Quieter than any stretch of a sound that plays, louder than rounding.
constexpr float audible = 0.003f;

// Replaces the fixture's audio device with a loopback one before a level is loaded, so that what
// the game plays can be rendered into samples and measured. Time in the mix passes only when a
// test calls `Listen`, while game time passes with `Frame`. `FramesListening` moves both together.
class ListeningTest : public GameFixture {
protected:
    // A fatal assertion cannot be used in a constructor, so a device that fails to open is
    // recorded as a failure and `loopback` stays null. That is why each test begins by asserting
    // that it is not null.
    ListeningTest() {
        std::string error;
        auto opened = OpenAlAudio::OpenLoopback(TT_CONTENT_DIR, rate, &error);
        // The plain pointer is taken before ownership moves to `audioDevice`, because `opened` is
        // empty after the move.
        loopback = opened.get();
        if (opened == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        audioDevice = std::move(opened);
        // The engine is pointed at the new device here, before a test loads its level and the
        // sounds get their sources.
        engine.Services().Provide<AudioDevice>(*audioDevice);
    }

    // Seconds are turned into a whole number of samples by rounding: half a second gives 22050.
    // Each call goes on where the last one ended, so calling it and ignoring the result skips that
    // stretch of sound.
    std::vector<float> Listen(double seconds) {
        return loopback->Render(static_cast<std::size_t>(std::lround(seconds * rate)));
    }
    /// The loudness of each of `count` frames, the game's and the mix's frames in step.
    std::vector<float> FramesListening(int count) {
        std::vector<float> levels;
        for (int i = 0; i < count; ++i) {
            Frame();
            // One frame of game time is followed by the same length of sound. A fade driven by
            // frames is therefore heard at its real pace.
            levels.push_back(Rms(Listen(frameTime)));
        }
        return levels;
    }
    // The name must exist, as the result of the search is used unchecked. The sound is returned by
    // reference so that tests can change its settings in place.
    Sound& SoundNamed(const std::string& name) {
        auto& sounds = audio().sounds;
        return *std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
    }
    // With both variances at zero, a play uses the sound's set volume and pitch exactly, so two
    // plays can be compared sample by sample. It has to be called before the play it is meant for.
    void WithoutSpread(const std::string& name, float pitch = 1.0f) {
        Sound& sound = SoundNamed(name);
        sound.volumeVariance = 0.0f;
        sound.pitchVariance = 0.0f;
        sound.pitch = pitch;
    }

    // Does not own the device, `audioDevice` does. It is null if opening failed.
    OpenAlAudio* loopback = nullptr;
};

// The three passes run in order on the same loaded level: heard, muted, heard again. The last one
// shows that muting leaves nothing behind that keeps later plays silent.
TEST_F(ListeningTest, ThrowMakesSoundAndAMutedSourceRendersSilence) {
    ASSERT_NE(loopback, nullptr);
    Load(LevelLayout{});
    audio().StopMusic();  // the throw alone
    struct Case {
        const char* what;
        bool isMuted;
    };
    for (const Case& c : {Case{"heard", false}, Case{"muted", true}, Case{"unmuted again", false}}) {
        SCOPED_TRACE(c.what);
        if (c.isMuted) {
            audio().MuteSound();
        } else {
            audio().MuteSoundFalse();
        }
        audio().Play("Throw");
        // Holds in the muted pass too: a muted sound still starts and runs its length, it just
        // adds nothing to the mix.
        EXPECT_TRUE(SoundNamed("Throw").source->IsPlaying());
        const std::vector<float> mix = Listen(0.5);
        if (c.isMuted) {
            // Compared with exactly zero, not with `audible`, because a muted source must not
            // leave even a trace in the samples.
            EXPECT_EQ(Peak(mix), 0.0f);
        } else {
            // The whoosh fades out, so its audible part ends a little before the clip does.
            const double length = SoundNamed("Throw").source->Clip()->Seconds() / SoundNamed("Throw").source->Pitch();
            EXPECT_GT(Rms(mix), 0.02f);
            EXPECT_GT(SoundingSeconds(mix, rate), 0.8 * length);
            // One sample of slack is allowed for rounding. A clip that repeated would sound for
            // longer than its length divided by its pitch.
            EXPECT_LE(SoundingSeconds(mix, rate), length + 1.0 / rate) << "played once";
        }
        // The half second rendered above has to be longer than the clip for this to hold.
        EXPECT_FALSE(SoundNamed("Throw").source->IsPlaying()) << "over after its length";
    }
}

// The same note is measured at two pitches. Playing faster raises the frequency by the same
// factor, so the two rates should stand at 1.05 / 0.95, about 1.105.
TEST_F(ListeningTest, APitchOf105AgainstOneOf095ShowsInTheZeroCrossingRate) {
    ASSERT_NE(loopback, nullptr);
    Load(LevelLayout{});
    audio().StopMusic();
    // The diamond's ping is a glockenspiel's B6, close to a plain tone.
    auto rateAt = [&](float pitch) {
        WithoutSpread("Diamond", pitch);
        audio().Play("Diamond");
        Listen(0.03);  // past the note's attack
        const std::vector<float> note = Listen(0.3);
        // Ends the note so that the next measurement does not hear what is left of this one.
        audio().Stop("Diamond");
        return ZeroCrossingRate(note, rate);
    };
    const double high = rateAt(1.05f);
    const double low = rateAt(0.95f);
    EXPECT_NEAR(high / low, 1.05 / 0.95, 0.01) << high << " against " << low << " crossings a second";
    // A tone crosses zero twice in each period, so 1975.5 Hz at pitch 1.05 gives about 4149
    // crossings a second. The tolerance is 3 percent of the unpitched rate, about 119.
    EXPECT_NEAR(high, 2.0 * 1975.5 * 1.05, 2.0 * 1975.5 * 0.03) << "twice the note's frequency";
}

TEST_F(ListeningTest, TwoQuickPlaysOfOneSoundDoNotOverlap) {
    ASSERT_NE(loopback, nullptr);
    Load(LevelLayout{});
    audio().StopMusic();
    // A random pitch or volume would make the two recordings differ even when the restart is
    // right, so the spread is removed first.
    WithoutSpread("Throw");
    audio().Play("Throw");
    const std::vector<float> once = Listen(0.5);

    audio().Play("Throw");
    // The first play is 0.08 seconds in when the second begins. Were it left running, its
    // remaining part would be mixed into the recording that follows.
    Listen(0.08);
    audio().Play("Throw");
    const std::vector<float> restarted = Listen(0.5);
    // The second play is the sound from its start, alone: the same as playing it once.
    EXPECT_NEAR(SoundingSeconds(restarted, rate), SoundingSeconds(once, rate), 0.01);
    std::vector<float> difference(once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        // Both recordings are half a second long and start with a play, so equal indexes are equal
        // moments of the sound. What is left after subtracting is whatever the restart added.
        difference[i] = restarted[i] - once[i];
    }
    EXPECT_LT(Rms(difference), 0.1f * Rms(once));
    // Two overlapping copies could add up to a higher peak than one, so the peak may grow by 5
    // percent at most.
    EXPECT_LE(Peak(restarted), 1.05f * Peak(once));
}

// Runs a water level, reloads into a plain one and then wins it, listening all the way. The first
// half shows that music is heard in each frame around the load, the second that the screens' theme
// is held down under the jingle and comes back afterwards.
TEST_F(ListeningTest, TheWaterThemeGoesOnAcrossASceneReloadAndStopsAtTheWin) {
    ASSERT_NE(loopback, nullptr);
    LevelLayout water;
    water.type = LevelType::Type_2;
    water.hasOceanSound = true;
    LevelLayout plain;
    plain.name = "Plain";
    plain.boxes[0].capacity = 1;
    Load({water, plain});
    gameManager().StartGame();
    // Each frame is checked by itself, because an average over all thirty would hide a short gap.
    for (float level : FramesListening(30)) {
        ASSERT_GT(level, audible);
    }

    // A reload into a plain level, whose theme takes over.
    store.SetInt("LevelCount", 2);
    engine.LoadScene("MainLevel");
    // Runs the pending start of the newly loaded scene, which has to happen before the game is
    // started in it.
    scene().StartPending();
    gameManager().StartGame();
    const std::vector<float> acrossTheLoad = FramesListening(30);
    // The quietest frame decides, so a single silent one after the load is enough to fail.
    EXPECT_GT(*std::min_element(acrossTheLoad.begin(), acrossTheLoad.end()), audible) << "no gap at the load";
    EXPECT_FALSE(SoundNamed("WaterTheme").source->IsPlaying());
    EXPECT_TRUE(SoundNamed("PlainTheme").source->IsPlaying());

    DropBallInto(0);  // the one ball of the route wins
    ASSERT_TRUE(gameManager().isPlayerWon);
    EXPECT_FALSE(SoundNamed("PlainTheme").source->IsPlaying());
    EXPECT_TRUE(SoundNamed("ScreenTheme").source->IsPlaying()) << "the screens' theme comes in under the jingle";
    FramesListening(60);
    // After sixty frames under the jingle, the theme's gain must be below half of its own set
    // volume.
    EXPECT_LT(SoundNamed("ScreenTheme").source->Gain(), 0.5f * SoundNamed("ScreenTheme").volume);
    // Waits out the jingle. Dividing by 0.95 covers a play slowed to that pitch, which lasts about
    // 5 percent longer, and 120 more frames leave time for the theme to rise again.
    FramesListening(static_cast<int>(SoundNamed("Victory").source->Clip()->Seconds() / 0.95 / frameTime) + 120);
    EXPECT_FALSE(SoundNamed("Victory").source->IsPlaying());
    EXPECT_FLOAT_EQ(SoundNamed("ScreenTheme").source->Gain(), SoundNamed("ScreenTheme").volume)
        << "back up once the jingle is over";
    EXPECT_GT(Rms(Listen(0.5)), audible);
}

// The switch is stored as off before the level loads, so start-up itself has to apply it. Every
// sound is then played into 2.5 seconds of mix, and one press of the switch must make the theme
// audible.
TEST_F(ListeningTest, WithSoundStoredOffAtStartUpEverySoundIsSilentUntilItIsTurnedOn) {
    ASSERT_NE(loopback, nullptr);
    store.SetInt("SoundEffectsStatusCount", 1);
    LevelLayout water;
    water.type = LevelType::Type_2;
    water.hasOceanSound = true;
    Load(water);
    // Muting does not stop the music. The theme runs on silently, which is why it can be heard
    // after the switch without being started again.
    ASSERT_TRUE(SoundNamed("WaterTheme").source->IsPlaying());
    for (const std::string& name : GameSoundNames()) {
        audio().Play(name);
    }
    EXPECT_EQ(Peak(Listen(2.5)), 0.0f);
    options().ChangeStatusOfSoundEffects();
    // Skips the first 20 ms after the switch, so the measurement covers only sound that is fully
    // on.
    Listen(0.02);
    EXPECT_GT(Rms(Listen(0.2)), audible) << "the water theme is heard once sound is on";
}

// A click is a sudden corner in the wave. The test renders the theme twice over and compares the
// sharpest corner near the loop point with the sharpest one in the first pass.
TEST_F(ListeningTest, TheWaterThemeLoopsWithoutAClick) {
    ASSERT_NE(loopback, nullptr);
    Load(LevelLayout{});
    WithoutSpread("WaterTheme");
    audio().PlayMusic("WaterTheme");
    const double length = SoundNamed("WaterTheme").source->Clip()->Seconds();
    ASSERT_GE(length, 8.0);
    // Two passes: the seam sits at `length` seconds into the mix.
    const std::vector<float> mix = Listen(2.0 * length);
    // The second difference of three neighbouring samples, which is zero on a straight line: 0,
    // 0.1, 0.2 gives 0, while a jump such as 0, 0, 0.5 gives 0.5.
    auto bend = [&](std::size_t i) { return std::fabs(mix[i + 1] - 2.0f * mix[i] + mix[i - 1]); };
    // The first sample of the second pass: a clip of exactly 8 seconds would put it at 352800.
    const std::size_t seam = static_cast<std::size_t>(std::lround(length * rate));
    const std::size_t window = rate / 200;  // 5 ms either side
    float atSeam = 0.0f;
    for (std::size_t i = seam - window; i <= seam + window; ++i) {
        atSeam = std::max(atSeam, bend(i));
    }
    float elsewhere = 0.0f;
    // Starts 0.1 seconds in, so the onset of the music does not raise the limit, and stops before
    // the window around the seam, so the seam is never compared with itself.
    for (std::size_t i = rate / 10; i + 1 < seam - window; ++i) {
        elsewhere = std::max(elsewhere, bend(i));
    }
    EXPECT_LE(atSeam, elsewhere) << "the seam bends the wave no more than the theme itself does";
    // Silence has no corners at all and would pass the check above, so the 440 samples around the
    // seam must also be audible.
    EXPECT_GT(Rms({mix.data() + seam - window, 2 * window}), audible) << "and it sounds on through it";
}

}  // namespace
}  // namespace tt::test
