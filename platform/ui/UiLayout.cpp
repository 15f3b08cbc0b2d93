#include "platform/ui/UiLayout.h"

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

void PlanBelow(SceneObject& object, int above, LayoutPlan& plan) {
    if (auto* transform = object.GetComponent<RectTransform>()) {
        plan.nodes.push_back({transform, above});
        above = static_cast<int>(plan.nodes.size()) - 1;
    }
    for (const auto& child : object.Children()) {
        PlanBelow(*child, above, plan);
    }
}

void FindCanvases(SceneObject& object, LayoutPlan& plan) {
    if (auto* canvas = object.GetComponent<Canvas>()) {
        LayoutPlan::Top top{canvas, object.GetComponent<RectTransform>(), plan.nodes.size(), 0};
        for (const auto& child : object.Children()) {
            PlanBelow(*child, -1, plan);
        }
        top.endNode = plan.nodes.size();
        plan.tops.push_back(top);
        return;
    }
    for (const auto& child : object.Children()) {
        FindCanvases(*child, plan);
    }
}

}  // namespace

std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen) {
    LayoutPlan plan;
    return LayOutCanvases(scene, screen, plan);
}

std::vector<LaidOutCanvas> LayOutCanvases(const Scene& scene, const UiScreen& screen, LayoutPlan& plan) {
    // Stamps never repeat, across scenes too: an equal stamp is this scene as the plan found it.
    if (plan.stamp != scene.StructureStamp()) {
        plan.tops.clear();
        plan.nodes.clear();
        for (const auto& top : scene.Root().Children()) {
            FindCanvases(*top, plan);
        }
        plan.stamp = scene.StructureStamp();
    }
    std::vector<LaidOutCanvas> canvases;
    canvases.reserve(plan.tops.size());
    for (const LayoutPlan::Top& top : plan.tops) {
        const LaidOutCanvas laid{top.canvas, top.canvas->Frame(screen)};
        const Rect bounds = laid.frame.Bounds();
        if (top.transform != nullptr) {
            top.transform->rect = bounds;
        }
        for (std::size_t i = top.firstNode; i < top.endNode; ++i) {
            const LayoutPlan::Node& node = plan.nodes[i];
            const Rect& parentRect =
                node.above < 0 ? bounds : plan.nodes[static_cast<std::size_t>(node.above)].transform->rect;
            node.transform->rect = node.transform->isCoveringScreen ? laid.frame.screen : node.transform->Place(parentRect);
        }
        canvases.push_back(laid);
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
