/*
 * Start stamps the scene time that Age counts from and draws the seed.
 */
#include "platform/render/scene/ParticleEffect.h"

#include "platform/core/Engine.h"

namespace tt {

void ParticleEffect::Start() {
    startTime = GetScene().Time();
    seed = static_cast<unsigned>(GetEngine().lookRandom.NextBits());
}

}  // namespace tt
