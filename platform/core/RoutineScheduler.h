// Runs the timed routines of one scene: starts them, resumes those whose wait is over in the
// frame's routine phase, and ends those whose object has gone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"

namespace tt {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    /// With the stamp of the owners' scene (Scene::StructureStamp), an owner seen alive and
    /// active is not looked at again until the scene's structure changes.
    explicit RoutineScheduler(const std::uint64_t* structureStamp_) : structureStamp(structureStamp_) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Adopts the routine and runs its first step at once.
    void Start(Routine routine, ObjectRef owner);
    /// The routine phase of frame `frame` at game time `now`.
    void ResumeDue(double now, long long frame);
    /// Ends every routine whose owner no longer exists or is inactive.
    void EndOrphans();
    std::size_t Count() const { return entries.size(); }

    double Now() const { return now; }
    bool IsInPhase() const { return isInPhase; }
    long long Frame() const { return frame; }
    void SetClock(double now_, long long frame_) {
        now = now_;
        frame = frame_;
    }

private:
    struct Entry {
        Routine::Handle handle;
        ObjectRef owner;
        std::uint64_t seenStamp = 0;  // the structure in which the owner was last seen present
    };
    bool IsOwnerGone(Entry& entry) const;
    void RemoveDone();

    std::vector<Entry> entries;
    const std::uint64_t* structureStamp = nullptr;
    double now = 0.0;
    long long frame = 0;
    bool isInPhase = false;
};

}  // namespace tt
