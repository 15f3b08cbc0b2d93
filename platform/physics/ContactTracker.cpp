#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tt {

namespace {

template <typename T>
bool ByBodies(const T& a, const T& b) {
    return std::tie(a.low, a.high) < std::tie(b.low, b.high);
}

}  // namespace

void ContactTracker::BeginStep() {
    previous.swap(touching);
    touching.clear();
}

void ContactTracker::AddTouching(BodyId a, std::uint64_t userA, BodyId b, std::uint64_t userB, bool isTrigger) {
    if (b < a) {
        std::swap(a, b);
        std::swap(userA, userB);
    }
    touching.push_back({a, b, userA, userB, isTrigger});
}

void ContactTracker::EndStep() {
    std::sort(touching.begin(), touching.end(), ByBodies<Touch>);
    // A pair seen in several manifolds (compound shapes) counts once.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const Touch& a, const Touch& b) { return a.low == b.low && a.high == b.high; }),
                   touching.end());

    begins.clear();
    for (const Touch& touch : touching) {
        if (std::binary_search(previous.begin(), previous.end(), touch, ByBodies<Touch>)) {
            continue;
        }
        ContactBegin begin;
        begin.userA = std::min(touch.userLow, touch.userHigh);
        begin.userB = std::max(touch.userLow, touch.userHigh);
        begin.isTrigger = touch.isTrigger;
        begins.push_back(begin);
    }
    // Sorting by user ids gives the game the same order whatever the body ids; ties (equal user
    // ids) keep the order of body ids, which is deterministic too.
    std::stable_sort(begins.begin(), begins.end(), [](const ContactBegin& a, const ContactBegin& b) {
        return std::tie(a.userA, a.userB) < std::tie(b.userA, b.userB);
    });
}

void ContactTracker::Forget(BodyId id) {
    const auto involves = [id](const Touch& touch) { return touch.low == id || touch.high == id; };
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    previous.erase(std::remove_if(previous.begin(), previous.end(), involves), previous.end());
}

}  // namespace tt
