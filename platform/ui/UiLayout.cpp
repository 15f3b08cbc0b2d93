#include "platform/ui/UiLayout.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

void LayOut(SceneObject& object, const Rect& parentRect, const CanvasFrame& frame) {
    Rect rect = parentRect;
    if (auto* transform = object.GetComponent<RectTransform>()) {
        transform->rect = transform->isCoveringScreen ? frame.screen : transform->Place(parentRect);
        rect = transform->rect;
    }
    for (const auto& child : object.Children()) {
        LayOut(*child, rect, frame);
    }
}

void FindCanvases(SceneObject& object, const UiScreen& screen, std::vector<LaidOutCanvas>& out) {
    if (auto* canvas = object.GetComponent<Canvas>()) {
        LaidOutCanvas laid{canvas, canvas->Frame(screen)};
        const Rect bounds = laid.frame.Bounds();
        if (auto* transform = object.GetComponent<RectTransform>()) {
            transform->rect = bounds;
        }
        for (const auto& child : object.Children()) {
            LayOut(*child, bounds, laid.frame);
        }
        out.push_back(laid);
        return;
    }
    for (const auto& child : object.Children()) {
        FindCanvases(*child, screen, out);
    }
}

}  // namespace

std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen) {
    std::vector<LaidOutCanvas> canvases;
    for (const auto& top : scene.Root().Children()) {
        FindCanvases(*top, screen, canvases);
    }
    return canvases;
}

const LaidOutCanvas* CanvasOf(const std::vector<LaidOutCanvas>& canvases, const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const LaidOutCanvas& laid : canvases) {
            if (&laid.canvas->Object() == at) {
                return &laid;
            }
        }
    }
    return nullptr;
}

}  // namespace tt
