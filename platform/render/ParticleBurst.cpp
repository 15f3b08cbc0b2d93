#include "platform/render/ParticleBurst.h"

#include <array>
#include <cmath>

#include "platform/core/Random.h"

namespace tt {

namespace {

constexpr std::array<ColorRgba, 6> confetti{{
    {0.95f, 0.25f, 0.3f, 1.0f},
    {1.0f, 0.8f, 0.2f, 1.0f},
    {0.3f, 0.8f, 0.35f, 1.0f},
    {0.25f, 0.6f, 1.0f, 1.0f},
    {0.75f, 0.4f, 0.95f, 1.0f},
    {1.0f, 0.55f, 0.15f, 1.0f},
}};

}  // namespace

void ComputeParticles(const RenderParticles& burst, std::vector<Particle>& out) {
    if (burst.age < 0.0f || burst.age >= burst.lifetime || burst.count <= 0) {
        return;
    }
    const float t = burst.age;
    const float life = burst.age / burst.lifetime;
    // Quick fade-in of the fade-out keeps late particles from popping off.
    const float fade = 1.0f - life * life;
    // The same draws in the same order for every particle keep the sequence stable even when
    // a field such as the colour mode changes.
    const auto emit = [&](Random& random, float speed, float size, const ColorRgba* colour, bool isRound) {
        const float azimuth = random.Range(0.0f, 6.2831853f);
        const float elevation = random.Range(0.15f, 1.0f);  // sine of the angle above horizontal
        const float speedFactor = random.Range(0.5f, 1.0f);
        const int colorIndex = random.Range(0, static_cast<int>(confetti.size()));
        const float spinRate = random.Range(-8.0f, 8.0f);
        const float sizeFactor = random.Range(0.7f, 1.3f);

        const float horizontal = std::sqrt(1.0f - elevation * elevation);
        const Vec3 direction{horizontal * std::cos(azimuth), elevation, horizontal * std::sin(azimuth)};
        const Vec3 velocity = direction * (speed * speedFactor);

        Particle particle;
        particle.position = burst.origin + velocity * t + burst.gravity * (0.5f * t * t);
        particle.color = colour != nullptr ? *colour : confetti[static_cast<std::size_t>(colorIndex)];
        particle.color.a = burst.color.a * fade;
        particle.size = size * sizeFactor * (1.0f - 0.4f * life);
        particle.spin = spinRate * t;
        particle.isRound = isRound;
        out.push_back(particle);
    };
    Random random(burst.seed);
    for (int i = 0; i < burst.count; ++i) {
        emit(random, burst.speed, burst.size, burst.isMultiColored ? nullptr : &burst.color, burst.isRound);
    }
    // Debris from a stream of its own, so that the particles stay as they were.
    Random debrisRandom(burst.seed ^ 0x9e3779b9u);
    for (int i = 0; i < burst.debrisCount; ++i) {
        emit(debrisRandom, burst.speed * 0.8f, burst.size * 1.8f, &burst.debrisColor, false);  // pieces have corners
    }
}

}  // namespace tt
