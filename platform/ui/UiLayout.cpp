#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace tt {

namespace {

void PlanBelow(SceneObject& object, int above, LayoutPlan& plan) {
    // An object without a transform passes its ancestor's index on: with A and C having one and B
    // between them none, the nodes are {A, -1} and {C, 0}.
    if (auto* transform = object.GetComponent<RectTransform>()) {
        plan.nodes.push_back({transform, above});
        above = static_cast<int>(plan.nodes.size()) - 1;
    }
    for (const auto& child : object.Children()) {
        PlanBelow(*child, above, plan);
    }
}

/// Where `object` stands in the hierarchy: its index among its siblings at each level from the
/// top, so that sorting these lists gives the hierarchy order. False when it is no longer in
/// the scene's tree (removed at the end of a frame, or another scene's).
bool HierarchyPlace(const Scene& scene, const SceneObject& object, std::vector<std::size_t>& place) {
    place.clear();
    for (const SceneObject* at = &object;;) {
        const SceneObject* above = at->Parent();
        const SceneObject& holder = above != nullptr ? *above : scene.Root();
        const auto& siblings = holder.Children();
        const auto found =
            std::find_if(siblings.begin(), siblings.end(), [at](const auto& child) { return child.get() == at; });
        if (found == siblings.end()) {
            return false;
        }
        place.push_back(static_cast<std::size_t>(found - siblings.begin()));
        if (above == nullptr) {
            break;
        }
        at = above;
    }
    std::reverse(place.begin(), place.end());
    return true;
}

/// The canvases at the top of their trees, in hierarchy order, from the scene's list of them:
/// a canvas inside another's tree is laid out with it.
std::vector<Canvas*> TopCanvases(const Scene& scene) {
    struct Placed {
        std::vector<std::size_t> place;
        Canvas* canvas;
    };
    std::vector<Placed> placed;
    std::vector<std::size_t> place;
    for (const ComponentRef<Component>& ref : scene.Tracked()) {
        auto* canvas = dynamic_cast<Canvas*>(ref.Get());
        if (canvas == nullptr || &canvas->Object().GetScene() != &scene) {
            continue;
        }
        bool isInsideAnother = false;
        for (const SceneObject* above = canvas->Object().Parent(); above != nullptr && !isInsideAnother;
             above = above->Parent()) {
            isInsideAnother = above->GetComponent<Canvas>() != nullptr;
        }
        if (isInsideAnother || !HierarchyPlace(scene, canvas->Object(), place)) {
            continue;
        }
        placed.push_back({place, canvas});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
    std::vector<Canvas*> tops;
    for (const Placed& each : placed) {
        // The first canvas component of its object, as the layout takes it.
        Canvas* first = each.canvas->Object().GetComponent<Canvas>();
        if (tops.empty() || tops.back() != first) {
            tops.push_back(first);
        }
    }
    return tops;
}

bool IsSameFrame(const CanvasFrame& a, const CanvasFrame& b) {
    return a.origin == b.origin && a.scale == b.scale && a.size == b.size && a.screen == b.screen;
}

// Shared by every plan, so that a layout number never repeats.
std::atomic<std::uint64_t> lastLayoutNumberSource{0};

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
        // Only the canvases' trees are walked: the rest of the scene holds no interface.
        for (Canvas* canvas : TopCanvases(scene)) {
            SceneObject& object = canvas->Object();
            LayoutPlan::Top top{canvas, object.GetComponent<RectTransform>(), plan.nodes.size(), 0};
            for (const auto& child : object.Children()) {
                PlanBelow(*child, -1, plan);
            }
            top.endNode = plan.nodes.size();
            plan.tops.push_back(top);
        }
        plan.stamp = scene.StructureStamp();
    }
    bool isChanged = plan.stamp != plan.laidOutStamp || plan.frames.size() != plan.tops.size();
    plan.frames.resize(plan.tops.size());
    std::vector<LaidOutCanvas> canvases;
    canvases.reserve(plan.tops.size());
    // Every rectangle is placed anew (their anchors and sizes are plain fields), and the layout
    // counts as changed when one lands elsewhere.
    auto place = [&isChanged](RectTransform& transform, const Rect& rect) {
        isChanged = isChanged || !(transform.rect == rect);
        transform.rect = rect;
    };
    for (std::size_t t = 0; t < plan.tops.size(); ++t) {
        const LayoutPlan::Top& top = plan.tops[t];
        const LaidOutCanvas laid{top.canvas, top.canvas->Frame(screen)};
        isChanged = isChanged || !IsSameFrame(plan.frames[t], laid.frame);
        plan.frames[t] = laid.frame;
        const Rect bounds = laid.frame.Bounds();
        if (top.transform != nullptr) {
            place(*top.transform, bounds);
        }
        for (std::size_t i = top.firstNode; i < top.endNode; ++i) {
            const LayoutPlan::Node& node = plan.nodes[i];
            const Rect& parentRect =
                node.above < 0 ? bounds : plan.nodes[static_cast<std::size_t>(node.above)].transform->rect;
            place(*node.transform, node.transform->isCoveringScreen ? laid.frame.screen : node.transform->Place(parentRect));
        }
        canvases.push_back(laid);
    }
    plan.laidOutStamp = plan.stamp;
    if (isChanged) {
        plan.layoutNumber = lastLayoutNumberSource.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return canvases;
}

const LaidOutCanvas* CanvasOf(const std::vector<LaidOutCanvas>& canvases, const SceneObject& object) {
    // Climbing from the object itself finds the nearest canvas in the list; one nested inside
    // another has no entry, so the outer one is returned.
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
