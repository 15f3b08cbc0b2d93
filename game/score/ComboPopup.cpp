/*
 * Each frame adds to the pop-up's age, and its opacity follows from that age alone. The same
 * opacity is written to the labels and sprites of the whole hierarchy, so the parts fade together.
 * This component does not remove its object at the end; it only holds it at opacity 0.
 */
#include "game/score/ComboPopup.h"

#include <algorithm>
#include <functional>

#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt {

void ComboPopup::DescribeFields(FieldVisitor& visitor) {
    visitor.Field("lifetime", lifetime);
    visitor.Field("riseSpeed", riseSpeed);
}

void ComboPopup::ValidateContent(ContentFaultReport& report) const {
    // Written as a negation so that NaN is reported too; Opacity divides by this value.
    if (!(lifetime > 0.0f)) {
        report.Fault("lifetime", "must be above 0");
    }
}

void ComboPopup::Start() {
    FaceCamera();
    ApplyOpacity();
}

void ComboPopup::Update() {
    age += GetScene().DeltaTime();
    // Moved before it is turned, so that the rotation fits the new place.
    Object().SetPosition(Object().Position() + Vec3{0.0f, riseSpeed * GetScene().DeltaTime(), 0.0f});
    FaceCamera();
    ApplyOpacity();
}

// With a lifetime of 0.99, an age of 0.495 gives 0.5; past the end the clamp holds it at 0.
float ComboPopup::Opacity() const { return std::clamp(1.0f - age / lifetime, 0.0f, 1.0f); }

void ComboPopup::FaceCamera() {
    if (const Camera* camera = GetScene().FindObjectOfType<Camera>()) {
        // Looks along the line from the camera to the pop-up, so its forward axis points away from
        // the viewer.
        Object().SetRotation(Quat::LookRotation(Object().Position() - camera->Object().Position()));
    }
}

void ComboPopup::ApplyOpacity() {
    const float opacity = Opacity();
    std::function<void(SceneObject&)> visit = [&](SceneObject& object) {
        if (auto* label = object.GetComponent<TextLabel>()) {
            // Replaces the alpha rather than scaling it, so a part authored half transparent also
            // starts at 1.
            label->color.a = opacity;
        }
        if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
            sprite->color.a = opacity;
        }
        for (const auto& child : object.Children()) {
            visit(*child);
        }
    };
    visit(Object());
}

void ComboPopup::DescribeState(StateWriter& out) const {
    const SceneObject& object = Object();
    const TextLabel* label = object.ChildCount() > 0 ? object.Child(0).GetComponent<TextLabel>() : nullptr;
    out.Write("name", object.name);
    out.Write("text", label != nullptr ? label->text : std::string());
    out.Write("position", object.Position());
    out.Write("opacity", Opacity());
    // Three outcomes: a shown picture writes its path, a hidden one null, and a pop-up without a
    // picture in child 1 writes no emoji entry.
    const SpriteRenderer* emoji = object.ChildCount() > 1 ? object.Child(1).GetComponent<SpriteRenderer>() : nullptr;
    if (emoji != nullptr && object.Child(1).IsActiveInHierarchy()) {
        out.Write("emoji", emoji->sprite.path);
    } else if (emoji != nullptr) {
        out.WriteNull("emoji");
    }
}

}  // namespace tt
