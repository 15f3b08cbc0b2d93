// The sound manager: each play draws a volume and a pitch around the record's, a name that no
// sound has changes nothing, muting keeps every volume, and the first manager is kept across
// scene loads while the copy that comes with the new scene removes itself. One theme plays at a
// time and ducks under the jingles; placed sounds are heard from where they happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"
#include "game/screens/SpinWheel.h"
#include "platform/audio/AudioSource.h"

namespace tt::test {
namespace {

using AudioManagerTest = GameFixture;

// Loads the play scene, calls the manager, and reads the outcome from each sound's source or from
// the events the fixture records. SoundNamed is the way from a name to its record; it returns a
// reference into the manager's own list, so changes made through it count for the next play, and
// the name must be one that the list holds. The first group covers single sounds, muting, scene
// loads and the checks of the sound list; the second covers themes, ducking and placed sounds. The
// wheel's ticks are tested last, without a scene.
Sound& SoundNamed(AudioManager& audio, const std::string& name) {
    return *std::find_if(audio.sounds.begin(), audio.sounds.end(), [&](const Sound& s) { return s.name == name; });
}

TEST_F(AudioManagerTest, EveryPlayDrawsVolumeAndPitchWithinTheRecordsSpread) {
    struct Case {
        const char* what;
        float volume, volumeVariance, pitch, pitchVariance;
    };
    // The variance is the full width of the spread as a share of the value, half of it to each
    // side. For 0.75 and 0.1 the gain lies from 0.7125 to 0.7875; for 0.5 and 0.4 it lies from 0.4
    // to 0.6.
    const Case cases[] = {
        {"the record's defaults: within 5 % of 0.75, pitch 0.95 to 1.05", 0.75f, 0.1f, 1.0f, 0.1f},
        {"no spread: exactly the record", 0.6f, 0.0f, 1.3f, 0.0f},
        {"a wide spread", 0.5f, 0.4f, 2.0f, 0.2f},
    };
    Load(LevelLayout{});
    Sound& sound = SoundNamed(audio(), "Throw");
    EXPECT_FLOAT_EQ(sound.volume, 0.75f) << "a new record's defaults";
    EXPECT_FLOAT_EQ(sound.volumeVariance, 0.1f);
    EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
    EXPECT_FLOAT_EQ(sound.pitchVariance, 0.1f);
    EXPECT_FALSE(sound.loop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound.volume = c.volume;
        sound.volumeVariance = c.volumeVariance;
        sound.pitch = c.pitch;
        sound.pitchVariance = c.pitchVariance;
        // The starting values lie outside what any case can draw, so the first play replaces all
        // four.
        float lowestGain = 10.0f, highestGain = 0.0f, lowestPitch = 10.0f, highestPitch = 0.0f;
        // One play shows only one draw; 300 of them bring the extremes close enough to the bounds
        // to measure the width of the spread.
        for (int i = 0; i < 300; ++i) {
            audio().Play("Throw");
            lowestGain = std::min(lowestGain, sound.source->Gain());
            highestGain = std::max(highestGain, sound.source->Gain());
            lowestPitch = std::min(lowestPitch, sound.source->Pitch());
            highestPitch = std::max(highestPitch, sound.source->Pitch());
            EXPECT_TRUE(sound.source->IsPlaying());
        }
        const float gainLow = c.volume * (1 - c.volumeVariance / 2), gainHigh = c.volume * (1 + c.volumeVariance / 2);
        const float pitchLow = c.pitch * (1 - c.pitchVariance / 2), pitchHigh = c.pitch * (1 + c.pitchVariance / 2);
        // The small margin covers float rounding, which matters most in the case without a spread,
        // where both bounds are the same number.
        EXPECT_GE(lowestGain, gainLow - 1e-6f);
        EXPECT_LE(highestGain, gainHigh + 1e-6f);
        EXPECT_GE(lowestPitch, pitchLow - 1e-6f);
        EXPECT_LE(highestPitch, pitchHigh + 1e-6f);
        // The draws cover the spread, not one value of it.
        EXPECT_GE(highestGain - lowestGain, 0.9f * (gainHigh - gainLow));
        // Asks for nine tenths of the width, as random draws need not touch the bounds. Without a
        // spread both sides are 0 and the check still holds.
        EXPECT_GE(highestPitch - lowestPitch, 0.9f * (pitchHigh - pitchLow));
    }
}

TEST_F(AudioManagerTest, ANameThatNoSoundHasChangesNothing) {
    Load(LevelLayout{});
    // One sound plays beforehand, so a Stop that hit the wrong sound would show as a change.
    audio().Play("Point");
    // Compares the floats exactly on purpose: a stray play would draw a new gain and pitch, even
    // if only slightly different ones.
    struct State {
        bool isPlaying;
        float gain, pitch;
        bool operator==(const State&) const = default;
    };
    // Takes a fresh snapshot on each call, in the order of the list, so two snapshots can be
    // compared entry by entry.
    auto states = [&] {
        std::vector<State> all;
        for (const Sound& s : audio().sounds) {
            all.push_back({s.source->IsPlaying(), s.source->Gain(), s.source->Pitch()});
        }
        return all;
    };
    const std::vector<State> before = states();
    ClearEvents();
    // Wrong case, a trailing space, an empty name and an unknown one: names match exactly or not
    // at all.
    for (const char* name : {"throw", "Throw ", "", "Nothing"}) {
        audio().Play(name);
        audio().Stop(name);
    }
    EXPECT_TRUE(states() == before);
    EXPECT_TRUE(EventNames().empty());
}

TEST_F(AudioManagerTest, MutingEverySoundKeepsItsVolumeForWhenItIsUnmuted) {
    Load(LevelLayout{});
    audio().Play("Victory");
    // Read after the play, since the play itself draws the volume; the record's own value could
    // differ from it.
    const float gain = SoundNamed(audio(), "Victory").source->Gain();
    audio().MuteSound();
    for (const Sound& s : audio().sounds) {
        EXPECT_TRUE(s.source->IsMuted()) << s.name;
    }
    EXPECT_TRUE(SoundNamed(audio(), "Victory").source->IsPlaying()) << "muting does not stop a sound";
    // Played while everything is muted, to show that a play does not lift the mute. It is another
    // sound, so Victory's gain is not drawn again.
    audio().Play("Point");
    EXPECT_TRUE(SoundNamed(audio(), "Point").source->IsMuted()) << "a muted source stays muted when played";
    audio().MuteSoundFalse();
    for (const Sound& s : audio().sounds) {
        EXPECT_FALSE(s.source->IsMuted()) << s.name;
    }
    EXPECT_FLOAT_EQ(SoundNamed(audio(), "Victory").source->Gain(), gain);
}

TEST_F(AudioManagerTest, TheFirstManagerIsKeptAcrossLoadsAndTheNewScenesCopyRemovesItself) {
    LevelLayout water;
    water.type = LevelType::Type_2;
    water.hasOceanSound = true;
    LevelLayout sea = water;  // the next level has the same theme, which goes on
    sea.name = "Sea";
    Load({water, sea});
    AudioManager* first = &audio();
    EXPECT_EQ(AudioManager::instance.Get(), first);
    // Kept as a plain pointer so that it can be compared after the load: the same address means
    // that the source was carried over and not made anew.
    AudioSource* theme = SoundNamed(*first, "WaterTheme").source.get();
    ASSERT_TRUE(theme->IsPlaying()) << "the water level's start plays the theme";
    first->Play("Throw");
    // This reference stays good after the load only because the first manager, and with it the
    // source, is kept.
    const AudioSource& throwSource = *SoundNamed(*first, "Throw").source;
    const float throwGain = throwSource.Gain();
    const float throwPitch = throwSource.Pitch();

    // Makes the next load choose the second template, so the theme is seen to go on into a
    // different level.
    store.SetInt("LevelCount", 2);
    engine.LoadScene("MainLevel");
    // The new scene's objects start here, among them its own manager. The frame after it gives
    // that copy the time to go, so the count below is taken only then.
    scene().StartPending();
    Frame();

    const std::vector<AudioManager*> managers = scene().FindObjectsOfType<AudioManager>();
    ASSERT_EQ(managers.size(), 1u) << "the copy is gone after its first frame";
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(&audio(), first);
    EXPECT_EQ(AudioManager::instance.Get(), first);
    EXPECT_EQ(SoundNamed(*first, "WaterTheme").source.get(), theme) << "the same sources";
    EXPECT_TRUE(theme->IsPlaying()) << "the theme goes on across the load";
    EXPECT_FLOAT_EQ(throwSource.Gain(), throwGain) << "volumes and pitches stay set";
    EXPECT_FLOAT_EQ(throwSource.Pitch(), throwPitch);
    first->Play("Point");
    EXPECT_EQ(CountEvents("sound", "Point"), 1);
}

TEST_F(AudioManagerTest, ASoundListFaultNamesItsPlaceAndWhatIsWrong) {
    // The change is made to a copy of the game's list. The paths are all the faults expected, in
    // the order they are reported; the message needs to be only a part of the first one's text,
    // and an empty message is not checked.
    struct Case {
        const char* what;
        std::function<void(std::vector<Sound>&)> change;
        std::vector<std::string> paths;
        std::string message;  // found in the first fault's message
    };
    // The indices rely on the order of the game's list, where "Throw" comes first. Taking a name
    // away gives two faults, one at the entry and one at "sounds", because the game then asks for
    // a sound that nobody names. A pitch spread of 2 is too wide for any pitch, as half of it
    // reaches down to pitch * (1 - 1) = 0.
    const Case cases[] = {
        {"the game's list as it is", [](auto&) {}, {}, ""},
        {"a sound without a name", [](auto& s) { s[0].name.clear(); }, {"sounds/0/name", "sounds"}, "a sound needs a name"},
        {"two sounds of one name",
         [](auto& s) { s[1].name = "Throw"; },
         {"sounds/1/name", "sounds"},
         "'Throw' names an earlier sound too"},
        {"a game sound missing",
         [](auto& s) { std::erase_if(s, [](const Sound& x) { return x.name == "WaterTheme"; }); },
         {"sounds"},
         "'WaterTheme', which no sound names"},
        {"a place's reach of 0", [](auto& s) { s[2].referenceDistance = 0.0f; }, {"sounds/2/referenceDistance"}, "above 0"},
        {"a theme that ducks the music",
         [](auto& s) { s[7].ducksMusic = true; },
         {"sounds/7/ducksMusic"},
         "itself among it"},
        {"volume above 1", [](auto& s) { s[2].volume = 1.5f; }, {"sounds/2/volume"}, "0 to 1"},
        {"a negative spread", [](auto& s) { s[2].volumeVariance = -0.1f; }, {"sounds/2/volumeVariance"}, ""},
        {"pitch 0", [](auto& s) { s[3].pitch = 0.0f; }, {"sounds/3/pitch"}, "above 0"},
        {"a pitch spread that reaches 0", [](auto& s) { s[3].pitchVariance = 2.0f; }, {"sounds/3/pitchVariance"}, ""},
        {"no clip", [](auto& s) { s[4].clip.clear(); }, {"sounds/4/clip"}, "names no file"},
        {"an absolute clip path", [](auto& s) { s[4].clip = "/etc/passwd"; }, {"sounds/4/clip"}, "not an absolute one"},
        {"a clip outside the content", [](auto& s) { s[4].clip = "sounds/../../x.wav"; }, {"sounds/4/clip"}, "no '..'"},
        {"a clip that is not there", [](auto& s) { s[4].clip = "sounds/Nothing.wav"; }, {"sounds/4/clip"}, "Nothing.wav"},
        {"a clip that is no WAV file",
         [](auto& s) { s[4].clip = "scenes/MainLevel.json"; },
         {"sounds/4/clip"},
         "not a WAV file"},
        {"a clip that is no Ogg file",
         [](auto& s) { s[4].clip = "scenes/MainLevel.ogg"; },
         {"sounds/4/clip"},
         "MainLevel.ogg"},
    };
    Load(LevelLayout{});
    const std::vector<Sound> original = audio().sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so no change carries over into the next.
        std::vector<Sound> changed = original;
        c.change(changed);
        // Only the records matter here, not the sources made from them.
        std::swap(audio().sounds, changed);
        ContentFaultReport report;
        audio().ValidateContent(report);
        // The second swap gives the manager its own records back before anything is checked, so a
        // failed check cannot leave it with the changed list.
        std::swap(audio().sounds, changed);
        std::vector<std::string> paths;
        for (const auto& fault : report.faults) {
            paths.push_back(fault.first);
        }
        // Compares the whole list, so a fault too many fails as well as one that is missing.
        EXPECT_EQ(paths, c.paths);
        // front() needs at least one fault. When there is none although one was expected, the
        // comparison above has already failed.
        if (!c.message.empty() && !report.faults.empty()) {
            EXPECT_NE(report.faults.front().second.find(c.message), std::string::npos) << report.faults.front().second;
        }
    }

    // Scene loads keep top-level objects only.
    SceneObject& holder = scene().CreateObject("Holder");
    // Under a parent the manager is no longer a top-level object, so it would not be kept. The
    // fault concerns the object as a whole and not one of its fields, hence the empty path.
    audio().Object().SetParent(&holder);
    ContentFaultReport report;
    audio().ValidateContent(report);
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults[0].first, "");
}

}  // namespace
}  // namespace tt::test

namespace tt::test {
namespace {

using MusicTest = GameFixture;

bool IsPlaying(AudioManager& audio, const std::string& name) { return SoundNamed(audio, name).source->IsPlaying(); }

TEST_F(MusicTest, EachLevelKindStartsItsThemeAndOneThemePlaysAtATime) {
    struct Case {
        const char* what;
        LevelType type;
        bool hasOceanSound;
        const char* theme;
    };
    // The ocean's sound decides the theme only where the type takes notice of it: a plain level
    // keeps its own theme with the flag set, while a preview level changes to the water theme.
    const Case cases[] = {
        {"plain", LevelType::Type_1, false, "PlainTheme"},
        {"plain, the ocean's sound set but no sea", LevelType::Type_1, true, "PlainTheme"},
        {"water with the ocean's sound", LevelType::Type_2, true, "WaterTheme"},
        {"preview", LevelType::Type_3, false, "PreviewTheme"},
        {"preview with the ocean's sound", LevelType::Type_3, true, "WaterTheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelLayout layout;
        layout.type = c.type;
        layout.hasOceanSound = c.hasOceanSound;
        Load(layout);
        int playing = 0;
        // Counts over all music records, so a second theme left running beside the right one would
        // give 2.
        for (const Sound& sound : audio().sounds) {
            playing += sound.isMusic && sound.source->IsPlaying() ? 1 : 0;
        }
        EXPECT_EQ(playing, 1);
        EXPECT_TRUE(IsPlaying(audio(), c.theme));
        EXPECT_TRUE(SoundNamed(audio(), c.theme).source->IsLooping());
        // Ends the theme before the next case, so whatever plays then was started by that case's
        // own level.
        audio().StopMusic();
    }
    Load(LevelLayout{});
    audio().PlayMusic("ScreenTheme");
    EXPECT_TRUE(IsPlaying(audio(), "ScreenTheme"));
    EXPECT_FALSE(IsPlaying(audio(), "PlainTheme")) << "the level's theme gives way";
    // Emptied between the two identical calls, so an event found afterwards can come only from the
    // second one.
    ClearEvents();
    audio().PlayMusic("ScreenTheme");
    EXPECT_TRUE(EventNames().empty()) << "a theme that plays already goes on, not over";
}

TEST_F(MusicTest, TheMusicDucksUnderTheJinglesAndComesBackAfter) {
    Load(LevelLayout{});
    Sound& theme = SoundNamed(audio(), "PlainTheme");
    ASSERT_TRUE(theme.source->IsPlaying());
    const float full = theme.source->Gain();
    EXPECT_FLOAT_EQ(full, theme.volume) << "themes play at their volume, without spread";
    audio().Play("Victory");
    // Two frames catch the gain on its way down: already under the full value but still above the
    // ducked one, which a jump in one step would miss.
    Frames(2);
    const float falling = theme.source->Gain();
    EXPECT_LT(falling, full) << "it starts to go under at once";
    EXPECT_GT(falling, AudioManager::musicDuckGain * full) << "but not in one step, which would click";
    // Long enough to reach the floor, which is musicDuckGain times the full gain; there it stays
    // while the jingle plays.
    Frames(30);
    EXPECT_NEAR(theme.source->Gain(), AudioManager::musicDuckGain * full, 1e-5f);
    // Stopping the jingle is what lets the music return. Three frames later it is between the two
    // levels, and the much longer wait below sees it back at full.
    audio().Stop("Victory");
    Frames(3);
    EXPECT_GT(theme.source->Gain(), AudioManager::musicDuckGain * full);
    EXPECT_LT(theme.source->Gain(), full) << "it comes back slowly";
    Frames(120);
    EXPECT_NEAR(theme.source->Gain(), full, 1e-5f);

    // Mute and gain are separate: the theme's gain goes down under the second jingle just as
    // before, while the source stays muted throughout.
    audio().MuteSound();
    audio().Play("Defeat");
    Frames(30);
    EXPECT_TRUE(theme.source->IsMuted()) << "ducking never unmutes";
    EXPECT_NEAR(theme.source->Gain(), AudioManager::musicDuckGain * full, 1e-5f) << "a muted theme ducks all the same";
}

TEST_F(MusicTest, APlacedSoundIsHeardFromWhereItHappensAsTheCameraSeesIt) {
    Load(LevelLayout{});
    SceneObject* camera = scene().FindObject("Main Camera");
    // The pointer is used right after, so the test has to end here if the camera is not found.
    ASSERT_NE(camera, nullptr);
    camera->SetPosition({0.0f, 10.0f, -10.0f});
    camera->SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));  // looking along +x
    // The point is 5 units from the camera along world x. As the camera looks along +x, that is
    // straight ahead, so in the camera's own axes it becomes x 0 and z 5.
    audio().PlayAt("OpponentThrow", {5.0f, 10.0f, -10.0f});
    const AudioSource& placed = *SoundNamed(audio(), "OpponentThrow").source;
    EXPECT_TRUE(placed.IsPlaying());
    ASSERT_TRUE(placed.IsPlaced());
    EXPECT_NEAR(placed.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(placed.Position().z, 5.0f, 1e-4f) << "five metres ahead of the camera";
    // The same call with the same point, yet nothing is placed: whether a sound is placed depends
    // on its record and not only on the use of PlayAt.
    audio().PlayAt("Throw", {5.0f, 10.0f, -10.0f});
    EXPECT_FALSE(SoundNamed(audio(), "Throw").source->IsPlaced()) << "the player's own sounds are heard as they are";
}

TEST(SpinWheelTicks, TheWheelTicksOncePerSectorEdgeItPasses) {
    // The angles are in degrees and are not wrapped to one turn, so a fast frame may run past 360
    // or begin below 0.
    struct Case {
        float from, to;
        int edges;
    };
    // The sectors' edges stand at 0, 45, 87, 135, 177, 225, 270 and 315 degrees or near them;
    // what matters is that a frame inside one sector has none and a whole turn has all eight.
    const Case cases[] = {{10.0f, 20.0f, 0}, {20.0f, 10.0f, 0}, {0.0f, 360.0f, 8}, {5.0f, 725.0f, 16}, {-1.0f, 1.0f, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpinWheel::SectorEdgesBetween(c.from, c.to), c.edges) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace tt::test
