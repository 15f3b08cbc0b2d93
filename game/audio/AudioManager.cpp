/*
 * Plays the game's sounds by name, each through its own source, and lowers the music while certain
 * sounds are heard. Create gives each entry of the list its source, Play sets gain and pitch anew
 * for each play, and Update, once a frame, hands over clips that have come and moves the shared
 * music share, duck, towards its target. ApplyGain is where a sound's last played volume and duck
 * meet, so a play and a fade agree on the gain. Without an audio device the sources stay null, yet
 * plays and stops are still recorded as events.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"

namespace tt {

namespace {
// The sounds draw from a stream of their own, so that a sound more or less never changes how
// a race goes for a seed.
constexpr std::uint64_t soundStreamSalt = 0x50D5'0D5A'17D1'0000ULL;
// The music goes under in a fifth of a second, so the jingle's first note is clear, and comes
// back over a second and a half; both slow enough to make no click.
constexpr float duckSeconds = 0.2f;
constexpr float unduckSeconds = 1.5f;
}  // namespace

ComponentRef<AudioManager> AudioManager::instance;

void AudioManager::ValidateContent(ContentFaultReport& report) const {
    if (Object().Parent() != nullptr) {
        report.Fault("", "the sound manager must sit on a top-level object, which is what scene loads keep");
    }
    AudioDevice* device = GetEngine().Services().Find<AudioDevice>();
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Sound& sound = sounds[i];
        const std::string at = "sounds/" + std::to_string(i) + "/";
        if (sound.name.empty()) {
            report.Fault(at + "name", "a sound needs a name");
        } else if (!names.insert(sound.name).second) {
            report.Fault(at + "name", "'" + sound.name + "' names an earlier sound too");
        }
        // Written as a negated range test, here and below, so that NaN, which fails each
        // comparison, is reported too.
        if (!(sound.volume >= 0.0f && sound.volume <= 1.0f)) {
            report.Fault(at + "volume", "must be 0 to 1");
        }
        // Play spreads by half the variance to each side, so 2 is the widest that cannot turn the
        // gain negative: the factor then runs from 0 to 2.
        if (!(sound.volumeVariance >= 0.0f && sound.volumeVariance <= 2.0f)) {
            report.Fault(at + "volumeVariance", "must be 0 to 2 (a fraction of the volume)");
        }
        if (!(sound.pitch > 0.0f)) {
            report.Fault(at + "pitch", "must be above 0");
        }
        if (!(sound.referenceDistance > 0.0f)) {
            report.Fault(at + "referenceDistance", "must be above 0 (metres)");
        }
        if (sound.isMusic && sound.ducksMusic) {
            report.Fault(at + "ducksMusic", "a theme cannot duck the music, itself among it");
        }
        // Here 2 itself is refused: half of it below the middle makes the factor 1 - 1 = 0, and a
        // pitch must stay above 0.
        if (!(sound.pitchVariance >= 0.0f && sound.pitchVariance < 2.0f)) {
            report.Fault(at + "pitchVariance", "must be 0 or more and below 2 (a fraction of the pitch)");
        }
        if (const std::string fault = AudioDevice::ClipNameFault(sound.clip); !fault.empty()) {
            // A clip still on its way cannot be judged yet and is passed over; without a device
            // only the clip's name is checked.
            report.Fault(at + "clip", fault);
        } else if (device != nullptr && !device->IsClipArriving(sound.clip)) {
            try {
                device->Clip(sound.clip);
            } catch (const std::exception& error) {
                report.Fault(at + "clip", error.what());
            }
        }
    }
    // Play and Stop ignore a name they do not find, so a missing sound would go unnoticed in the
    // game; it is reported here instead.
    for (std::string_view name : gameSoundNames) {
        if (!names.contains(name)) {
            report.Fault("sounds", "the game plays '" + std::string(name) + "', which no sound names");
        }
    }
}

void AudioManager::Create() {
    // Both Start and Find come here, in either order; a second pass would replace the sources made
    // by the first.
    if (isCreated) {
        return;
    }
    isCreated = true;
    const AudioManager* kept = instance.Get();
    // The instance is static and so shared by all engines in the process; a manager kept by
    // another engine does not make this one a copy, and this one takes its place.
    if (kept != nullptr && kept != this && &kept->GetEngine() == &GetEngine()) {
        Object().Destroy();
    } else {
        instance = ComponentRef<AudioManager>(this);
        Object().KeepAcrossSceneLoads();
        Random seeded = GetEngine().random;  // a copy: the game's own stream does not move
        random.Seed(seeded.NextBits() ^ soundStreamSalt);
    }
    AudioDevice* device = GetEngine().Services().Find<AudioDevice>();
    if (device == nullptr) {
        return;
    }
    for (Sound& sound : sounds) {
        sound.source = device->CreateSource();
        sound.isClipArriving = device->IsClipArriving(sound.clip);
        if (!sound.isClipArriving) {
            sound.source->SetClip(device->Clip(sound.clip));
        }
        sound.source->SetGain(sound.volume);
        sound.source->SetPitch(sound.pitch);
        sound.source->SetLoop(sound.loop);
        sound.source->SetOutputGroup(mixerGroup);
    }
}

void AudioManager::Update() {
    TakeArrivedClips();
    bool isDucked = false;
    for (const Sound& sound : sounds) {
        isDucked |= sound.ducksMusic && sound.source && sound.source->IsPlaying();
    }
    const float target = isDucked ? musicDuckGain : 1.0f;
    // The exact comparison is sound because the min and max below end on the target itself, not
    // near it.
    if (duck == target) {
        return;
    }
    // The whole way is 1 - 0.3 = 0.7, so the share falls by 3.5 a second and rises by about 0.47;
    // a frame of 0.02 s takes it from 1 to 0.93.
    const float step = GetEngine().FrameTime() * (1.0f - musicDuckGain) / (isDucked ? duckSeconds : unduckSeconds);
    duck = isDucked ? std::max(target, duck - step) : std::min(target, duck + step);
    for (Sound& sound : sounds) {
        if (sound.isMusic) {
            ApplyGain(sound);
        }
    }
}

void AudioManager::Play(std::string_view name) {
    Sound* sound = FindSound(name);
    if (sound == nullptr) {
        return;
    }
    // Both numbers are drawn before the source is looked at, so the stream moves the same with or
    // without a device. A volume of 0.75 with a variance of 0.1 gives a between -0.05 and 0.05, a
    // played volume of 0.7125 to 0.7875.
    const float a = random.Range(-sound->volumeVariance / 2.0f, sound->volumeVariance / 2.0f);
    const float b = random.Range(-sound->pitchVariance / 2.0f, sound->pitchVariance / 2.0f);
    sound->playedVolume = sound->volume * (1.0f + a);
    if (sound->source) {
        ApplyGain(*sound);
        sound->source->SetPitch(sound->pitch * (1.0f + b));
        // A short sound heard late would be heard out of place; a theme may come in late.
        sound->isPlayedOnArrival = sound->isClipArriving && sound->loop;
        sound->source->Play();
    }
    GetEngine().events.Add("sound", name);
}

void AudioManager::PlayAt(std::string_view name, Vec3 worldPoint) {
    Sound* sound = FindSound(name);
    if (sound == nullptr) {
        return;
    }
    const Scene* scene = GetEngine().ActiveScene();
    const Camera* camera = scene != nullptr ? scene->FindObjectOfType<Camera>() : nullptr;
    if (sound->source && sound->isPositional && camera != nullptr) {
        // The source takes the point in the camera's own space, and gets it before Play starts the
        // sound.
        sound->source->SetPosition(camera->Object().InverseTransformPoint(worldPoint), sound->referenceDistance);
    }
    Play(name);
}

void AudioManager::PlayMusic(std::string_view theme) {
    // A theme waiting for its clip counts as playing; left alone, it would start over the new
    // theme when the clip came.
    for (Sound& sound : sounds) {
        if (sound.isMusic && sound.name != theme &&
            (sound.isPlayedOnArrival || (sound.source && sound.source->IsPlaying()))) {
            Stop(sound.name);
        }
    }
    const Sound* found = FindSound(theme);
    // Asking again for the current theme must not start it over, whether it is heard already or
    // still waits for its clip.
    if (found != nullptr && ((found->source && found->source->IsPlaying()) || found->isPlayedOnArrival)) {
        return;
    }
    Play(theme);
}

void AudioManager::StopMusic() {
    for (Sound& sound : sounds) {
        // Without a source nothing tells whether a theme plays, so each theme is stopped then and
        // its event recorded.
        if (sound.isMusic && (!sound.source || sound.source->IsPlaying() || sound.isPlayedOnArrival)) {
            Stop(sound.name);
        }
    }
}

void AudioManager::TakeArrivedClips() {
    AudioDevice* device = nullptr;
    for (Sound& sound : sounds) {
        if (!sound.isClipArriving || !sound.source) {
            continue;
        }
        // Looked up only once a sound is found waiting, since this runs each frame and mostly has
        // nothing to do.
        device = device != nullptr ? device : GetEngine().Services().Find<AudioDevice>();
        if (device == nullptr || device->IsClipArriving(sound.clip)) {
            continue;
        }
        // Cleared before the clip is fetched, so a clip that fails is logged once and not tried
        // again each frame.
        sound.isClipArriving = false;
        try {
            sound.source->SetClip(device->Clip(sound.clip));
        } catch (const std::exception& error) {
            GetEngine().events.Log(std::string("sound '") + sound.name + "' stays silent: " + error.what());
            continue;
        }
        // Play has already set gain and pitch for this start. Taking the flag makes it start once,
        // and a theme stopped while it waited has lost the flag and stays silent.
        if (std::exchange(sound.isPlayedOnArrival, false)) {
            sound.source->Play();
        }
    }
}

void AudioManager::ApplyGain(Sound& sound) {
    // A fade reaches themes that have not been played yet; they use their set volume. A theme
    // played at 0.75 and fully ducked sounds at 0.75 * 0.3 = 0.225.
    const float played = sound.playedVolume.value_or(sound.volume);
    sound.source->SetGain(sound.isMusic ? played * duck : played);
}

void AudioManager::Stop(std::string_view name) {
    Sound* sound = FindSound(name);
    if (sound == nullptr) {
        return;
    }
    if (sound->source) {
        sound->source->Stop();
    }
    // Without this a theme stopped before its clip came would start on arrival.
    sound->isPlayedOnArrival = false;
    GetEngine().events.Add("soundStop", name);
}

void AudioManager::MuteSound() { SetMuted(true); }

void AudioManager::MuteSoundFalse() { SetMuted(false); }

void AudioManager::SetMuted(bool isMuted) {
    for (Sound& sound : sounds) {
        if (sound.source) {
            sound.source->SetMute(isMuted);
        }
    }
}

const Sound* AudioManager::FindSound(std::string_view name) const {
    for (const Sound& sound : sounds) {
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

Sound* AudioManager::FindSound(std::string_view name) {
    // Casting const away is allowed because this overload is only called on a manager that is not
    // const.
    return const_cast<Sound*>(static_cast<const AudioManager*>(this)->FindSound(name));
}

AudioManager* AudioManager::Find(const Scene& scene) {
    // A copy that comes with a reloaded scene removes itself on creation; the search then goes on.
    while (AudioManager* found = scene.FindObjectOfType<AudioManager>()) {
        // Does nothing on a manager already created; on a new one it makes the sources now, so the
        // caller can play at once.
        found->Create();
        if (!found->Object().IsDestroyed()) {
            return found;
        }
    }
    return nullptr;
}

void AudioManager::DescribeState(StateWriter& out) const {
    for (const Sound& sound : sounds) {
        // A sound without a source is written as silent with zeros, so each item has the same keys
        // with or without a device.
        const AudioSource* source = sound.source.get();
        out.BeginObject("");
        out.Write("name", sound.name);
        out.Write("isPlaying", source != nullptr && source->IsPlaying());
        out.Write("isMuted", source != nullptr && source->IsMuted());
        out.Write("gain", source != nullptr ? source->Gain() : 0.0f);
        out.Write("pitch", source != nullptr ? source->Pitch() : 0.0f);
        out.End();
    }
}

}  // namespace tt
