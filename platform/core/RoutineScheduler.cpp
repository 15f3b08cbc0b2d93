#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace tt {

namespace {
// Game time accumulates float frame times (0.02f is a little under 0.02), so a wait that is due
// up to that rounding counts as over; the tolerance stays far below any frame time.
constexpr double timeTolerance = 1e-5;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle handle) const noexcept {
    auto& promise = handle.promise();
    promise.isWaitingEndOfFrame = false;
    promise.wakeTime = promise.scheduler->Now() + seconds;
    promise.suspendedInPhase = promise.scheduler->IsInPhase() ? promise.scheduler->Frame() : -1;
}

void WaitEndOfFrame::await_suspend(Routine::Handle handle) const noexcept {
    auto& promise = handle.promise();
    promise.isWaitingEndOfFrame = true;
    promise.suspendedInPhase = promise.scheduler->IsInPhase() ? promise.scheduler->Frame() : -1;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries) {
        entry.handle.destroy();
    }
}

void RoutineScheduler::Start(Routine routine, ObjectRef owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return;
    }
    handle.promise().scheduler = this;
    entries.push_back({handle, std::move(owner)});
    handle.resume();
    // Inside the routine phase the loop is walking the list: leave the clean-up to it.
    if (handle.done() && !isInPhase) {
        RemoveDone();
    }
}

bool RoutineScheduler::IsOwnerGone(Entry& entry) const {
    if (structureStamp != nullptr && entry.seenStamp == *structureStamp) {
        return false;
    }
    const SceneObject* owner = entry.owner.Get();
    if (owner == nullptr || owner->IsDestroyed() || !owner->IsActiveInHierarchy()) {
        return true;
    }
    if (structureStamp != nullptr) {
        entry.seenStamp = *structureStamp;
    }
    return false;
}

void RoutineScheduler::ResumeDue(double now_, long long frame_) {
    now = now_;
    frame = frame_;
    isInPhase = true;
    // Routines started or suspended during this phase wait for the next frame's phase.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Routine::Handle handle = entries[i].handle;
        if (handle.done() || IsOwnerGone(entries[i])) {
            continue;
        }
        auto& promise = handle.promise();
        if (promise.suspendedInPhase == frame) {
            continue;
        }
        const bool isDue = promise.isWaitingEndOfFrame || now + timeTolerance >= promise.wakeTime;
        if (isDue) {
            handle.resume();
        }
    }
    isInPhase = false;
    EndOrphans();
}

void RoutineScheduler::EndOrphans() {
    for (auto& entry : entries) {
        if (!entry.handle.done() && IsOwnerGone(entry)) {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
    RemoveDone();
}

void RoutineScheduler::RemoveDone() {
    std::erase_if(entries, [](Entry& entry) {
        if (!entry.handle) {
            return true;
        }
        if (entry.handle.done()) {
            entry.handle.destroy();
            return true;
        }
        return false;
    });
}

}  // namespace tt
