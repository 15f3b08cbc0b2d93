/*
 * Places objects relative to their parents and works out world poses on demand, each object
 * caching its last result. A cached pose is reused while the object's own local values and its
 * parent's pose number are unchanged, so moving an object needs no message to its descendants:
 * they notice when next asked. Changes to activity, parentage, components and life also mark the
 * scene, which runs the start-ups and removals later.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "platform/core/Scene.h"

namespace tt {

SceneObject::SceneObject(Scene& scene_, std::string name_) : name(std::move(name_)), scene(&scene_) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* object = this; object != nullptr; object = object->parent) {
        if (!object->isActiveSelf) {
            return false;
        }
    }
    return true;
}

namespace {
// Shared by every object of every scene: a pose number never repeats.
std::atomic<std::uint64_t> lastPoseNumber{0};
std::atomic<std::uint64_t> lastPoseCheckPass{0};

/// Bit for bit, so that -0 and 0 (and any NaN) count as different places.
bool IsSameBits(const SceneObject::Pose& a, const SceneObject::Pose& b) {
    // The copies below fill exactly five 64-bit words (40 bytes); a larger pose would overrun
    // them, and padding could make equal poses differ.
    static_assert(sizeof(SceneObject::Pose) == 10 * sizeof(float), "a pose is ten floats, no padding");
    std::uint64_t wordsA[5];
    std::uint64_t wordsB[5];
    std::memcpy(wordsA, &a, sizeof a);
    std::memcpy(wordsB, &b, sizeof b);
    return ((wordsA[0] ^ wordsB[0]) | (wordsA[1] ^ wordsB[1]) | (wordsA[2] ^ wordsB[2]) | (wordsA[3] ^ wordsB[3]) |
            (wordsA[4] ^ wordsB[4])) == 0;
}
}  // namespace

SceneObject::Pose SceneObject::WorldPose() const { return FreshPose(); }

// Passes nest: the destructor brings back the outer pass, so they must end in the reverse order of
// their creation. A new number per pass makes the marks of earlier ones worthless.
SceneObject::PoseCheckPass::PoseCheckPass() : outer(currentPoseCheckPass) {
    currentPoseCheckPass = lastPoseCheckPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

SceneObject::PoseCheckPass::~PoseCheckPass() { currentPoseCheckPass = outer; }

const SceneObject::Pose& SceneObject::FreshPose() const {
    // Within a pass an object is checked once and then answered from the cache without a walk up
    // the parents. An object moved after its check keeps reporting the old pose until the pass
    // ends, so nothing should move during one.
    if (currentPoseCheckPass != 0 && poseCache.checkedInPass == currentPoseCheckPass) {
        return poseCache.pose;
    }
    poseCache.checkedInPass = currentPoseCheckPass;
    const Pose own{localPosition, localRotation, localScale};
    const Pose* above = parent != nullptr ? &parent->FreshPose() : nullptr;
    // Read after the parent's FreshPose, which may have just renewed it. Numbers are unique across
    // objects, so a new parent cannot match by chance; 0 means never computed.
    const std::uint64_t aboveNumber = parent != nullptr ? parent->poseCache.number : 0;
    if (poseCache.number != 0 && poseCache.aboveNumber == aboveNumber && IsSameBits(poseCache.own, own)) {
        return poseCache.pose;
    }
    if (above == nullptr) {
        poseCache.pose = own;
    } else if (parent->parent == nullptr) {
        // The hidden root places points where they are.
        poseCache.pose = {localPosition, (above->rotation * localRotation).Normalized(), above->scale.Scaled(localScale)};
    } else {
        // Scale, then rotation, then offset: under an unrotated parent at (10, 0, 0) with scale 2,
        // local (1, 0, 0) lands at (12, 0, 0).
        poseCache.pose = {above->position + above->rotation.Rotate(localPosition.Scaled(above->scale)),
                          (above->rotation * localRotation).Normalized(), above->scale.Scaled(localScale)};
    }
    poseCache.own = own;
    poseCache.aboveNumber = aboveNumber;
    poseCache.number = lastPoseNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    return poseCache.pose;
}

Vec3 SceneObject::Position() const {
    if (parent == nullptr || parent->parent == nullptr) {
        return localPosition;
    }
    return WorldPose().position;
}

void SceneObject::SetPosition(Vec3 worldPosition) {
    localPosition = parent == nullptr ? worldPosition : parent->InverseTransformPoint(worldPosition);
}

Quat SceneObject::Rotation() const {
    if (parent == nullptr) {
        return localRotation;
    }
    return WorldPose().rotation;  // the same product down the parents
}

void SceneObject::SetRotation(Quat worldRotation) {
    // Undoes the parent's rotation on the left, so that parent times local gives the world
    // rotation again; the order of the factors matters. Inverse only negates x, y and z, which
    // holds for unit quaternions, hence the normalizing.
    localRotation = parent == nullptr ? worldRotation : (parent->Rotation().Inverse() * worldRotation).Normalized();
}

Vec3 SceneObject::LossyScale() const {
    if (parent == nullptr) {
        return localScale;
    }
    return WorldPose().scale;  // the same product down the parents
}

Vec3 SceneObject::TransformPoint(Vec3 localPoint) const {
    if (parent == nullptr) {
        return localPoint;  // the hidden root sits at the origin
    }
    const Pose pose = WorldPose();
    return pose.position + pose.rotation.Rotate(localPoint.Scaled(pose.scale));
}

Vec3 SceneObject::InverseTransformPoint(Vec3 worldPoint) const {
    if (parent == nullptr) {
        return worldPoint;
    }
    const Pose pose = WorldPose();
    const Vec3 scale = pose.scale;
    // Reverses TransformPoint step by step: with the pose at (10, 0, 0), unrotated, scale 2, the
    // point (12, 0, 0) becomes (2, 0, 0), then (1, 0, 0). An axis of zero scale has no inverse and
    // gives 0, not an infinity or NaN.
    const Vec3 unrotated = pose.rotation.Inverse().Rotate(worldPoint - pose.position);
    auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

SceneObject* SceneObject::Parent() const {
    if (parent == nullptr || parent == &scene->Root()) {
        return nullptr;
    }
    return parent;
}

// Only this object's own flag changes; descendants follow because IsActiveInHierarchy looks up
// through the parents.
void SceneObject::SetActive(bool isActive) {
    if (isActive == isActiveSelf) {
        return;
    }
    if (isActive) {
        scene->MarkPendingStarts();
    }
    isActiveSelf = isActive;
    scene->MarkStructureChanged();
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    assert(parent != nullptr && "the root has no parent to change");
    // Moving out from under an inactive parent can make components active that have not started
    // yet.
    scene->MarkPendingStarts();
    SceneObject* target = newParent != nullptr ? newParent : &scene->Root();
    if (target == parent) {
        return;
    }
    scene->MarkStructureChanged();
    // Taken before the relinking, since all three are worked out through the current parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    auto& siblings = parent->children;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
    assert(found != siblings.end());
    // Holds the object while it is in neither list; without it the erase could free it.
    std::shared_ptr<SceneObject> self = *found;
    siblings.erase(found);
    target->children.push_back(self);
    parent = target;

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent->LossyScale();
        auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
        localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                      divide(worldScale.z, parentScale.z)};
    }
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindByPath(std::string_view path) const {
    // "a/b" looks for child "a", then for "b" among its children. An empty path gives this object,
    // and a missing part ends the loop with null.
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        current = current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    scene->MarkPendingStarts();
    scene->MarkStructureChanged();
    component->owner = this;
    components.push_back(std::move(component));
    Component& added = *components.back();
    // Called once the owner is set and the component is in the list, so OnAttached can already use
    // its object and scene. Start comes later, from StartPending.
    added.OnAttached();
    return added;
}

void SceneObject::Destroy() {
    if (isDestroyed) {
        return;
    }
    isDestroyed = true;
    scene->MarkStructureChanged();
    // Queued ahead of its children, so OnDestroy normally reaches a parent before them. The flag
    // set above makes repeated calls harmless.
    scene->QueueDestroy(*this);
    for (const auto& child : children) {
        child->Destroy();
    }
}

// Each object holds its own scene pointer, so the whole subtree must change or later marks and
// destructions would go to the old scene.
void SceneObject::SetSceneRecursive(Scene& newScene) {
    scene = &newScene;
    for (const auto& child : children) {
        child->SetSceneRecursive(newScene);
    }
}

Scene& Component::GetScene() const { return owner->GetScene(); }

Engine& Component::GetEngine() const { return owner->GetScene().GetEngine(); }

void Component::StartRoutine(Routine routine) { owner->GetScene().Routines().Start(std::move(routine), ObjectRef(owner)); }

ObjectRef::ObjectRef(SceneObject* object_) {
    if (object_ != nullptr) {
        // A weak reference: it does not keep the object alive, and stays empty for a null pointer.
        object = object_->weak_from_this();
    }
}

}  // namespace tt
