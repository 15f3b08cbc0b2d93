// The physics of one scene: keeps a body in the world for every active collider, moves bodies
// that the logic moved, steps the world, writes the moved bodies back to their objects and
// reports contact begins to the components of both objects.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace tt {

class Collider;
class Rigidbody;

class PhysicsSystem final : public ScenePhysics {
public:
    explicit PhysicsSystem(float fixedStep = 0.02f, Vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsSystem() override;

    /// Gives `scene` a fresh physics system, stepped by its frame and found by its colliders.
    static PhysicsSystem& AddTo(Scene& scene, float fixedStep = 0.02f, Vec3 gravity = {0.0f, -9.81f, 0.0f});
    /// The scene's physics system, or null for a scene without physics.
    static PhysicsSystem* Of(const Scene& scene) { return scene.Services().Find<PhysicsSystem>(); }

    float FixedStep() const override { return world.FixedStep(); }
    Vec3 Gravity() const override { return world.Gravity(); }
    void Step() override;

    /// A collider takes part from the next step on (with the Rigidbody on its object, if any);
    /// registering it again changes nothing.
    void Register(Collider& collider);
    /// Its body leaves the world; an unknown collider is ignored.
    void Unregister(Collider& collider);
    PhysicsWorld& World() { return world; }
    std::size_t ColliderCount() const { return entries.size() - removedCount; }

private:
    struct Entry {
        Collider* collider = nullptr;  // null once unregistered, until the entries are compacted
        Rigidbody* rigidbody = nullptr;
        std::uint64_t userId = 0;
        bool hasBody = false;
        BodyId body = 0;
        BodyKind kind = BodyKind::Static;
        Vec3 lastPosition;
        Quat lastRotation;
        Vec3 lastScale;
        SceneObject::PoseSource poseSource;  // what the object's world pose followed from when synced
        std::uint64_t activeStamp = 0;       // the scene structure its activity was read in (0: never)
        bool isActive = false;
        bool isTrigger = false;  // as the body has it
    };
    void SyncToWorld(Entry& entry);
    void SyncPose(Entry& entry, const SceneObject::Pose& pose);
    void SyncSettings(Entry& entry);
    void CreateBody(Entry& entry);
    void RemoveBody(Entry& entry);
    void WriteBack();
    void Dispatch(const ContactBegin& contact);
    Entry* Find(std::uint64_t userId);
    void Compact();

    PhysicsWorld world;
    std::vector<Entry> entries;  // registration order keeps the world deterministic
    std::unordered_map<std::uint64_t, std::size_t> indexByUser;
    std::size_t removedCount = 0;  // entries left by unregistered colliders
    // The entries with a dynamic body, whose poses come back from the world after a step.
    std::vector<std::size_t> dynamicEntries;
    bool isDynamicListStale = true;
    std::uint64_t nextUserId = 1;
};

}  // namespace tt
