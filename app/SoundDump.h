// The dump's view of sound: each sound's source as it stands, and the loudness of the frame's
// mix when the loopback device renders it.
#pragma once

#include "platform/content/Json.h"
#include "platform/core/Engine.h"

namespace tt {

/// Every sound of the kept sound manager in list order: `name`, `isPlaying`, `isMuted`,
/// `gain`, `pitch`.
Json DescribeSounds(const Engine& engine);
/// `{"peak": P, "rms": R}` of the frame's mix on the loopback device, else null.
Json DescribeMix(const Engine& engine);

}  // namespace tt
