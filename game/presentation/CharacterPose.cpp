#include "game/presentation/CharacterPose.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Animator.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {

constexpr float degrees = 57.2957795f;
// A throw's release is quick: the arm must not be seen easing into it.
constexpr float thrownBlendShare = 0.25f;
constexpr float windUpSeconds = 0.18f;
constexpr float releaseSeconds = 0.22f;
constexpr float strokeSeconds = 1.57f;  // one turn of an arm, one roll of the body to and fro

PartPose Mix(const PartPose& a, const PartPose& b, float weight) {
    return {a.offset + b.offset * weight, a.euler + b.euler * weight};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float v) {
    v = Clamp01(v);
    return v * v * (3.0f - 2.0f * v);
}
float EaseOutCubic(float v) {
    v = 1.0f - Clamp01(v);
    return 1.0f - v * v * v;
}
Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

const SceneObject* FindBelow(const SceneObject& object, std::string_view name) {
    for (const auto& child : object.Children()) {
        if (child->name == name) {
            return child.get();
        }
        if (const SceneObject* found = FindBelow(*child, name)) {
            return found;
        }
    }
    return nullptr;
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
    sinceTarget = 1.0f;  // a figure shown in mid-pose is not seen taking it
    weights.fill(0.0f);
    weights[static_cast<std::size_t>(target)] = 1.0f;
    holdBall = FindHoldBall();
    state = PoseAt(target, IsShark(), GetScene().Time(), sinceTarget, holdBall);
    // Figures blink out of step with each other.
    blinkPhase = static_cast<float>(std::hash<std::string>{}(Object().name) % 1000) / 1000.0f * 3.0f;
    lastY = Object().Position().y;
}

/// The free arm reaches for the ball at the hand, just to its side.
Vec3 CharacterPose::FindHoldBall() const {
    const SceneObject* arm = FindBelow(Object(), "LeftArm");
    const SceneObject* hand = Object().FindChild("Hand");
    if (arm == nullptr || hand == nullptr) {
        return {-70.0f, 0.0f, 0.0f};
    }
    const Vec3 shoulder = Object().InverseTransformPoint(arm->Position());
    const Vec3 ball = hand->localPosition + Vec3{-0.22f, 0.0f, 0.0f};
    return AnglesToward(ball - shoulder);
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
    const float dt = GetScene().DeltaTime();
    const Pose chosen = ChoosePose();
    sinceTarget = chosen == target ? sinceTarget + dt : 0.0f;
    target = chosen;
    // Exponential easing keeps the weights summing to 1 and is frame-rate independent.
    const float time = target == Pose::Thrown ? blendTime * thrownBlendShare : blendTime;
    const float blend = time <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / time);
    const double now = GetScene().Time();
    PoseState mixed;
    for (std::size_t i = 0; i < poseCount; ++i) {
        const bool isTarget = i == static_cast<std::size_t>(target);
        weights[i] += ((isTarget ? 1.0f : 0.0f) - weights[i]) * blend;
        if (weights[i] < 1e-4f) {
            continue;
        }
        // A pose on its way out keeps the moment it was left in.
        const PoseState pose = PoseAt(static_cast<Pose>(i), IsShark(), now, isTarget ? sinceTarget : 1.0f, holdBall);
        const float w = weights[i];
        mixed.root = Mix(mixed.root, pose.root, w);
        for (std::size_t p = 0; p < figurePartCount; ++p) {
            mixed.parts[p] = Mix(mixed.parts[p], pose.parts[p], w);
        }
    }
    FollowLandings(dt);
    mixed.squash = IsShark() ? 0.0f : SquashAfterLanding(sinceLanding, landingImpact);
    mixed.eyeOpen = IsShark() ? 1.0f : EyeOpenAt(now, blinkPhase);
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

Vec3 CharacterPose::AnglesToward(Vec3 direction) {
    const Vec3 d = direction.Normalized();
    if (d.SqrMagnitude() == 0.0f) {
        return {};
    }
    // Hanging (0, -1, 0) turned by z, then by x: (sin z, -cos z cos x, -cos z sin x).
    return {std::atan2(-d.z, -d.y) * degrees, 0.0f, std::asin(std::clamp(d.x, -1.0f, 1.0f)) * degrees};
}

PoseState CharacterPose::PoseAt(Pose pose, bool isShark, double time, float since, Vec3 holdBall) {
    const float t = static_cast<float>(std::fmod(time, 1000.0));
    PoseState s;
    PartPose& body = s.Part(FigurePart::Body);
    PartPose& head = s.Part(FigurePart::Head);
    PartPose& rightArm = s.Part(FigurePart::RightArm);
    PartPose& leftArm = s.Part(FigurePart::LeftArm);
    PartPose& rightLeg = s.Part(FigurePart::RightLeg);
    PartPose& leftLeg = s.Part(FigurePart::LeftLeg);
    if (isShark) {
        // Idle: the tail sweeps; attacking: nose up out of the water, jaws snapping.
        if (pose == Pose::Attacking) {
            s.root = {{0.0f, 0.6f, 0.0f}, {-25.0f, 0.0f, 0.0f}};
            head = {{}, {8.0f * std::sin(t * 18.0f), 0.0f, 0.0f}};
        } else {
            s.root = {{}, {0.0f, 7.0f * std::sin(t * 3.0f), 0.0f}};
        }
        return s;
    }
    // Limbs: a negative x swings an arm forward and up (-180 is straight up); a positive z
    // swings it out to the figure's right, a negative one to its left.
    switch (pose) {
        case Pose::Ready: {  // the wind-up: the free hand on the ball, the throwing arm back over the head
            const float wind = SmoothStep(since / windUpSeconds);
            body.euler = {-8.0f * wind, 22.0f * wind, 0.0f};
            head.euler = {-10.0f, -15.0f * wind, 0.0f};
            rightArm.euler = {-200.0f * wind, 0.0f, 20.0f * wind};
            leftArm.euler = holdBall;
            leftLeg.euler = {-15.0f * wind, 0.0f, 0.0f};
            rightLeg.euler = {12.0f * wind, 0.0f, 0.0f};
            break;
        }
        case Pose::Thrown: {  // the release: the arm whips over the top along the ball and follows through
            const float whip = EaseOutCubic(since / releaseSeconds);
            body = {{0.0f, 0.0f, 0.08f * whip}, {-8.0f + 26.0f * whip, 22.0f - 40.0f * whip, 0.0f}};
            head = {{0.0f, 0.0f, 0.12f * whip}, {-10.0f + 16.0f * whip, -15.0f + 25.0f * whip, 0.0f}};
            rightArm.euler = {-200.0f + 170.0f * whip, 0.0f, 20.0f - 30.0f * whip};
            leftArm.euler = Lerp3(holdBall, {35.0f, 0.0f, -15.0f}, whip);
            leftLeg.euler = {-15.0f, 0.0f, 0.0f};
            rightLeg.euler = {12.0f - 30.0f * whip, 0.0f, 0.0f};
            break;
        }
        case Pose::Swimming: {  // lying forward on the water, rolling with a crawl stroke and a flutter kick
            s.root = {{0.0f, 0.35f + 0.08f * std::sin(t * 8.0f), 0.0f}, {80.0f, 0.0f, 8.0f * std::sin(t * 4.0f)}};
            head = {{0.0f, 0.0f, -0.1f}, {-55.0f, 0.0f, 0.0f}};
            const float stroke = std::fmod(t / strokeSeconds, 1.0f);
            // From reaching ahead (-180) down through the water to the hip (0), then over the back.
            rightArm.euler = {-180.0f + 360.0f * stroke, 0.0f, 12.0f};
            leftArm.euler = {-180.0f + 360.0f * std::fmod(stroke + 0.5f, 1.0f), 0.0f, -12.0f};
            rightLeg.euler = {20.0f * std::sin(t * 10.0f), 0.0f, 0.0f};
            leftLeg.euler = {-20.0f * std::sin(t * 10.0f), 0.0f, 0.0f};
            break;
        }
        case Pose::Won: {  // hopping with both arms up, waving
            const float hop = std::abs(std::sin(t * 6.0f));
            s.root = {{0.0f, 0.35f * hop, 0.0f}, {}};
            body.euler = {-5.0f, 0.0f, 0.0f};
            head.euler = {-15.0f, 0.0f, 0.0f};
            const float wave = 10.0f * std::sin(t * 12.0f);
            rightArm.euler = {-10.0f, 0.0f, 155.0f + wave};
            leftArm.euler = {-10.0f, 0.0f, -155.0f - wave};
            rightLeg.euler = {0.0f, 0.0f, 12.0f * hop};
            leftLeg.euler = {0.0f, 0.0f, -12.0f * hop};
            break;
        }
        case Pose::Failed: {  // slumped forward, head hanging, arms dangling
            const float sway = 3.0f * std::sin(t * 1.5f);
            s.root = {{0.0f, -0.12f, 0.0f}, {-10.0f, 0.0f, 0.0f}};
            body.euler = {18.0f, 0.0f, 8.0f};
            head = {{0.0f, -0.12f, 0.1f}, {35.0f, 0.0f, 0.0f}};
            rightArm.euler = {-14.0f + sway, 0.0f, -4.0f};
            leftArm.euler = {-14.0f - sway, 0.0f, 4.0f};
            rightLeg.euler = {0.0f, 0.0f, 6.0f};
            leftLeg.euler = {0.0f, 0.0f, -6.0f};
            break;
        }
        case Pose::Idle:
        case Pose::Attacking: {
            const float breath = std::sin(t * 2.5f);
            body.offset = {0.0f, 0.02f * breath, 0.0f};
            head.offset = {0.0f, 0.025f * breath, 0.0f};
            rightArm.euler = {3.0f * breath, 0.0f, 6.0f + 2.0f * breath};
            leftArm.euler = {-3.0f * breath, 0.0f, -6.0f - 2.0f * breath};
            break;
        }
    }
    return s;
}

}  // namespace tt
