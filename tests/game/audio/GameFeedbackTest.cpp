// What each game event sounds like and how it is felt: the named sound's own source starts on
// the device, and the recording haptics device gets the event's preset, unless vibration is
// switched off, which silences the haptics and leaves the sound alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/player/PlayerController.h"
#include "game/screens/UIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

namespace tt::test {
namespace {

using GameFeedbackTest = GameFixture;

// The search result is dereferenced without a check, so `name` must be one of the manager's
// sounds. The reference is to the manager's own source, which lets a test ask about the same
// source before and after an event.
AudioSource& SourceOf(AudioManager& audio, std::string_view name) {
    return *std::find_if(audio.sounds.begin(), audio.sounds.end(), [&](const Sound& s) { return s.name == name; })->source;
}

// Seven cases run twice, first with vibration on and then off, which makes fourteen plays. Each
// pass stores the switch, silences the kept sources, plays the case's level, fires its event and
// then looks at the sound's source and the last preset. The sound is expected in both passes, the
// preset only in the first.
TEST_F(GameFeedbackTest, EachGameEventPlaysItsSoundAndIsFeltAsItsPreset) {
    struct Case {
        const char* what;
        std::function<LevelLayout()> level;
        std::function<void(GameFixture&)> event;
        const char* sound;                 // the sound whose source starts
        std::optional<HapticPreset> felt;  // the last preset asked for, if any
    };
    auto plain = [] { return LevelLayout{}; };
    auto oneBall = [] {
        LevelLayout level;
        // With room for one ball, a single drop into the box wins the level, so the event of the
        // win case is just that drop.
        level.boxes[0].capacity = 1;
        return level;
    };
    const Case cases[] = {
        {"a throw", plain,
         [](GameFixture& f) {
             // The drag only moves upwards, 300 units in y with x unchanged, and counts as a
             // throw.
             f.Drag({500, 300, 0}, {500, 600, 0});
         },
         "Throw", HapticPreset::LightImpact},
        {"a ball in the player's box", plain, [](GameFixture& f) { f.DropBallInto(0); }, "Point",
         HapticPreset::MediumImpact},
        {"a ball of the player sets off TNT",
         [] {
             LevelLayout level;
             level.boxes[0].column = {"TNT", "ObstacleCube", "ObstacleCube"};
             return level;
         },
         [](GameFixture& f) { f.HitWithBall(f.obstacle(0, 0)); }, "TNT_Sound", HapticPreset::MediumImpact},
        {"a ball of the player hits a block",
         [] {
             LevelLayout level;
             level.blockPosition = {0.0f, 0.5f, -8.0f};
             return level;
         },
         [](GameFixture& f) {
             SceneObject& ball = f.SpawnBall({0.0f, 2.0f, -8.0f});
             // Without any speed of its own the ball falls straight down from height 2 onto the
             // block, whose position is at 0.5.
             ball.GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
             auto& recorder = ball.AddComponent<ContactRecorder>();
             SceneObject& block = *f.Find("Block");
             // The event returns as soon as the block is touched, so the checks look at the sound
             // just after the hit. The limit of 100 ends the wait if the ball never gets there.
             f.RunUntil([&] { return recorder.HasTouched(block); }, 100);
         },
         "Block", std::nullopt},
        {"the player wins", oneBall, [](GameFixture& f) { f.DropBallInto(0); }, "Victory", HapticPreset::Success},
        {"the player fails", plain, [](GameFixture& f) { f.player().SetFailCase(); }, "Defeat", HapticPreset::Failure},
        {"a water level starts",
         [] {
             LevelLayout level;
             level.type = LevelType::Type_2;
             level.hasOceanSound = true;
             return level;
         },
         [](GameFixture&) {}, "WaterTheme", std::nullopt},
    };
    for (const bool isVibrationOff : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (isVibrationOff ? ", vibration off" : ""));
            // Written before the level is played, so both the start and the event run under this
            // setting. A stored 1 means off.
            store.SetInt("VibrationEffectsStatusCount", isVibrationOff ? 1 : 0);
            // The kept manager's sources carry over from the last case: start from silence.
            if (AudioManager::instance) {
                for (Sound& sound : AudioManager::instance->sounds) {
                    sound.source->Stop();
                }
            }
            // The water theme is started by playing the level itself, so its case has an empty
            // event and skips the steps that expect silence beforehand.
            const bool isAtStart = std::string_view(c.sound) == "WaterTheme";
            Play(c.level());
            if (!isAtStart) {
                // Presets asked for while the level started are dropped, so what is found below
                // comes from the event alone.
                haptics.Clear();
                // If the source were already running here, the check after the event would pass
                // without the event having done anything.
                ASSERT_FALSE(SourceOf(audio(), c.sound).IsPlaying());
                c.event(*this);
            }
            EXPECT_TRUE(SourceOf(audio(), c.sound).IsPlaying());
            if (c.felt && !isVibrationOff) {
                ASSERT_FALSE(haptics.Played().empty());
                // Only the last preset is compared, since one event may ask for several: the
                // winning ball also falls into the box, which has a preset of its own.
                EXPECT_EQ(haptics.Played().back(), *c.felt);
            } else if (!isAtStart) {
                // This covers every event with vibration off, and the block hit, which has no
                // preset in either pass. The water case is left out because its record was not
                // cleared after the start.
                EXPECT_TRUE(haptics.Played().empty());
            }
        }
    }
}

// Each case starts a fresh water level, lets the theme run for half a second and ends it in its
// own way. The theme has to be silent right after the ending call, with no further frames run by
// the test.
TEST_F(GameFeedbackTest, TheWaterThemeStopsAtTheEndOfTheRaceAndWhenTheShopOpens) {
    struct Case {
        const char* what;
        std::function<void(GameFixture&)> end;
    };
    const Case cases[] = {
        {"the player wins", [](GameFixture& f) { f.DropBallInto(0); }},
        {"the player fails", [](GameFixture& f) { f.player().SetFailCase(); }},
        {"the shop is opened", [](GameFixture& f) { f.ui().OpenShopScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayout water;
        water.type = LevelType::Type_2;
        water.hasOceanSound = true;
        // One ball is enough to win, so the first case needs a single drop. The other two cases
        // are not affected by it.
        water.boxes[0].capacity = 1;
        Play(water);
        AudioSource& theme = SourceOf(audio(), "WaterTheme");
        RunSeconds(0.5f);
        // A theme that never started would also be found silent at the end, so it must be playing
        // first.
        ASSERT_TRUE(theme.IsPlaying());
        c.end(*this);
        EXPECT_FALSE(theme.IsPlaying());
    }
}

}  // namespace
}  // namespace tt::test
