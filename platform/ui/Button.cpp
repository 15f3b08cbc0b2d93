#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiOperation.h"

namespace tt {

void Button::DescribeFields(FieldVisitor& visitor) {
    DescribeSelectableFields(visitor);
    visitor.Field("onClick", onClick);
    visitor.Field("target", target);
    visitor.Field("alsoOnClick", alsoOnClick);
    visitor.Field("alsoTarget", alsoTarget);
    visitor.Field("pressedScale", pressedScale);
    visitor.Field("pressedTint", pressedTint);
}

void Button::ValidateContent(ContentFaultReport& report) const {
    Selectable::ValidateContent(report);
    // The file's own objects are the scene (or template) being checked.
    if (const std::string fault = CheckOperation(onClick, target, GetScene().Root()); !fault.empty()) {
        report.Fault("onClick", fault);
    }
    if (!alsoOnClick.empty()) {
        if (const std::string fault = CheckOperation(alsoOnClick, alsoTarget, GetScene().Root()); !fault.empty()) {
            report.Fault("alsoOnClick", fault);
        }
    }
    if (!(pressedScale > 0.0f)) {
        report.Fault("pressedScale", "must be above 0");
    }
}

void Button::Update() {
    if (IsPressed()) {
        depth = 1.0f;
        speed = 0.0f;
        return;
    }
    SpringBack(depth, speed, GetScene().DeltaTime());
}

void Button::SpringBack(float& depth, float& speed, float seconds) {
    if (depth == 0.0f && speed == 0.0f) {
        return;
    }
    // An underdamped spring (about a fifth of a second to settle), in small steps so that it
    // stays stable at any frame time.
    constexpr float stiffness = 500.0f;
    constexpr float damping = 18.0f;
    float left = seconds;
    while (left > 0.0f) {
        const float dt = std::min(left, 1.0f / 240.0f);
        speed += (-stiffness * depth - damping * speed) * dt;
        depth += speed * dt;
        left -= dt;
    }
    if (std::abs(depth) < 1e-3f && std::abs(speed) < 1e-2f) {
        depth = 0.0f;
        speed = 0.0f;
    }
}

void Button::OnClick() {
    // The first call may load another scene at once and take this button with it: what the
    // second call needs is read before.
    const std::string second = alsoOnClick;
    const ObjectRef secondTarget = alsoTarget;
    const ObjectRef self(Object());
    Engine& engine = GetEngine();
    std::string error;
    if (!InvokeOperation(onClick, target, GetScene(), Object(), &error)) {
        engine.events.Log("button \"" + Object().name + "\": " + error);
    }
    SceneObject* button = self.Get();
    if (second.empty() || button == nullptr || button->IsDestroyed()) {
        return;
    }
    if (!InvokeOperation(second, secondTarget, button->GetScene(), *button, &error)) {
        engine.events.Log("button \"" + button->name + "\": " + error);
    }
}

}  // namespace tt
