// Sounds whose clips are still on their way (a browser build's later package): the manager
// makes their sources without clips, and a theme asked for meanwhile starts when its clip
// comes; a short sound is not heard late, and a theme stopped meanwhile stays quiet.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "game/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/ArrivingFiles.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryStore.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

// Runs an AudioManager on a silent device over a temporary folder, where a clip arrives by being
// copied in. ExpectFiles has to come before Start: it marks the paths that may be absent for now,
// and a later Update gives the sources their clips once the files exist. The list of expected
// files and AudioManager::instance are shared by the whole process, so the fixture clears both and
// no test inherits them from another.
class AudioArrivalTest : public ::testing::Test {
protected:
    AudioArrivalTest() {
        // Arrive copies into this subfolder, and copying a file does not create missing folders.
        fs::create_directories(folder / "sounds");
        device = std::make_unique<SilentAudio>(folder);
        engine.Services().Provide<AudioDevice>(*device);
        AudioManager::instance = {};
    }
    ~AudioArrivalTest() override {
        ClearExpectedFiles();
        AudioManager::instance = {};
    }

    /// The clip comes: a real Ogg file of the content, copied in as the page writes it.
    void Arrive(const std::string& name) {
        // Copying onto a file that exists is an error, so each name can arrive once per test.
        fs::copy_file(fs::path(TT_CONTENT_DIR) / "sounds/Tap.ogg", folder / "sounds" / name);
    }

    // Leaves Start to the caller, so a test can first say which files are expected. The order
    // matters too: the tests reach the theme as sounds[0] and the jingle as sounds[1].
    AudioManager& MakeManager() {
        AudioManager& audio = scene.CreateObject("Audio").AddComponent<AudioManager>();
        Sound theme;
        theme.name = "Theme";
        theme.clip = "sounds/Theme.ogg";
        theme.loop = true;
        theme.isMusic = true;
        Sound jingle;
        jingle.name = "Jingle";
        jingle.clip = "sounds/Jingle.ogg";
        audio.sounds = {theme, jingle};
        return audio;
    }

    // The members below depend on each other in this order: folder reads temp, the engine takes
    // the store and the scene takes the engine. They are destroyed in reverse, so the scene goes
    // before the device and the engine it uses.
    TempFolder temp{"tt-arrival"};
    const fs::path folder = temp.path;
    MemoryStore store;
    Engine engine{store, nullptr};
    std::unique_ptr<SilentAudio> device;
    Scene scene{engine, "Main"};
};

TEST_F(AudioArrivalTest, AThemeAskedForBeforeItsClipCameStartsWhenItComes) {
    ExpectFiles({(folder / "sounds/Theme.ogg").string(), (folder / "sounds/Jingle.ogg").string()});
    AudioManager& audio = MakeManager();
    ASSERT_NO_THROW(audio.Start()) << "a clip on its way is no fault";
    Sound& theme = audio.sounds[0];
    Sound& jingle = audio.sounds[1];
    ASSERT_NE(theme.source, nullptr);
    EXPECT_EQ(theme.source->Clip(), nullptr);
    audio.PlayMusic("Theme");
    audio.Play("Jingle");
    // An update with both files still absent: the request for the theme has to survive it without
    // anything playing.
    audio.Update();
    EXPECT_FALSE(theme.source->IsPlaying());

    Arrive("Theme.ogg");
    Arrive("Jingle.ogg");
    audio.Update();
    ASSERT_NE(theme.source->Clip(), nullptr);
    EXPECT_TRUE(theme.source->IsPlaying()) << "the theme starts when its clip comes";
    ASSERT_NE(jingle.source->Clip(), nullptr);
    EXPECT_FALSE(jingle.source->IsPlaying()) << "a short sound is not heard late";
    audio.Play("Jingle");
    EXPECT_TRUE(jingle.source->IsPlaying());
}

TEST_F(AudioArrivalTest, AThemeStoppedBeforeItsClipCameStaysQuiet) {
    ExpectFiles({(folder / "sounds/Theme.ogg").string()});
    Arrive("Jingle.ogg");
    AudioManager& audio = MakeManager();
    audio.Start();
    EXPECT_NE(audio.sounds[1].source->Clip(), nullptr) << "a clip that is there is taken at once";
    // Tries both ways of stopping, each after a fresh request, while the clip is still absent.
    // Either one must withdraw the request, or the theme would start below.
    for (const bool isStoppedByMusic : {false, true}) {
        SCOPED_TRACE(isStoppedByMusic ? "StopMusic" : "Stop");
        audio.PlayMusic("Theme");
        if (isStoppedByMusic) {
            audio.StopMusic();
        } else {
            audio.Stop("Theme");
        }
        audio.Update();
    }
    Arrive("Theme.ogg");
    audio.Update();
    ASSERT_NE(audio.sounds[0].source->Clip(), nullptr);
    EXPECT_FALSE(audio.sounds[0].source->IsPlaying());
}

// No call to ExpectFiles here, so an absent file counts as a real fault and Start throws.
TEST_F(AudioArrivalTest, AMissingClipThatIsNotExpectedIsStillAFault) {
    AudioManager& audio = MakeManager();
    EXPECT_THROW(audio.Start(), std::runtime_error);
}

}  // namespace
}  // namespace tt::test
