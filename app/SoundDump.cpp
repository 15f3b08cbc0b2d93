/*
 * Turns the engine's current sound state into JSON, reading only. The sound list comes from the
 * active scene's AudioManager and the loudness from the AudioDevice among the engine's services,
 * so either can be missing without affecting the other.
 */
#include "app/SoundDump.h"

#include "game/audio/AudioManager.h"
#include "platform/audio/AudioDevice.h"

namespace tt {

Json DescribeSounds(const Engine& engine) {
    Json sounds = Json::array();
    const Scene* scene = engine.ActiveScene();
    const AudioManager* audio = scene != nullptr ? scene->FindObjectOfType<AudioManager>() : nullptr;
    if (audio == nullptr) {
        return sounds;
    }
    // A sound without a source still gets an entry, with false flags and zero gain and pitch, so
    // entries keep the list's order and count.
    for (const Sound& sound : audio->sounds) {
        const AudioSource* source = sound.source.get();
        Json entry;
        entry["name"] = sound.name;
        entry["isPlaying"] = source != nullptr && source->IsPlaying();
        entry["isMuted"] = source != nullptr && source->IsMuted();
        entry["gain"] = source != nullptr ? source->Gain() : 0.0f;
        entry["pitch"] = source != nullptr ? source->Pitch() : 0.0f;
        sounds.push_back(entry);
    }
    return sounds;
}

Json DescribeMix(const Engine& engine) {
    const AudioDevice* device = engine.Services().Find<AudioDevice>();
    // The string_view makes this compare the text of the kind, not two pointers.
    if (device == nullptr || std::string_view(device->Kind()) != "loopback") {
        return nullptr;
    }
    const MixLevel level = device->LastMixLevel();
    return {{"peak", level.peak}, {"rms", level.rms}};
}

}  // namespace tt
