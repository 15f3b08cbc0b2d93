/*
 * Describes a run and its single frames as JSON, without advancing the game. DescribeFrame looks
 * up the game and interface managers once and passes them to helpers that each add their own keys
 * to one object, so the order of those calls is the order of the keys. Components write their own
 * state through JsonStateWriter, and parts that are absent mostly become null or an empty list.
 * DumpState lives across frames: it holds the ball numbers and the last player found, so the same
 * one has to be passed for the whole run.
 */
#include "app/session/SimDump.h"

#include "app/session/JsonStateWriter.h"
#include "game/audio/AudioManager.h"
#include "game/balls/Ball.h"
#include "game/hazards/Shark.h"
#include "game/levels/GameManager.h"
#include "game/opponents/AIController.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "game/score/ComboPopup.h"
#include "game/screens/PlayerRanker.h"
#include "game/screens/SpinWheel.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderMath.h"
#include "game/screens/UIManager.h"
#include "game/shop/ShopManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/ParticleEffect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

bool IsShown(const SceneObject* object) { return object != nullptr && object->IsActiveInHierarchy(); }

/// The object's place in the hierarchy: the names from the top down, joined by '/'.
std::string PathOf(const SceneObject& object) {
    std::string path = object.name;
    for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

/// Every label of the interface, shown or not, by its path from the canvas
/// ("UI/GameScreen/LevelText"), with the text it shows.
void AddLabels(const SceneObject& object, const std::string& path, Json& labels) {
    // Returning here skips the whole branch below a destroyed object, not just its own label.
    if (object.IsDestroyed()) {
        return;
    }
    // The first call passes an empty path, so the canvas's name stands without a leading slash.
    // Labels with the same path share one key, and the one visited last stays.
    const std::string here = path.empty() ? object.name : path + "/" + object.name;
    if (const TextLabel* label = object.GetComponent<TextLabel>();
        label != nullptr && object.GetComponent<RectTransform>()) {
        labels[here] = label->ShownText();
    }
    for (const auto& child : object.Children()) {
        AddLabels(*child, here, labels);
    }
}

Json StoreContents(const KeyValueStore& store) {
    Json contents = Json::object();
    for (const StoreEntry& entry : store.Entries()) {
        // The visit passes the stored value in its own type, so numbers and text remain distinct
        // in the JSON.
        std::visit([&](const auto& value) { contents[entry.key] = value; }, entry.value);
    }
    return contents;
}

/// What a component writes of itself, or null when there is none.
template <class T>
Json StateOrNull(const T* component) {
    return component != nullptr ? StateOf(*component) : Json(nullptr);
}

/// A list of what each component writes of itself.
template <class T>
Json StatesOf(const std::vector<T*>& components) {
    Json list = Json::array();
    // The pointers are dereferenced unchecked, so callers must leave out null ones first.
    for (const T* component : components) {
        list.push_back(StateOf(*component));
    }
    return list;
}

// Each part of a frame line adds its keys to `out`, in the dump's order.

/// The race's flags, the characters, the balls and every box of every route.
void AddRace(const Scene& scene, const GameManager* manager, DumpState& state, Json& out) {
    if (manager != nullptr) {
        out["game"] = StateOf(*manager);
    } else {
        // No race in this scene (the shop): none has begun.
        out["game"] = {
            {"isGameStarted", false}, {"isGameFinished", false}, {"isPlayerWon", false}, {"isPlayerFailed", false}};
    }
    // The reference is replaced only when the search finds a player. In a frame where it finds
    // none, the one from an earlier frame is still described, as long as the reference yields it.
    if (PlayerController* active = scene.FindObjectOfType<PlayerController>()) {
        state.player = ComponentRef<PlayerController>(active);
    }
    const PlayerController* player = state.player.Get();
    out["player"] = StateOrNull(player);
    std::vector<const AIController*> opponents;
    if (manager != nullptr && manager->levelController) {
        for (const auto& ref : manager->levelController->opponents) {
            // Empty references are kept as null so that an opponent's place in this list stays its
            // number. If the second of three is gone, "opponents" has two entries, but the boxes
            // still carry owners 1 and 3.
            opponents.push_back(ref.Get());
        }
    }
    Json opponentStates = Json::array();
    for (const AIController* opponent : opponents) {
        if (opponent != nullptr) {
            opponentStates.push_back(StateOf(*opponent));
        }
    }
    out["opponents"] = opponentStates;

    Json balls = Json::array();
    for (const Ball* ball : scene.FindObjectsOfType<Ball>()) {
        Json entry;
        // The id is set before the ball writes its state, so it comes first among the entry's
        // keys.
        entry["id"] = state.ballIds.IdOf(ball->Object());
        JsonStateWriter writer(entry);
        ball->DescribeState(writer);
        balls.push_back(entry);
    }
    out["balls"] = balls;

    Json boxes = Json::array();
    // Owner 0 is the player and opponent k of the level's list is owner k + 1; the index is the
    // box's place in its route.
    const auto addRoute = [&](int owner, const std::vector<Box>& route) {
        for (std::size_t i = 0; i < route.size(); ++i) {
            Json entry;
            entry["owner"] = owner;
            entry["index"] = i;
            JsonStateWriter writer(entry);
            route[i].DescribeState(writer);
            boxes.push_back(entry);
        }
    };
    if (player != nullptr) {
        addRoute(0, player->Route());
    }
    for (std::size_t k = 0; k < opponents.size(); ++k) {
        if (opponents[k] != nullptr) {
            addRoute(static_cast<int>(k) + 1, opponents[k]->Route());
        }
    }
    out["boxes"] = boxes;
}

/// The water, the shark, the camera's target, the trajectory and the live effects.
void AddWorld(const Scene& scene, const GameManager* manager, Json& out) {
    const SceneObject* ocean = manager != nullptr ? manager->ocean.Get() : nullptr;
    // The water is null while the ocean is hidden, whereas the follower below is given whenever it
    // exists, shown or not.
    out["water"] = IsShown(ocean) ? ToJson(ocean->Position()) : Json(nullptr);
    out["shark"] = StateOrNull(scene.FindObjectOfType<Shark>());
    const SceneObject* follower = manager != nullptr ? manager->defaultFollower.Get() : nullptr;
    out["follower"] = follower != nullptr ? ToJson(follower->Position()) : Json(nullptr);
    Json trajectory = Json::array();
    // The points are listed even when the line's object is inactive; "trajectoryShown" in AddView
    // tells whether it can be seen.
    if (const DrawTrajectory* preview = DrawTrajectory::instance.Get()) {
        if (const LineRenderer* line = preview->lineRenderer.Get()) {
            for (Vec3 point : line->Positions()) {
                trajectory.push_back(ToJson(point));
            }
        }
    }
    out["trajectory"] = trajectory;
    Json effects = Json::array();
    for (const ParticleEffect* effect : scene.FindObjectsOfType<ParticleEffect>()) {
        effects.push_back({{"name", effect->Object().name}, {"position", ToJson(effect->Object().Position())}});
    }
    out["effects"] = effects;
}

/// The screens shown, every label, the nickname field and the flag choice.
void AddInterface(const Scene& scene, const UIManager* ui, Json& out) {
    Json screens = Json::array();
    if (ui != nullptr) {
        // With a list as its root the writer drops the keys and appends the bare values, so
        // "screens" is a plain list. The sounds are collected in the same way.
        JsonStateWriter writer(screens);
        ui->DescribeShownScreens(writer);
    }
    out["screens"] = screens;
    Json labels = Json::object();
    for (const auto& top : scene.Root().Children()) {
        // Only direct children of the scene's root are checked for a canvas. One nested deeper is
        // reached only through a canvas above it.
        if (top->GetComponent<Canvas>() != nullptr) {
            AddLabels(*top, "", labels);
        }
    }
    out["labels"] = labels;
    out["inputField"] = StateOrNull(ui != nullptr ? ui->nicknameInputfield.Get() : nullptr);
    out["dropdown"] = StateOrNull(ui != nullptr ? ui->flagsDropdown.Get() : nullptr);
}

/// The sound manager's sounds, and the rendered mix's level with a loopback device.
void AddSound(const Engine& engine, const Scene& scene, Json& out) {
    Json sounds = Json::array();
    if (const AudioManager* audio = scene.FindObjectOfType<AudioManager>()) {
        JsonStateWriter writer(sounds);
        audio->DescribeState(writer);
    }
    out["sounds"] = sounds;
    const AudioDevice* device = engine.Services().Find<AudioDevice>();
    // Other kinds of device, and no device at all, both give a null mix.
    if (device != nullptr && std::string_view(device->Kind()) == "loopback") {
        const MixLevel level = device->LastMixLevel();
        out["mix"] = {{"peak", level.peak}, {"rms", level.rms}};
    } else {
        out["mix"] = nullptr;
    }
}

/// The background gradient, the shop, the ranking, the wheel and the combo pop-ups, each while
/// it is there.
void AddPanels(const Scene& scene, const UIManager* ui, Json& out) {
    out["gradient"] = StateOrNull(scene.FindObjectOfType<GradientBackground>());
    const ShopManager* shop = scene.FindObjectOfType<ShopManager>();
    // A shop that is there but has not started yet counts as absent, as does the ranking below.
    out["shop"] = shop != nullptr && shop->HasStarted() ? StateOf(*shop) : Json(nullptr);

    const SceneObject* panel = ui != nullptr ? ui->rankingTablePanel.Get() : nullptr;
    const PlayerRanker* ranker = panel != nullptr ? panel->GetComponent<PlayerRanker>() : nullptr;
    // A ranker implies a panel, and a panel implies an interface manager, so ui can be used inside
    // without a check of its own.
    if (ranker != nullptr && IsShown(panel) && ranker->HasStarted()) {
        Json ranking = StateOf(*ranker);
        ranking["rankingNextBtn"] = IsShown(ui->rankingNextBtn.Get());
        out["ranking"] = ranking;
    } else {
        out["ranking"] = nullptr;
    }

    // The wheel's panel is hidden until its button opens it.
    const SpinWheel* wheel = scene.Root().GetComponentInChildren<SpinWheel>();
    if (ui != nullptr && wheel != nullptr && IsShown(ui->wonScreen.Get())) {
        Json state = StateOf(*wheel);
        // This second writer continues the object that StateOf returned, so the won screen's keys
        // join the wheel's own instead of forming a nested object.
        JsonStateWriter writer(state);
        ui->DescribeWonScreen(writer, wheel->Object().Parent());
        out["wheel"] = state;
    } else {
        out["wheel"] = nullptr;
    }

    std::vector<const ComboPopup*> popups;
    for (const ComboPopup* popup : scene.FindObjectsOfType<ComboPopup>()) {
        if (!popup->Object().IsDestroyed()) {
            popups.push_back(popup);
        }
    }
    out["popups"] = StatesOf(popups);
}

/// The main camera's clear and its view of a screen of `aspect`, and whether the trajectory line
/// shows.
void AddView(const Scene& scene, const GameManager* manager, float aspect, Json& out) {
    // The search is used only in a scene without a game manager. If the manager is there but has
    // no main camera, the result is null and no other camera is taken.
    const Camera* camera = manager != nullptr ? manager->mainCam.Get() : scene.FindObjectOfType<Camera>();
    if (camera != nullptr) {
        const ColorRgba c = camera->backgroundColor;
        const SceneObject& eye = camera->Object();
        // A default lens, used only for its near and far planes; field of view, position and
        // rotation come from the scene's camera.
        const RenderCamera lens;
        const Mat4 viewProjection = Mat4::Perspective(camera->fieldOfView, aspect, lens.nearPlane, lens.farPlane) *
                                    Mat4::View(eye.Position(), eye.Rotation());
        out["camera"] = {{"backgroundColor", Json::array({c.r, c.g, c.b, c.a})},
                         {"clearMode", camera->isSkyClear ? "sky" : "color"},
                         {"position", ToJson(eye.Position())},
                         {"fieldOfView", camera->fieldOfView},
                         {"aspect", aspect},
                         {"viewProjection", viewProjection.m}};
    } else {
        out["camera"] = nullptr;
    }
    const DrawTrajectory* preview = DrawTrajectory::instance.Get();
    const LineRenderer* previewLine = preview != nullptr ? preview->lineRenderer.Get() : nullptr;
    // Three things are needed: the line exists, its object is active along with its parents, and
    // it has at least one point.
    out["trajectoryShown"] =
        previewLine != nullptr && previewLine->Object().IsActiveInHierarchy() && !previewLine->Positions().empty();
}

/// Every scene object, active or not, depth first.
Json DescribeObjects(const Scene& scene) {
    Json objects = Json::array();
    scene.ForEachObject([&](SceneObject& object) {
        // The root is left out as an entry. "active" is the object's own switch, so an object
        // under a hidden parent can still say true.
        if (&object != &scene.Root() && !object.IsDestroyed()) {
            objects.push_back(
                {{"path", PathOf(object)}, {"position", ToJson(object.Position())}, {"active", object.IsActiveSelf()}});
        }
    });
    return objects;
}

}  // namespace

// Gives a ball the same number for as long as it lives. Numbers follow the order in which balls
// are first asked about, and since next only grows, a ball that has gone does not pass its number
// on. Entries of dead balls are erased first, which keeps the list as short as the set of live
// ones.
int BallIds::IdOf(const SceneObject& ball) {
    std::erase_if(known, [](const auto& entry) { return !entry.first.IsAlive(); });
    for (const auto& [ref, id] : known) {
        if (ref.Get() == &ball) {
            return id;
        }
    }
    // The cast is there only to build the reference; the ball itself is not changed here.
    known.emplace_back(ObjectRef(const_cast<SceneObject&>(ball)), next);
    return next++;
}

Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

Json DescribeRun(const RunDescription& run) {
    Json out;
    out["level"] = run.level;
    out["template"] = run.templateName;
    out["levelType"] = run.levelType;
    out["hasProjectory"] = run.hasProjectory;
    out["screen"] = Json::array({run.screenWidth, run.screenHeight});
    out["frameTime"] = run.frameTime;
    out["fixedStep"] = run.fixedStep;
    out["gravity"] = ToJson(run.gravity);
    out["seed"] = run.seed;
    out["solo"] = run.isSolo;
    out["autoplay"] = run.isAutoplay;
    // Unlike "solo" and "autoplay", this key is written only when it is true, so readers must take
    // its absence as false.
    if (run.isPersonPlay) {
        out["person"] = true;
    }
    out["audio"] = run.audio;
    return out;
}

// The engine must have an active scene, since it is dereferenced without a check; the two managers
// may be missing, and the helpers handle null for both.
Json DescribeFrame(const Engine& engine, long long frame, DumpState& state) {
    const Scene& scene = *engine.ActiveScene();
    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    Json out;
    out["frame"] = frame;
    out["time"] = scene.Time();
    out["scene"] = scene.Name();
    AddRace(scene, manager, state, out);
    AddWorld(scene, manager, out);
    AddInterface(scene, ui, out);
    out["store"] = StoreContents(engine.Store());
    AddSound(engine, scene, out);
    AddPanels(scene, ui, out);
    Json events = Json::array();
    for (const FrameEvent& event : engine.events.Events()) {
        events.push_back({{"kind", event.kind}, {"name", event.name}});
    }
    out["events"] = events;
    AddView(scene, manager, state.aspect, out);
    // The full object list is added only on request, as it walks the whole scene and builds a path
    // for each object by climbing its parents.
    if (state.isDescribingObjects) {
        out["objects"] = DescribeObjects(scene);
    }
    return out;
}

}  // namespace tt
