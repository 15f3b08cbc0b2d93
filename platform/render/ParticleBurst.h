// Where a burst's particles are at a given age, worked out from its seed alone, so a frame
// can be drawn again (or tested) without any particle state kept between frames.
#pragma once

#include <vector>

#include "platform/core/ColorRgba.h"
#include "platform/core/Vec3.h"
#include "platform/render/RenderFrame.h"

namespace tt {

struct Particle {
    Vec3 position;
    ColorRgba color;  ///< alpha fades from the burst's alpha to 0 over the lifetime
    float size = 0.0f;
    float spin = 0.0f;  ///< radians, for confetti that tumbles
    bool isRound = false;
};

/// The burst's live particles: position = origin + velocity * age + gravity * age^2 / 2, with
/// each velocity drawn from `seed` (upward-leaning directions, 0.5..1 x speed). None before
/// age 0 or from age `lifetime` on. Appends to `out`.
void ComputeParticles(const RenderParticles& burst, std::vector<Particle>& out);

}  // namespace tt
