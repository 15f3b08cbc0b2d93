#include "platform/render/SceneView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/Graphemes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/FigurePose.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ParticleEffect.h"
#include "platform/render/scene/ScalePop.h"
#include "platform/render/scene/TrailRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

constexpr float planeSide = 10.0f;  // the unit plane's width and depth
constexpr float shakeSeconds = 0.4f;
const ColorRgba labelShadow{0.0f, 0.0f, 0.0f, 0.45f};
// A name over a character keeps this share of the view's half width, a margin at its edges.
constexpr float viewEdgeShare = 0.9f;
// Room kept between two names side by side, as a share of the view's depth.
constexpr float labelMargin = 0.01f;
// A name raised over a neighbour it would cover goes up this many capital heights.
constexpr float labelRowStep = 1.9f;

/// About half the width of `text` in capital heights of its bold font: a letter is about 0.9
/// wide, an emoji (as high as a line) about 1.7.
float HalfWidthInCaps(const std::string& text) {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    float width = 0.0f;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        width += IsEmojiCharacter(std::string_view(text).substr(starts[k], end - starts[k])) ? 1.7f : 0.9f;
    }
    return 0.5f * width;
}

/// A name over a character as the view places it.
struct PlacedLabel {
    Vec3 position;
    float depth = 0.0f;
    float maxWidth = 0.0f;
    float across = 0.0f;  // the centre's place in the view, x over depth
    float halfAcross = 0.0f;
    float high = 0.0f;  // y over depth
    float halfHigh = 0.0f;
};

// A position, rotation and per-axis scale kept apart instead of as a matrix, so a child's scale is
// multiplied axis by axis and a scaled, rotated parent adds no shear.
struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();

    /// The child's placement, as SceneObject composes it.
    Placement Child(Vec3 localPosition, const Quat& localRotation, Vec3 localScale) const {
        // The rotation is normalized at each level so that rounding errors don't build up in deep
        // trees.
        return {Apply(localPosition), (rotation * localRotation).Normalized(), scale.Scaled(localScale)};
    }
    // Scale comes first, then rotation, then the move: local (1, 0, 0) under scale 2, no turn and
    // position (3, 0, 0) lands at (5, 0, 0).
    Vec3 Apply(Vec3 local) const { return position + rotation.Rotate(local.Scaled(scale)); }
};

std::optional<MeshKind> KindOf(const std::string& mesh) {
    if (mesh == "box")
        return MeshKind::Box;
    if (mesh == "sphere")
        return MeshKind::Sphere;
    if (mesh == "capsule")
        return MeshKind::Capsule;
    if (mesh == "cylinder")
        return MeshKind::Cylinder;
    if (mesh == "plane")
        return MeshKind::Plane;
    return std::nullopt;
}

/// The object's component of exactly type T (no subclass), found by its type name: cheaper than
/// a cast per component, for the rare components every object is asked about.
template <class T>
bool IsExactly(const Component& component) {
    const char* name = component.TypeName();
    return name == T::typeName || std::strcmp(name, T::typeName) == 0;
}

template <class T>
const T* FindExactly(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (IsExactly<T>(*component)) {
            return static_cast<const T*>(component.get());
        }
    }
    return nullptr;
}

class Collector {
public:
    Collector(const Scene& scene_, const SceneViewOptions& options_, RenderFrame& frame_)
        : scene(scene_), options(options_), frame(frame_) {}

    void Run() {
        for (const auto& child : scene.Root().Children()) {
            Visit(*child, Placement{}, Placement{}, nullptr);
        }
        ShakeTheCamera();
        PlaceWorldLabels();
        PlaceScreenLabels();
        MatchFogToTheHorizon();
    }

private:
    /// `actual` is the object's parent as the logic placed it; `drawn` adds the poses above.
    /// `pose` is the pose of the parent figure when the parent has one.
    void Visit(const SceneObject& object, const Placement& actualParent, const Placement& drawnParent,
               const PoseState* pose) {
        if (!object.IsActiveSelf() || object.IsDestroyed()) {
            return;
        }
        const Placement actual = actualParent.Child(object.localPosition, object.localRotation, object.localScale);
        Vec3 localPosition = object.localPosition;
        Quat localRotation = object.localRotation;
        Vec3 localScale = object.localScale;
        if (pose != nullptr) {
            if (const PartPose* part = pose->PartNamed(object.name)) {
                localPosition = localPosition + part->offset;
                localRotation = localRotation * Quat::Euler(part->euler);
            }
            if (object.name == "LeftEye" || object.name == "RightEye") {
                localScale.y *= std::max(pose->eyeOpen, 0.05f);
            }
        }
        Placement drawn = drawnParent.Child(localPosition, localRotation, localScale);

        const FigurePose* figure = object.GetComponent<FigurePose>();
        const PoseState* ownPose = figure != nullptr && figure->HasStarted() ? &figure->State() : nullptr;
        if (ownPose != nullptr) {
            const float squash = std::clamp(ownPose->squash, -0.5f, 0.5f);
            drawn = {drawn.Apply(ownPose->root.offset), (drawn.rotation * Quat::Euler(ownPose->root.euler)).Normalized(),
                     drawn.scale.Scaled({1.0f + 0.5f * squash, 1.0f - squash, 1.0f + 0.5f * squash})};
        }
        if (const ScalePop* pop = FindExactly<ScalePop>(object)) {
            drawn.scale = drawn.scale * pop->Scale(scene.Time());
        }

        for (const auto& component : object.Components()) {
            if (IsExactly<EffectPool>(*component)) {
                static_cast<const EffectPool*>(component.get())->AddLive(frame.particles);
            } else if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
                AddMesh(*mesh, drawn);
            } else if (const auto* camera = dynamic_cast<const Camera*>(component.get())) {
                AddCamera(*camera, actual);
            } else if (const auto* line = dynamic_cast<const LineRenderer*>(component.get())) {
                AddLine(*line);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
                AddLabel(*label, actual);
            } else if (const auto* picture = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (picture->sprite) {
                    frame.sprites.push_back({picture->sprite.resolved, actual.position, picture->size, picture->color});
                }
            } else if (const auto* trail = dynamic_cast<const TrailRenderer*>(component.get())) {
                if (std::vector<Vec3> points = trail->Points(); points.size() >= 2) {
                    frame.lines.push_back({std::move(points), trail->color, trail->width, false});
                }
            } else if (const auto* burst = dynamic_cast<const ParticleEffect*>(component.get())) {
                AddBurst(*burst, actual);

            } else if (const auto* decal = dynamic_cast<const DecalProjector*>(component.get())) {
                AddDecal(*decal, drawn);
            } else if (const auto* gradient = dynamic_cast<const GradientBackground*>(component.get())) {
                AddBackground(*gradient);
            }
        }
        for (const auto& child : object.Children()) {
            // A figure's pose reaches every part below it (the eyes sit in the head).
            Visit(*child, actual, drawn, ownPose != nullptr ? ownPose : pose);
        }
    }

    void AddMesh(const MeshRenderer& mesh, const Placement& at) {
        // An unknown mesh name draws nothing, and this holds for water too, although water ignores
        // the kind.
        const std::optional<MeshKind> kind = KindOf(mesh.mesh);
        if (!kind) {
            return;
        }
        const Vec3 position = at.Apply(mesh.offset);
        const Vec3 scale = at.scale.Scaled(mesh.scale);
        if (mesh.isWater) {
            RenderWater water;
            water.position = position;
            // The absolute value keeps the extent positive under a mirrored scale: x scales of 2
            // and -2 both give 20 units.
            water.size = {planeSide * std::abs(scale.x), 0.0f, planeSide * std::abs(scale.z)};
            water.color = mesh.color;
            frame.waters.push_back(water);
            return;
        }
        frame.meshes.push_back({*kind, position, at.rotation, scale, mesh.color, mesh.castsShadow});
    }

    void AddCamera(const Camera& camera, const Placement& at) {
        // The first active camera in depth-first order wins; later ones are ignored, not blended.
        if (hasCamera) {
            return;
        }
        hasCamera = true;
        RenderCamera& view = frame.camera;
        view.position = at.position;
        view.rotation = at.rotation;
        view.fieldOfViewY = camera.fieldOfView;
        view.isSkyClear = camera.isSkyClear;
        view.background = camera.backgroundColor;
        // Far things fade into what is behind them.
        frame.light.fogColor = camera.isSkyClear ? view.skyHorizon : camera.backgroundColor;
    }

    void AddDecal(const DecalProjector& decal, const Placement& at) {
        if (!decal.texture) {
            return;
        }
        frame.decals.push_back({at.position, at.rotation, at.scale.Scaled(decal.size), decal.texture.resolved, decal.color,
                                decal.offsetDistance});
    }

    void AddBackground(const GradientBackground& background) {
        // As with cameras, the first gradient met is kept and later ones are ignored.
        if (!hasBackground) {
            hasBackground = true;
            frame.background = background.gradient;
        }
    }

    void AddLine(const LineRenderer& line) {
        // Fewer than two points make no segment to draw.
        if (line.PositionCount() < 2) {
            return;
        }
        frame.lines.push_back({line.Positions(), line.color, line.width, line.isDotted});
    }

    void AddLabel(const TextLabel& label, const Placement& at) {
        // A label in a rectangle is the interface's.
        if (label.text.empty() || label.height <= 0.0f || label.Object().GetComponent<RectTransform>() != nullptr) {
            return;
        }
        if (label.isOnScreen) {
            screenLabels.push_back(&label);
            return;
        }
        worldLabels.push_back({&label, at.position, at.rotation});
    }

    /// Labels in the world (names over characters) once the camera is known: a label that
    /// would run past the view's left or right edge is moved in along the view, so it is read
    /// whole; one that would cover a neighbour goes up a row where that row is free, and labels
    /// still side by side get at most the room between them, so none covers another.
    void PlaceWorldLabels() {
        const RenderCamera& camera = frame.camera;
        const Vec3 forward = camera.rotation.Forward();
        const Vec3 right = camera.rotation.Right();
        const Vec3 up = camera.rotation.Up();
        const float halfTan = std::tan(camera.fieldOfViewY * 3.14159265f / 360.0f) * options.aspect;
        std::vector<PlacedLabel> placed;
        placed.reserve(worldLabels.size());
        for (const WorldLabel& world : worldLabels) {
            const TextLabel& label = *world.label;
            PlacedLabel p{world.position, 0.0f, label.maxWidth};
            const Vec3 fromEye = p.position - camera.position;
            p.depth = Dot(fromEye, forward);
            if (p.depth > camera.nearPlane) {
                float halfWidth = HalfWidthInCaps(label.text) * label.height;
                if (label.maxWidth > 0.0f) {
                    halfWidth = std::min(halfWidth, 0.5f * label.maxWidth);
                }
                const float halfView = p.depth * halfTan * viewEdgeShare;
                const float x = Dot(fromEye, right);
                const float room = std::max(halfView - halfWidth, 0.0f);
                const float inside = std::clamp(x, -room, room);
                p.position = p.position + right * (inside - x);
                p.across = inside / p.depth;
                p.halfAcross = halfWidth / p.depth;
                p.high = Dot(fromEye, up) / p.depth;
                p.halfHigh = 0.6f * label.height / p.depth;
            }
            placed.push_back(p);
        }
        RaiseCoveringLabels(placed, up, camera.nearPlane);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                PlacedLabel& a = placed[i];
                PlacedLabel& b = placed[j];
                if (a.depth <= camera.nearPlane || b.depth <= camera.nearPlane ||
                    std::fabs(a.high - b.high) >= a.halfHigh + b.halfHigh) {
                    continue;
                }
                const float gap = std::fabs(a.across - b.across);
                if (gap >= a.halfAcross + b.halfAcross) {
                    continue;
                }
                // Each keeps half the room between the two centres, less a small margin.
                const float share = std::max(gap * 0.5f - labelMargin, 0.0f);
                for (PlacedLabel* one : {&a, &b}) {
                    const float width = std::max(2.0f * share * one->depth, 1e-3f);  // 0 would mean any width
                    one->maxWidth = one->maxWidth > 0.0f ? std::min(one->maxWidth, width) : width;
                    one->halfAcross = std::min(one->halfAcross, share);
                }
            }
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const TextLabel& label = *worldLabels[i].label;
            AddShadowedLabel(label.text, placed[i].position, worldLabels[i].rotation, label.height, label.color,
                             placed[i].maxWidth);
        }
    }

    /// Going left to right across the view, a label that would cover one already placed goes up
    /// a row when nothing is there; else it stays, to share the room.
    void RaiseCoveringLabels(std::vector<PlacedLabel>& placed, Vec3 up, float nearPlane) const {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].depth > nearPlane) {
                order.push_back(i);
            }
        }
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return placed[a].across < placed[b].across; });
        const auto covers = [&](const PlacedLabel& one, float high, std::size_t upTo) {
            for (std::size_t k = 0; k < upTo; ++k) {
                const PlacedLabel& other = placed[order[k]];
                if (std::fabs(high - other.high) < one.halfHigh + other.halfHigh &&
                    std::fabs(one.across - other.across) < one.halfAcross + other.halfAcross) {
                    return true;
                }
            }
            return false;
        };
        for (std::size_t k = 0; k < order.size(); ++k) {
            PlacedLabel& one = placed[order[k]];
            if (!covers(one, one.high, k)) {
                continue;
            }
            const float rise = labelRowStep * one.halfHigh / 0.6f;  // halfHigh is 0.6 capitals over depth
            if (!covers(one, one.high + rise, k)) {
                one.high += rise;
                one.position = one.position + up * (rise * one.depth);
            }
        }
    }

    /// A soft drop shadow just behind the text keeps light letters readable on a light sky.
    void AddShadowedLabel(const std::string& text, Vec3 position, const Quat& rotation, float height, ColorRgba color,
                          float maxWidth = 0.0f) {
        const Vec3 shift = (rotation.Right() - rotation.Up()) * (0.06f * height) + rotation.Forward() * (0.02f * height);
        frame.labels.push_back({text,
                                position + shift,
                                rotation,
                                height,
                                {labelShadow.r, labelShadow.g, labelShadow.b, labelShadow.a * color.a},
                                maxWidth,
                                true});
        frame.labels.push_back({text, position, rotation, height, color, maxWidth});
    }

    void AddBurst(const ParticleEffect& effect, const Placement& at) {
        if (!effect.HasStarted()) {
            return;
        }
        RenderParticles burst;
        burst.origin = at.position;
        burst.age = effect.Age();
        burst.lifetime = effect.lifetime;
        burst.count = effect.count;
        burst.speed = effect.speed;
        burst.size = effect.size;
        burst.color = effect.color;
        burst.isMultiColored = effect.isMultiColored;
        burst.flashSize = effect.flashSize;
        burst.ringSize = effect.ringSize;
        burst.shake = effect.shake;
        burst.debrisCount = effect.debrisCount;
        burst.debrisColor = effect.debrisColor;
        burst.flashColor = effect.flashColor;
        burst.seed = effect.Seed();
        burst.gravity = scene.Gravity();
        frame.particles.push_back(burst);
    }

    /// Far things fade into the colour that lies behind the horizon, so the ground meets the
    /// background without an edge: under a gradient, the gradient at the horizon's row over
    /// the clear colour (the sky is drawn by height, its horizon colour there already).
    void MatchFogToTheHorizon() {
        const RenderCamera& camera = frame.camera;
        if (camera.isSkyClear || frame.background.IsEmpty()) {
            return;
        }
        const float down = -camera.rotation.Forward().y;
        const float across = std::sqrt(std::max(1.0f - down * down, 1e-6f));
        const float tanHalf = std::tan(camera.fieldOfViewY * 3.14159265f / 360.0f);
        const float fromTop = 0.5f - 0.5f * (down / across) / tanHalf;
        const ColorRgba over = frame.background.Evaluate(fromTop);
        const ColorRgba under = camera.background;
        frame.light.fogColor = {under.r + (over.r - under.r) * over.a, under.g + (over.g - under.g) * over.a,
                                under.b + (over.b - under.b) * over.a, 1.0f};
    }

    /// Young bursts that shake jolt the drawn camera, less the farther they are and fading
    /// over their first moments; the camera object itself stays where the logic put it.
    void ShakeTheCamera() {
        Vec3 jolt;
        for (const RenderParticles& burst : frame.particles) {
            if (burst.shake <= 0.0f || burst.age < 0.0f || burst.age >= shakeSeconds) {
                continue;
            }
            const float distance = (burst.origin - frame.camera.position).Magnitude();
            const float fade = 1.0f - burst.age / shakeSeconds;
            const float strength = burst.shake * fade * fade / (1.0f + distance / 10.0f);
            const float t = burst.age * 60.0f;
            jolt = jolt +
                   (frame.camera.rotation.Right() * std::sin(t * 1.3f) + frame.camera.rotation.Up() * std::cos(t * 1.7f)) *
                       strength;
        }
        frame.camera.position = frame.camera.position + jolt;
    }

    /// On-screen labels sit just in front of the camera, turned with it, so that they cover
    /// the view wherever it looks.
    void PlaceScreenLabels() {
        const RenderCamera& camera = frame.camera;
        const float distance = std::max(options.screenLabelDistance, camera.nearPlane * 2.0f);
        const float screenHeight = 2.0f * distance * std::tan(camera.fieldOfViewY * 3.14159265f / 360.0f);
        const float screenWidth = screenHeight * options.aspect;
        const Vec3 forward = camera.rotation.Forward();
        const Vec3 right = camera.rotation.Right();
        const Vec3 up = camera.rotation.Up();
        for (const TextLabel* label : screenLabels) {
            const Vec3 centre = camera.position + forward * distance +
                                right * ((label->screenPosition.x - 0.5f) * screenWidth) +
                                up * ((label->screenPosition.y - 0.5f) * screenHeight);
            const float height = label->height / 10.0f * screenHeight;
            AddShadowedLabel(label->text, centre, camera.rotation, height, label->color);
        }
    }

    const Scene& scene;
    const SceneViewOptions& options;
    RenderFrame& frame;
    bool hasCamera = false;
    bool hasBackground = false;
    std::vector<const TextLabel*> screenLabels;
    struct WorldLabel {
        const TextLabel* label;
        Vec3 position;
        Quat rotation;
    };
    std::vector<WorldLabel> worldLabels;
};

}  // namespace

void BuildSceneFrame(const Scene& scene, const SceneViewOptions& options, RenderFrame& frame) {
    // Starting from defaults matters because the walk writes only some fields, and none of the
    // camera's if it finds no camera. The `ui` list is not touched here.
    frame.camera = RenderCamera{};
    frame.light = RenderLight{};
    frame.meshes.clear();
    frame.lines.clear();
    frame.labels.clear();
    frame.sprites.clear();
    frame.particles.clear();
    frame.waters.clear();
    frame.decals.clear();
    frame.background = {};
    // The remainder is taken in double before narrowing, so a long-running game keeps fine time
    // steps in float: 3601.5 becomes 1.5. The value jumps back to 0 each hour.
    frame.time = static_cast<float>(std::fmod(scene.Time(), 3600.0));
    frame.shadowGroundY = 0.0f;
    Collector(scene, options, frame).Run();
}

}  // namespace tt
