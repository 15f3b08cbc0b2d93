#include "game/presentation/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

PartPose Mix(const PartPose& a, const PartPose& b, float weight) {
    return {a.offset + b.offset * weight, a.euler + b.euler * weight};
}

}  // namespace

void CharacterPose::ValidateContent(ContentFaultReport& report) const {
    if (style != "character" && style != "shark") {
        report.Fault("style", "must be character or shark, not \"" + style + "\"");
    }
    if (!(blendTime >= 0.0f)) {
        report.Fault("blendTime", "must be 0 or more seconds");
    }
}

void CharacterPose::Start() {
    target = ChoosePose();
    weights.fill(0.0f);
    weights[static_cast<std::size_t>(target)] = 1.0f;
    state = PoseAt(target, IsShark(), GetScene().Time());
    hasArms = !IsShark();
    // Figures blink out of step with each other.
    blinkPhase = static_cast<float>(std::hash<std::string>{}(Object().name) % 1000) / 1000.0f * 3.0f;
    lastY = Object().Position().y;
}

CharacterPose::Pose CharacterPose::ChoosePose() const {
    const Animator* animator = Object().GetComponent<Animator>();
    if (animator == nullptr) {
        return Pose::Idle;
    }
    if (IsShark()) {
        return animator->GetBool("isAttacked") ? Pose::Attacking : Pose::Idle;
    }
    constexpr std::array<std::pair<const char*, Pose>, 5> order{{{"isFailed", Pose::Failed},
                                                                 {"isWon", Pose::Won},
                                                                 {"isSwimming", Pose::Swimming},
                                                                 {"isThrown", Pose::Thrown},
                                                                 {"isReady", Pose::Ready}}};
    for (const auto& [flag, pose] : order) {
        if (animator->GetBool(flag)) {
            return pose;
        }
    }
    return Pose::Idle;
}

void CharacterPose::Update() {
    target = ChoosePose();
    const float dt = GetScene().DeltaTime();
    // Exponential easing keeps the weights summing to 1 and is frame-rate independent.
    const float blend = blendTime <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / blendTime);
    const double time = GetScene().Time();
    PoseState mixed;
    mixed.root = {};
    for (std::size_t i = 0; i < poseCount; ++i) {
        const float goal = i == static_cast<std::size_t>(target) ? 1.0f : 0.0f;
        weights[i] += (goal - weights[i]) * blend;
        if (weights[i] < 1e-4f) {
            continue;
        }
        const PoseState pose = PoseAt(static_cast<Pose>(i), IsShark(), time);
        const float w = weights[i];
        mixed.root = Mix(mixed.root, pose.root, w);
        mixed.body = Mix(mixed.body, pose.body, w);
        mixed.head = Mix(mixed.head, pose.head, w);
        mixed.handOffset = mixed.handOffset + pose.handOffset * w;
        mixed.armReach += pose.armReach * w;
        mixed.otherArmReach += pose.otherArmReach * w;
    }
    FollowLandings(dt);
    mixed.squash = IsShark() ? 0.0f : SquashAfterLanding(sinceLanding, landingImpact);
    mixed.eyeOpen = IsShark() ? 1.0f : EyeOpenAt(time, blinkPhase);
    state = mixed;
}

void CharacterPose::FollowLandings(float dt) {
    const float y = Object().Position().y;
    sinceLanding += dt;
    if (dt > 0.0f) {
        const float speed = (lastY - y) / dt;
        // Falling fast, then hardly at all: it has come down on something.
        if (fallSpeed > 2.0f && speed < 0.5f) {
            sinceLanding = 0.0f;
            landingImpact = std::min(fallSpeed / 8.0f, 1.0f);
        }
        fallSpeed = speed;
    }
    lastY = y;
}

float CharacterPose::EyeOpenAt(double time, float phase) {
    constexpr double period = 3.2;
    constexpr double blink = 0.14;
    const double into = std::fmod(time + phase, period);
    if (into >= blink) {
        return 1.0f;
    }
    const double shut = std::sin(into / blink * 3.14159265);
    return static_cast<float>(1.0 - shut);
}

float CharacterPose::SquashAfterLanding(float since, float impact) {
    if (since < 0.0f || since > 0.8f || impact <= 0.0f) {
        return 0.0f;
    }
    return 0.35f * impact * std::exp(-since * 7.0f) * std::cos(since * 20.0f);
}

PoseState CharacterPose::PoseAt(Pose pose, bool isShark, double time) {
    const float t = static_cast<float>(std::fmod(time, 1000.0));
    PoseState s;
    if (isShark) {
        // Idle: the tail sweeps; attacking: nose up out of the water, jaws snapping.
        if (pose == Pose::Attacking) {
            s.root = {{0.0f, 0.6f, 0.0f}, {-25.0f, 0.0f, 0.0f}};
            s.head = {{}, {8.0f * std::sin(t * 18.0f), 0.0f, 0.0f}};
        } else {
            s.root = {{}, {0.0f, 7.0f * std::sin(t * 3.0f), 0.0f}};
        }
        return s;
    }
    switch (pose) {
        case Pose::Ready:  // leaning back, the arm on the ball at the hand
            s.body = {{}, {-8.0f, 0.0f, 0.0f}};
            s.head = {{}, {-10.0f, 0.0f, 0.0f}};
            s.armReach = 1.0f;
            break;
        case Pose::Thrown:  // leaning into the throw, the arm following through
            s.body = {{0.0f, 0.0f, 0.08f}, {16.0f, 0.0f, 0.0f}};
            s.head = {{0.0f, 0.0f, 0.12f}, {6.0f, 0.0f, 0.0f}};
            s.handOffset = {0.0f, 0.6f, 0.5f};
            s.armReach = 1.0f;
            break;
        case Pose::Swimming:  // lying forward on the water, rolling with the stroke
            s.root = {{0.0f, 0.35f + 0.08f * std::sin(t * 8.0f), 0.0f}, {80.0f, 0.0f, 8.0f * std::sin(t * 4.0f)}};
            s.head = {{0.0f, 0.0f, -0.1f}, {-55.0f, 0.0f, 0.0f}};
            s.handOffset = {0.0f, 0.8f, 0.4f};
            s.armReach = 0.5f + 0.5f * std::sin(t * 4.0f);
            s.otherArmReach = 0.5f - 0.5f * std::sin(t * 4.0f);
            break;
        case Pose::Won:  // hopping with both arms up
            s.root = {{0.0f, 0.35f * std::abs(std::sin(t * 6.0f)), 0.0f}, {}};
            s.head = {{}, {-15.0f, 0.0f, 0.0f}};
            s.handOffset = {0.15f, 1.2f, -0.55f};
            s.armReach = 1.0f;
            s.otherArmReach = 1.0f;
            break;
        case Pose::Failed:  // slumped, head hanging
            s.root = {{0.0f, -0.12f, 0.0f}, {-10.0f, 0.0f, 0.0f}};
            s.body = {{}, {0.0f, 0.0f, 10.0f}};
            s.head = {{0.0f, -0.1f, 0.1f}, {35.0f, 0.0f, 0.0f}};
            break;
        case Pose::Idle:
        case Pose::Attacking:
            s.body = {{0.0f, 0.02f * std::sin(t * 2.5f), 0.0f}, {}};
            s.head = {{0.0f, 0.025f * std::sin(t * 2.5f), 0.0f}, {}};
            break;
    }
    return s;
}

}  // namespace tt
