// Short bursts only for the eye that the game sets off at a point (a splash, a knocked block's
// pieces, a caught ball's sparkle), kept in a fixed ring of slots: no scene object per burst,
// nothing allocated once the pool has started, and the oldest burst gives way when every slot
// is busy. Seeds come from the engine's looks-only stream, so no race changes by them.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/render/RenderFrame.h"

namespace tt {

class EffectPool : public Component {
public:
    static constexpr const char* typeName = "EffectPool";
    const char* TypeName() const override { return typeName; }

    /// Bursts alive at once.
    int capacity = 32;

    void DescribeFields(FieldVisitor& visitor) override { visitor.Field("capacity", capacity); }
    void ValidateContent(ContentFaultReport& report) const override;
    void Start() override { Reserve(); }

    /// Sets off `look` at `origin` `delay` seconds from now (its origin, age and seed are the
    /// pool's to set).
    void Spawn(const RenderParticles& look, Vec3 origin, float delay = 0.0f);
    /// Appends the bursts alive now, each with its age and the scene's gravity.
    void AddLive(std::vector<RenderParticles>& out) const;
    /// Bursts set off and not over yet (those still waiting for their delay included).
    int ActiveCount() const;

private:
    struct Slot {
        RenderParticles look;
        double startTime = 0.0;
        bool isUsed = false;
    };
    void Reserve();
    /// Seconds from its start after which nothing of the burst shows.
    static float Span(const RenderParticles& look);

    std::vector<Slot> slots;
    std::size_t next = 0;
};

}  // namespace tt
