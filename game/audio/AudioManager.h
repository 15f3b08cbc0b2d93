// The game's named sounds. One manager lasts the whole run; playing and stopping a sound is
// reported as a frame event (the sound output itself joins later).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tt {

struct Sound {
    std::string name;
    std::string clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;

    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("name", name);
        visitor.Field("clip", clip);
        visitor.Field("volume", volume);
        visitor.Field("volumeVariance", volumeVariance);
        visitor.Field("pitch", pitch);
        visitor.Field("pitchVariance", pitchVariance);
        visitor.Field("loop", loop);
    }
};

class AudioManager : public Component {
public:
    static constexpr const char* typeName = "AudioManager";
    const char* TypeName() const override { return typeName; }

    std::vector<Sound> sounds;

    void DescribeFields(FieldVisitor& visitor) override { FieldRecords(visitor, "sounds", sounds); }

    /// Plays the named sound; a name no sound has is ignored.
    void Play(std::string_view sound);
    /// Stops the named sound.
    void Stop(std::string_view sound);

    /// The scene's manager, or null.
    static AudioManager* Find(const class Scene& scene);
};

}  // namespace tt
