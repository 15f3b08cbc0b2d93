/*
 * Ties colliders to bodies in a PhysicsWorld through one entry each, found by a user id. A step
 * first brings the bodies in line with their objects, creating or removing them as objects turn
 * active or inactive, then steps the world, copies dynamic poses back and last delivers contact
 * begins. An entry remembers the pose, scale, kind and trigger flag its body was last given, so
 * only differences reach the world. Velocities wait in the Rigidbody while it has no body.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace tt {

PhysicsSystem::PhysicsSystem(float fixedStep, Vec3 gravity) : world(fixedStep, gravity) {}

PhysicsSystem& PhysicsSystem::AddTo(Scene& scene, float fixedStep, Vec3 gravity) {
    auto made = std::make_unique<PhysicsSystem>(fixedStep, gravity);
    PhysicsSystem& system = *made;
    scene.SetPhysics(std::move(made));
    scene.Services().Provide<PhysicsSystem>(system);
    return system;
}

PhysicsSystem::~PhysicsSystem() {
    // Objects may outlive the system while a scene is torn down: cut their links.
    for (Entry& entry : entries) {
        if (entry.collider == nullptr) {
            continue;
        }
        entry.collider->system = nullptr;
        if (entry.rigidbody != nullptr) {
            entry.rigidbody->system = nullptr;
            entry.rigidbody->hasBody = false;
        }
    }
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.system == this) {
        return;
    }
    collider.system = this;
    Entry entry;
    entry.collider = &collider;
    entry.rigidbody = collider.Object().GetComponent<Rigidbody>();
    if (entry.rigidbody != nullptr) {
        entry.rigidbody->system = this;
    }
    // Ids start at 1, are not reused within a system and follow registration order, which also
    // decides the order in which contact begins are reported.
    entry.userId = nextUserId++;
    collider.physicsId = entry.userId;
    indexByUser[entry.userId] = entries.size();
    entries.push_back(entry);
    isDynamicListStale = true;
}

void PhysicsSystem::Unregister(Collider& collider) {
    // Each system counts its ids from 1, so an id from another system could match an entry here;
    // hence the system check comes first.
    Entry* found = collider.system == this ? Find(collider.physicsId) : nullptr;
    if (found == nullptr) {
        return;
    }
    // Goes before the links are cut, since it saves the velocities into the Rigidbody.
    RemoveBody(*found);
    collider.system = nullptr;
    if (found->rigidbody != nullptr) {
        found->rigidbody->system = nullptr;
    }
    indexByUser.erase(found->userId);
    // The entry stays, emptied, so that removing one collider does not move all after it; the
    // entries close up once many are empty.
    *found = Entry{};
    ++removedCount;
    isDynamicListStale = true;
    // With 68 entries the 17th removal gives 17 * 4 = 68, which is not above 68, so nothing moves;
    // the 18th gives 72 and compacts. Up to 16 empty entries are left alone whatever the size.
    if (removedCount > 16 && removedCount * 4 > entries.size()) {
        Compact();
    }
}

// Keeps registration order but shifts indexes and addresses: Entry pointers taken earlier no
// longer fit, and dynamicEntries must be rebuilt.
void PhysicsSystem::Compact() {
    std::erase_if(entries, [](const Entry& entry) { return entry.collider == nullptr; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        indexByUser[entries[i].userId] = i;
    }
    removedCount = 0;
    isDynamicListStale = true;
}

PhysicsSystem::Entry* PhysicsSystem::Find(std::uint64_t userId) {
    const auto found = indexByUser.find(userId);
    return found == indexByUser.end() ? nullptr : &entries[found->second];
}

void PhysicsSystem::CreateBody(Entry& entry) {
    const Collider& collider = *entry.collider;
    SceneObject& object = collider.Object();
    BodyDesc desc;
    desc.shape.shape = collider.Shape();
    desc.shape.center = collider.center;
    desc.shape.size = collider.size;
    desc.shape.radius = collider.radius;
    desc.shape.height = collider.height;
    const SceneObject::Pose pose = object.WorldPose();
    desc.position = pose.position;
    desc.rotation = pose.rotation;
    desc.scale = pose.scale;
    desc.isTrigger = collider.isTrigger;
    desc.userId = entry.userId;
    if (Rigidbody* rigidbody = entry.rigidbody) {
        desc.kind = rigidbody->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        desc.mass = rigidbody->mass;
        desc.useGravity = rigidbody->useGravity;
        desc.freezeRotation = rigidbody->freezeRotation;
        desc.linearDamping = rigidbody->drag;
        desc.angularDamping = rigidbody->angularDrag;
        desc.friction = rigidbody->friction;
        desc.restitution = rigidbody->bounciness;
    } else {
        // Moved only by the logic: kinematic, so that a sinking box pushes what it carries.
        desc.kind = BodyKind::Kinematic;
    }
    entry.kind = desc.kind;
    isDynamicListStale = isDynamicListStale || entry.kind == BodyKind::Dynamic;
    entry.isTrigger = desc.isTrigger;
    // AddBody throws on a bad shape, scale or mass; hasBody is set only after it returns, so a
    // failed entry does not claim a body.
    entry.body = world.AddBody(desc);
    entry.hasBody = true;
    entry.lastPosition = desc.position;
    entry.lastRotation = desc.rotation;
    entry.lastScale = desc.scale;
    if (Rigidbody* rigidbody = entry.rigidbody) {
        rigidbody->hasBody = true;
        rigidbody->body = entry.body;
        // Hands over what waited in the Rigidbody, such as the velocities RemoveBody saved, so a
        // dynamic object switched off and on again keeps its motion. The world ignores these calls
        // for a kinematic body, and the pending values are cleared either way.
        world.SetVelocity(entry.body, rigidbody->pendingVelocity);
        world.SetAngularVelocity(entry.body, rigidbody->pendingAngularVelocity);
        if (rigidbody->pendingForce.SqrMagnitude() > 0.0f) {
            world.AddForce(entry.body, rigidbody->pendingForce);
        }
        rigidbody->pendingVelocity = {};
        rigidbody->pendingAngularVelocity = {};
        rigidbody->pendingForce = {};
    }
}

void PhysicsSystem::RemoveBody(Entry& entry) {
    if (!entry.hasBody) {
        return;
    }
    if (Rigidbody* rigidbody = entry.rigidbody) {
        // Read while the id is still known: world.RemoveBody retires it for good.
        rigidbody->pendingVelocity = world.Velocity(entry.body);
        rigidbody->pendingAngularVelocity = world.AngularVelocity(entry.body);
        rigidbody->hasBody = false;
    }
    world.RemoveBody(entry.body);
    entry.hasBody = false;
    isDynamicListStale = isDynamicListStale || entry.kind == BodyKind::Dynamic;
}

void PhysicsSystem::SyncToWorld(Entry& entry) {
    const SceneObject& object = entry.collider->Object();
    // Activity and destruction change only with the scene's structure.
    const std::uint64_t structure = object.GetScene().StructureStamp();
    if (entry.activeStamp != structure) {
        entry.isActive = !object.IsDestroyed() && object.IsActiveInHierarchy();
        entry.activeStamp = structure;
    }
    if (!entry.isActive) {
        RemoveBody(entry);
        return;
    }
    if (!entry.hasBody) {
        CreateBody(entry);
        // The answer is dropped: the call is here to bring entry.poseSource up to date with the
        // pose CreateBody has just used.
        object.IsSamePoseSource(entry.poseSource);
        return;
    }
    // Neither it nor a parent moved since the last step: the body is where it was.
    if (!object.IsSamePoseSource(entry.poseSource)) {
        SyncPose(entry, object.WorldPose());
    }
    if (entry.isTrigger != entry.collider->isTrigger || entry.rigidbody != nullptr) {
        SyncSettings(entry);
    }
}

// A changed pose source is not yet a move: WriteBack sets the pose of dynamic objects, which then
// equals lastPosition and lastRotation here. Without these comparisons such bodies would get a
// SetTransform after each step, which wakes them, and they could not come to rest.
void PhysicsSystem::SyncPose(Entry& entry, const SceneObject::Pose& pose) {
    const Vec3 position = pose.position;
    const Quat rotation = pose.rotation;
    // Moved by the logic (or with a parent) since the last step: the body follows.
    if (!(position == entry.lastPosition) || !rotation.IsSameRotation(entry.lastRotation, 1e-7f)) {
        world.SetTransform(entry.body, position, rotation);
        entry.lastPosition = position;
        entry.lastRotation = rotation;
    }
    const Vec3 scale = pose.scale;
    if (!(scale == entry.lastScale)) {
        // Rebuilds the shape and takes the body out of the world meanwhile, so it is called only
        // on a real change.
        world.SetScale(entry.body, scale);
        entry.lastScale = scale;
    }
}

void PhysicsSystem::SyncSettings(Entry& entry) {
    if (entry.isTrigger != entry.collider->isTrigger) {
        world.SetTrigger(entry.body, entry.collider->isTrigger);
        entry.isTrigger = entry.collider->isTrigger;
    }
    if (entry.rigidbody != nullptr) {
        const BodyKind kind = entry.rigidbody->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        if (kind != entry.kind) {
            // Switching kind zeroes the velocity, and a switch to dynamic throws unless the mass
            // is above zero.
            world.SetKind(entry.body, kind);
            entry.kind = kind;
            isDynamicListStale = true;
        }
    }
}

void PhysicsSystem::Step() {
    {
        // The pass ends with this block, before WriteBack moves objects.
        const SceneObject::PoseCheckPass pass;  // nothing moves objects while the bodies follow them
        for (Entry& entry : entries) {
            if (entry.collider == nullptr) {
                continue;
            }
            const SceneObject& object = entry.collider->Object();
            // Most colliders are moved only by the logic and stand still: their check is
            // their place alone, without a call.
            if (entry.activeStamp == object.GetScene().StructureStamp() && entry.hasBody && entry.rigidbody == nullptr &&
                entry.isTrigger == entry.collider->isTrigger) {
                // No activity check is needed: SyncToWorld removes an inactive object's body when
                // it takes the new stamp, so a body under the current stamp means the object is
                // active.
                if (!object.IsSamePoseSource(entry.poseSource)) {
                    SyncPose(entry, object.WorldPose());
                }
                continue;
            }
            SyncToWorld(entry);
        }
    }
    world.Step();
    WriteBack();
    // Reports may destroy objects or start routines; copy them, since handlers can also
    // register or remove colliders.
    const std::vector<ContactBegin> contacts = world.ContactBegins();
    for (const ContactBegin& contact : contacts) {
        Dispatch(contact);
    }
}

void PhysicsSystem::WriteBack() {
    if (isDynamicListStale) {
        dynamicEntries.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].hasBody && entries[i].kind == BodyKind::Dynamic) {
                dynamicEntries.push_back(i);
            }
        }
        isDynamicListStale = false;
    }
    // Only dynamic bodies move in a step; the others are where the objects put them.
    for (const std::size_t index : dynamicEntries) {
        Entry& entry = entries[index];
        SceneObject& object = entry.collider->Object();
        object.SetPosition(world.Position(entry.body));
        object.SetRotation(world.Rotation(entry.body));
        // Read back from the object rather than the world: a parent's transform can round the
        // values, and SyncPose compares positions exactly, so the next step would take the
        // rounding for a move.
        entry.lastPosition = object.Position();
        entry.lastRotation = object.Rotation();
    }
}

void PhysicsSystem::Dispatch(const ContactBegin& contact) {
    Entry* a = Find(contact.userA);
    Entry* b = Find(contact.userB);
    if (a == nullptr || b == nullptr) {
        return;
    }
    // Handlers may register or unregister colliders, which moves or empties entries, so a and b
    // are not used past the refs; these are asked again before each delivery.
    ObjectRef refA(a->collider->Object());
    ObjectRef refB(b->collider->Object());
    auto deliver = [&](const ObjectRef& to, const ObjectRef& other) {
        SceneObject* target = to.Get();
        SceneObject* otherObject = other.Get();
        // Checked on each delivery, since handlers of the first can destroy or deactivate either
        // object. An inactive target is not told, but an inactive other object is still reported.
        if (target == nullptr || otherObject == nullptr || target->IsDestroyed() || otherObject->IsDestroyed() ||
            !target->IsActiveInHierarchy()) {
            return;
        }
        // The handler may add components: walk by index.
        for (std::size_t i = 0; i < target->Components().size(); ++i) {
            Component& component = *target->Components()[i];
            if (contact.isTrigger) {
                component.OnTriggerEnter(*otherObject);
            } else {
                component.OnCollisionEnter(*otherObject);
            }
            if (target->IsDestroyed() || otherObject->IsDestroyed()) {
                break;
            }
        }
    };
    // userA is the smaller id, so the object whose collider was registered first is told first.
    deliver(refA, refB);
    deliver(refB, refA);
}

}  // namespace tt
