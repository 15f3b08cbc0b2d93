/*
 * Turns the frame's world sprites into square screen items: each is projected through the camera,
 * sized from its projected height, then sorted by depth and appended to the caller's list.
 */
#include "platform/render/WorldSprites.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderMath.h"

namespace tt {

void ProjectWorldSprites(const RenderFrame& frame, int width, int height, std::vector<RenderUiItem>& out) {
    if (frame.sprites.empty() || width <= 0 || height <= 0) {
        return;
    }
    const RenderCamera& camera = frame.camera;
    const Mat4 viewProjection =
        Mat4::Perspective(camera.fieldOfViewY, static_cast<float>(width) / static_cast<float>(height), camera.nearPlane,
                          camera.farPlane) *
        Mat4::View(camera.position, camera.rotation);
    const Vec3 forward = camera.rotation.Forward();
    const Vec3 up = camera.rotation.Up();
    struct Placed {
        float depth;
        RenderUiItem item;
    };
    std::vector<Placed> placed;
    for (const RenderSprite& sprite : frame.sprites) {
        // Depth runs along the view direction, not straight to the eye, so it can be compared with
        // the near plane. Sprites at or behind that plane are dropped before projection.
        const float depth = Dot(sprite.position - camera.position, forward);
        if (depth <= camera.nearPlane || sprite.sprite.empty() || sprite.color.a <= 0.0f) {
            continue;
        }
        const auto toScreen = [&](Vec3 p) {
            // Maps -1..1 to pixels without flipping y: on a 540 wide screen, x 0 lands at 270.
            const Vec3 ndc = viewProjection.TransformPoint(p);
            return Vec2{(ndc.x + 1.0f) * 0.5f * static_cast<float>(width),
                        (ndc.y + 1.0f) * 0.5f * static_cast<float>(height)};
        };
        const Vec2 centre = toScreen(sprite.position);
        // Stepping along the camera's up measures the sprite as if facing the viewer: centre y 480
        // and top y 500 give a 40x40 square.
        const Vec2 top = toScreen(sprite.position + up * (sprite.size * 0.5f));
        const float half = std::fabs(top.y - centre.y);
        RenderUiItem item;
        item.rect = {centre - Vec2{half, half}, centre + Vec2{half, half}};
        item.sprite = sprite.sprite;
        item.color = sprite.color;
        item.isPreservingAspect = true;
        placed.push_back({depth, item});
    }
    // Equal depths keep the frame's order, so overlapping sprites do not swap places.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    for (Placed& p : placed) {
        out.push_back(std::move(p.item));
    }
}

}  // namespace tt
