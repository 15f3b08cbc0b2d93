/*
 * Spawn copies a look into the next slot of a ring and stamps it with a start time and a seed.
 * Nothing ticks or frees a slot: AddLive and ActiveCount work out from the scene clock which
 * bursts are over, so a finished one stays until it is overwritten.
 */
#include "platform/render/scene/EffectPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

constexpr float flashSeconds = 0.25f;  // as the renderer draws a flash

}  // namespace

void EffectPool::ValidateContent(ContentFaultReport& report) const {
    if (capacity < 1 || capacity > 1024) {
        report.Fault("capacity", "must be 1 to 1024 bursts");
    }
}

void EffectPool::Reserve() {
    if (slots.empty()) {
        slots.resize(static_cast<std::size_t>(std::clamp(capacity, 1, 1024)));
    }
}

// A burst lasts as long as its longest part: lifetime 0.1 with a flash gives 0.25, and a ring or
// flash of size 0 adds nothing.
float EffectPool::Span(const RenderParticles& look) {
    return std::max(
        {look.lifetime, look.ringSize > 0.0f ? look.ringSeconds : 0.0f, look.flashSize > 0.0f ? flashSeconds : 0.0f});
}

void EffectPool::Spawn(const RenderParticles& look, Vec3 origin, float delay) {
    // Covers a Spawn that comes before Start: without slots the modulo below would divide by zero.
    Reserve();
    Slot& slot = slots[next];
    next = (next + 1) % slots.size();
    slot.look = look;
    slot.look.origin = origin;
    slot.look.seed = static_cast<unsigned>(GetEngine().lookRandom.NextBits());
    slot.startTime = GetScene().Time() + static_cast<double>(delay);
    slot.isUsed = true;
}

void EffectPool::AddLive(std::vector<RenderParticles>& out) const {
    const double now = GetScene().Time();
    const Vec3 gravity = GetScene().Gravity();
    for (const Slot& slot : slots) {
        const float age = static_cast<float>(now - slot.startTime);
        if (!slot.isUsed || age < 0.0f || age >= Span(slot.look)) {
            continue;
        }
        RenderParticles& burst = out.emplace_back(slot.look);
        burst.age = age;
        burst.gravity = gravity;
    }
}

int EffectPool::ActiveCount() const {
    const double now = GetScene().Time();
    int count = 0;
    for (const Slot& slot : slots) {
        count += slot.isUsed && now - slot.startTime < static_cast<double>(Span(slot.look)) ? 1 : 0;
    }
    return count;
}

}  // namespace tt
