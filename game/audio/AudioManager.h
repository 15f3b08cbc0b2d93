// The game's named sounds. The first manager of a run is kept across scene loads; one that
// comes with a newly loaded scene removes itself. Every sound has a source of its own, so a
// sound played again while it plays starts over, and each play varies volume and pitch a
// little at random.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Random.h"

namespace tt {

struct Sound {
    std::string name;
    std::string clip;  ///< an Ogg Vorbis or WAV file in the content folder ("sounds/Throw.ogg")
    float volume = 0.75f;
    /// Full width of the random spread around `volume`, as a fraction of it.
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    /// Full width of the random spread around `pitch`, as a fraction of it.
    float pitchVariance = 0.1f;
    bool loop = false;
    /// A theme: PlayMusic plays one at a time, and the music ducks under `ducksMusic` sounds.
    bool isMusic = false;
    /// While this plays, the music falls to `musicDuckGain` of its volume.
    bool ducksMusic = false;
    /// Played with PlayAt: heard from where it happens, relative to the camera, at full volume
    /// up to `referenceDistance` metres and fainter beyond.
    bool isPositional = false;
    float referenceDistance = 10.0f;
    /// Kept for the record; every source goes to the manager's group.
    std::string mixerGroup;
    /// Made at the manager's creation; null without an audio device.
    std::shared_ptr<AudioSource> source;
    /// The volume of the last play, its spread included; none before the first.
    std::optional<float> playedVolume;
    /// The clip's file is still on its way: the source has no clip yet.
    bool isClipArriving = false;
    /// Played while its clip was on its way, and looping (a theme): it starts when the clip comes.
    bool isPlayedOnArrival = false;

    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("clip", clip);
        visitor.Field("volume", volume);
        visitor.Field("volumeVariance", volumeVariance);
        visitor.Field("pitch", pitch);
        visitor.Field("pitchVariance", pitchVariance);
        visitor.Field("loop", loop);
        visitor.Field("isMusic", isMusic);
        visitor.Field("ducksMusic", ducksMusic);
        visitor.Field("isPositional", isPositional);
        visitor.Field("referenceDistance", referenceDistance);
        visitor.Field("mixerGroup", mixerGroup);
    }
};

class AudioManager : public Component {
public:
    static constexpr const char* typeName = "AudioManager";
    const char* TypeName() const override { return typeName; }

    /// The output group of every source the manager makes.
    std::string mixerGroup;
    /// Names are unique; the first match wins.
    std::vector<Sound> sounds;
    /// The manager that is kept across scene loads.
    static ComponentRef<AudioManager> instance;
    /// The names the game plays and stops; the list must have a sound for each.
    static constexpr std::array<std::string_view, 20> gameSoundNames{
        "Throw",      "Point",      "Block",        "TNT_Sound",   "Victory",       "Defeat",        "Scream",
        "WaterTheme", "PlainTheme", "PreviewTheme", "ScreenTheme", "OpponentThrow", "OpponentBlock", "BoxCleared",
        "Splash",     "Tap",        "Tick",         "Diamond",     "RankPass",      "OpponentTNT"};
    /// The music's share of its volume while a `ducksMusic` sound plays.
    static constexpr float musicDuckGain = 0.3f;

    void DescribeFields(FieldVisitor& visitor) override {
        visitor.Field("mixerGroup", mixerGroup);
        FieldRecords(visitor, "sounds", sounds);
    }
    void ValidateContent(ContentFaultReport& report) const override;
    /// Each sound in the list's order, with its source's state, as the items of a list.
    void DescribeState(StateWriter& out) const override;
    void Start() override { Create(); }
    /// Ducks the music under the sounds that ask for it, and lets it back up after them.
    void Update() override;

    /// Plays the named sound with a fresh random volume and pitch; a name no sound has is ignored.
    void Play(std::string_view sound);
    /// Plays the named sound from `worldPoint`, as heard from the camera; a sound that is not
    /// positional, or a scene without a camera, plays as Play would.
    void PlayAt(std::string_view sound, Vec3 worldPoint);
    /// Stops the named sound; a name no sound has is ignored.
    void Stop(std::string_view sound);
    /// Plays the named theme and stops any other; a theme that plays already goes on.
    void PlayMusic(std::string_view theme);
    /// Stops every theme that plays.
    void StopMusic();
    /// Mutes every sound's source; each keeps its volume for when it is unmuted.
    void MuteSound();
    void MuteSoundFalse();

    /// The sound of that name, or null.
    const Sound* FindSound(std::string_view name) const;
    /// The scene's live manager, made ready for its first caller (it may not have started yet).
    static AudioManager* Find(const class Scene& scene);

private:
    /// Registers the manager, or removes this copy, and makes every sound's source; once.
    void Create();
    Sound* FindSound(std::string_view name);
    void SetMuted(bool isMuted);
    /// Gives the sounds whose clips have come their clips, and starts the themes asked for.
    void TakeArrivedClips();
    /// The gain a sound's source sounds at now: its volume with this play's spread, ducked
    /// when it is music.
    void ApplyGain(Sound& sound);

    Random random;
    float duck = 1.0f;  // the music's share of its volume now
    bool isCreated = false;
};

}  // namespace tt
