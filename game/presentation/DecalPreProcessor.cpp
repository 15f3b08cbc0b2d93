/*
 * Overwrites the offset of the DecalProjector on its own object once, at start-up; Start depends
 * on that projector being there, which is why ValidateContent reports its absence.
 */
#include "game/presentation/DecalPreProcessor.h"

#include "platform/core/Engine.h"
#include "platform/render/scene/DecalProjector.h"

namespace tt {

void DecalPreProcessor::ValidateContent(ContentFaultReport& report) const {
    if (Object().GetComponent<DecalProjector>() == nullptr) {
        report.Fault("", "a DecalPreProcessor works on the DecalProjector of its own object, and this one has none");
    }
}

void DecalPreProcessor::Start() {
    Object().GetComponent<DecalProjector>()->offsetDistance = GetEngine().lookRandom.Range(minOffset, maxOffset);
}

}  // namespace tt
