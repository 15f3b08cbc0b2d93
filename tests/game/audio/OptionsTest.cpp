// The options' two switches: what start-up shows and applies for each stored value, what a
// press of each button changes and stores, and that the haptic operations hear the vibration
// switch at their very next call.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/audio/OptionsManager.h"
#include "game/audio/Vibrations.h"
#include "platform/audio/AudioSource.h"

namespace tt::test {
namespace {

using OptionsTest = GameFixture;

// What the options screen shows: one flag for each mark, true when it is active. Comparing the
// whole set at once also catches a switch that shows both of its marks or neither.
struct Shown {
    bool audioTick, audioClose, vibrationTick, vibrationClose;
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the four marks in words.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "sound tick " << s.audioTick << " close " << s.audioClose << ", vibration tick " << s.vibrationTick
               << " close " << s.vibrationClose;
}

// Reads each mark's own active flag, so the result does not depend on whether the objects above it
// are active.
Shown ShownMarks(const OptionsManager& options) {
    return {options.audioTickBtn->IsActiveSelf(), options.audioCloseBtn->IsActiveSelf(),
            options.vibrationTickBtn->IsActiveSelf(), options.vibrationCloseBtn->IsActiveSelf()};
}

/// Whether every sound's source is muted (1), none is (0), or some are (-1).
int MutedSources(const AudioManager& audio) {
    int muted = 0;
    for (const Sound& sound : audio.sounds) {
        muted += sound.source->IsMuted() ? 1 : 0;
    }
    // No muted source is tested first, so an empty list counts as 0. Three muted out of five gives
    // -1, which matches no expected value and so fails the test.
    return muted == 0 ? 0 : muted == static_cast<int>(audio.sounds.size()) ? 1 : -1;
}

// Each case writes the two keys, loads a level and compares three things: the marks, the muting of
// the sources, and the values the options report.
TEST_F(OptionsTest, StartUpShowsAndAppliesTheStoredSwitches) {
    struct Case {
        const char* what;
        std::optional<int> sound, vibration;  // stored values; none: the key is absent
        Shown shown;
        int muted;
    };
    const Case cases[] = {
        {"an empty store: both on", std::nullopt, std::nullopt, {true, false, true, false}, 0},
        {"both stored on", 0, 0, {true, false, true, false}, 0},
        {"sound off", 1, 0, {false, true, true, false}, 1},
        {"vibration off", 0, 1, {true, false, false, true}, 0},
        {"both off", 1, 1, {false, true, false, true}, 1},
        {"a value other than 1 shows on", 2, -3, {true, false, true, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is shared by all cases of the loop, so both keys are removed first. Otherwise
        // the value of an earlier case would stand in for an absent key.
        store.DeleteKey("SoundEffectsStatusCount");
        store.DeleteKey("VibrationEffectsStatusCount");
        if (c.sound) {
            store.SetInt("SoundEffectsStatusCount", *c.sound);
        }
        if (c.vibration) {
            store.SetInt("VibrationEffectsStatusCount", *c.vibration);
        }
        // Loading comes after the keys are written, because the stored values are applied at
        // start-up.
        Load(LevelLayout{});
        EXPECT_EQ(ShownMarks(options()), c.shown);
        EXPECT_EQ(MutedSources(audio()), c.muted);
        // The options hand back the stored number as it is: a stored 2 is reported as 2, although
        // the mark shows sound as on. An absent key is reported as 0.
        EXPECT_EQ(options().MuteSoundEffectsCount(), c.sound.value_or(0));
        EXPECT_EQ(options().DisableVibrationEffectsCount(), c.vibration.value_or(0));
    }
}

// Starts from a stored or absent sound value, presses the two buttons the given number of times
// and checks the marks, the sources and the store. A case that presses one button also shows that
// the other switch is left alone.
TEST_F(OptionsTest, EachPressFlipsItsSwitchAndStoresIt) {
    struct Case {
        const char* what;
        std::optional<int> storedSound;
        int soundPresses, vibrationPresses;
        Shown shown;
        int muted;
        int soundKey, vibrationKey;  // stored after the presses
    };
    const Case cases[] = {
        {"sound off", std::nullopt, 1, 0, {false, true, true, false}, 1, 1, 0},
        {"sound twice: back on, stored 0", std::nullopt, 2, 0, {true, false, true, false}, 0, 0, 0},
        {"vibration off", std::nullopt, 0, 1, {true, false, false, true}, 0, 0, 1},
        {"vibration twice", std::nullopt, 0, 2, {true, false, true, false}, 0, 0, 0},
        {"sound on again from a stored off", 1, 1, 0, {true, false, true, false}, 0, 0, 0},
        // Anything but 0 counts as off for a press, so a stray stored value turns sound on.
        {"a stray stored value, pressed", 2, 1, 0, {true, false, true, false}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteKey("SoundEffectsStatusCount");
        store.DeleteKey("VibrationEffectsStatusCount");
        if (c.storedSound) {
            store.SetInt("SoundEffectsStatusCount", *c.storedSound);
        }
        Load(LevelLayout{});
        for (int i = 0; i < c.soundPresses; ++i) {
            options().ChangeStatusOfSoundEffects();
        }
        for (int i = 0; i < c.vibrationPresses; ++i) {
            options().ChangeStatusOfVibrationEffects();
        }
        EXPECT_EQ(ShownMarks(options()), c.shown);
        EXPECT_EQ(MutedSources(audio()), c.muted);
        // A switch that was not pressed may have no key at all, and it then reads as 0 here.
        EXPECT_EQ(store.GetInt("SoundEffectsStatusCount"), c.soundKey);
        EXPECT_EQ(store.GetInt("VibrationEffectsStatusCount"), c.vibrationKey);
        // A stored 0 and an absent key read the same, so this tells them apart: after two presses
        // the 0 must really have been written.
        EXPECT_TRUE(store.HasKey("SoundEffectsStatusCount") || c.soundPresses == 0);
    }
}

// The audio manager outlives a scene load while the options are made anew, so the new options must
// take hold of the old manager's sources, both at start-up and on a later press.
TEST_F(OptionsTest, TheSwitchAppliesToTheKeptManagerAfterAReload) {
    Load(LevelLayout{});
    // The address is kept to show below that the reloaded scene uses the very same manager, not an
    // equal new one.
    AudioManager* kept = &audio();
    options().ChangeStatusOfSoundEffects();
    engine.LoadScene("MainLevel");
    // The new options apply the stored switch when they start, so the muting can only be checked
    // after this.
    scene().StartPending();
    EXPECT_EQ(&audio(), kept);
    EXPECT_EQ(MutedSources(*kept), 1) << "the new scene's options muted the kept sources";
    EXPECT_EQ(ShownMarks(options()), (Shown{false, true, true, false}));
    options().ChangeStatusOfSoundEffects();
    EXPECT_EQ(MutedSources(*kept), 0);
}

// The same component is called before, during and after the switch is off, with no reload in
// between, so the stored value must be looked at for each call.
TEST_F(OptionsTest, TurningVibrationOffSilencesTheVeryNextHapticCall) {
    Play(LevelLayout{});
    Vibrations& vibrations = *scene().FindObjectOfType<Vibrations>();
    vibrations.ShakePhoneLightImpact();
    ASSERT_EQ(haptics.Played().size(), 1u);
    // Empties the event log but not the haptics device's own record. That is why the device still
    // counts 1 below while the log counts 0.
    ClearEvents();
    options().ChangeStatusOfVibrationEffects();
    EXPECT_EQ(store.GetInt("VibrationEffectsStatusCount"), 1);
    vibrations.ShakePhoneLightImpact();
    // A throw normally asks for a light impact, so this shows that the game's own calls are
    // silenced as well as the direct one.
    Drag({500, 300, 0}, {500, 600, 0});  // a throw
    EXPECT_EQ(haptics.Played().size(), 1u) << "nothing after the switch";
    EXPECT_EQ(CountEvents("haptic", "lightImpact"), 0);
    options().ChangeStatusOfVibrationEffects();
    vibrations.ShakePhoneSuccess();
    // One preset from before the switch and one from after it. The two calls made while it was off
    // have left nothing.
    ASSERT_EQ(haptics.Played().size(), 2u);
    EXPECT_EQ(haptics.Played().back(), HapticPreset::Success);
}

// A complete level reports no fault. Two references are then emptied, one from each switch, and
// exactly those two must be named.
TEST_F(OptionsTest, AMissingMarkOfASwitchIsAContentFault) {
    Load(LevelLayout{});
    const auto faults = [&] {
        // A new report for each call, so that faults found earlier are not counted again.
        ContentFaultReport report;
        options().ValidateContent(report);
        std::vector<std::string> paths;
        for (const auto& fault : report.faults) {
            paths.push_back(fault.first);
        }
        return paths;
    };
    EXPECT_EQ(faults(), std::vector<std::string>{});
    options().audioCloseBtn = {};
    options().vibrationTickBtn = {};
    // The order matters in this comparison: the sound mark has to be reported before the vibration
    // mark.
    EXPECT_EQ(faults(), (std::vector<std::string>{"audioCloseBtn", "vibrationTickBtn"}));
}

}  // namespace
}  // namespace tt::test
