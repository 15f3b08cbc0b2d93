#include "game/audio/AudioManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt {

void AudioManager::Play(std::string_view sound) {
    const bool isKnown = std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound; });
    if (isKnown) {
        GetEngine().events.Add("sound", sound);
    }
}

void AudioManager::Stop(std::string_view sound) {
    const bool isKnown = std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == sound; });
    if (isKnown) {
        GetEngine().events.Add("soundStop", sound);
    }
}

AudioManager* AudioManager::Find(const Scene& scene) { return scene.FindObjectOfType<AudioManager>(); }

}  // namespace tt
