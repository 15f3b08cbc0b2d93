// Small body descriptions shared by the physics tests: balls, boxes and a ground slab.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace tt::test {

inline BodyDesc Ball(Vec3 position, std::uint64_t userId, float radius = 0.25f) {
    BodyDesc desc;
    desc.kind = BodyKind::Dynamic;
    desc.shape.shape = ColliderShape::Sphere;
    desc.shape.radius = radius;
    desc.position = position;
    desc.mass = 1.0f;
    desc.userId = userId;
    return desc;
}

inline BodyDesc Box(Vec3 position, Vec3 size, std::uint64_t userId, BodyKind kind = BodyKind::Static) {
    BodyDesc desc;
    desc.kind = kind;
    desc.shape.shape = ColliderShape::Box;
    desc.shape.size = size;
    desc.position = position;
    desc.userId = userId;
    return desc;
}

inline BodyDesc TriggerBox(Vec3 position, Vec3 size, std::uint64_t userId) {
    BodyDesc desc = Box(position, size, userId);
    desc.isTrigger = true;
    return desc;
}

/// A 40 x 1 x 40 slab whose top face is at y = 0.
inline BodyDesc Ground(std::uint64_t userId) { return Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, userId); }

/// Steps `count` times and gathers every contact begin reported on the way.
inline std::vector<ContactBegin> StepAndCollect(PhysicsWorld& world, int count) {
    std::vector<ContactBegin> all;
    for (int i = 0; i < count; ++i) {
        world.Step();
        all.insert(all.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
    return all;
}

/// How many of `begins` are between the two user ids (in either order).
inline int CountPair(const std::vector<ContactBegin>& begins, std::uint64_t a, std::uint64_t b) {
    int count = 0;
    for (const ContactBegin& begin : begins) {
        if ((begin.userA == a && begin.userB == b) || (begin.userA == b && begin.userB == a)) {
            ++count;
        }
    }
    return count;
}

}  // namespace tt::test
