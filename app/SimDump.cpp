/*
 * Turns the state of a running game into JSON: DescribeRun writes the settings of a run, and
 * DescribeFrame builds one object for a frame out of the smaller Describe functions. The game is
 * only read here; what is missing from the scene becomes null, an empty list or a default value,
 * so a frame's keys stay the same. The caller's DumpState carries ball ids and the last player
 * found from frame to frame, so one state has to serve all the frames of a run.
 */
#include "app/SimDump.h"

#include "app/RewardsDump.h"
#include "app/ShopDump.h"
#include "app/SoundDump.h"

#include "game/balls/Ball.h"
#include "game/levels/GameManager.h"
#include "game/hazards/Shark.h"
#include "game/opponents/AIController.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "platform/physics/Collider.h"
#include "platform/render/scene/ParticleEffect.h"
#include "game/screens/UIManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"

namespace tt {

namespace {

// No animator gives an empty object, the same as an animator without flags.
Json Flags(const Animator* animator) {
    Json flags = Json::object();
    if (animator != nullptr) {
        for (const auto& [name, value] : animator->Flags()) {
            flags[name] = value;
        }
    }
    return flags;
}

// `owner` is 0 for the player and k + 1 for the opponent at place k; `index` is the box's place in
// that owner's route.
Json DescribeBox(int owner, std::size_t index, const Box& box) {
    Json entry;
    entry["owner"] = owner;
    entry["index"] = index;
    const SceneObject* object = box.box.Get();
    // False both for an empty reference and for an object marked destroyed. The position below
    // needs only the pointer, so it can be present while this is false.
    entry["exists"] = object != nullptr && !object->IsDestroyed();
    entry["position"] = object != nullptr ? ToJson(object->Position()) : Json(nullptr);
    Json obstacles = Json::array();
    for (const ObjectRef& obstacle : box.obstacles) {
        if (const SceneObject* o = obstacle.Get()) {
            obstacles.push_back(o->name);
        }
    }
    entry["obstacles"] = obstacles;
    // Skips the same empty references as the loop above, so entry i here belongs to name i in
    // `obstacles`.
    Json obstaclePositions = Json::array();
    for (const ObjectRef& obstacle : box.obstacles) {
        if (const SceneObject* o = obstacle.Get()) {
            obstaclePositions.push_back(ToJson(o->Position()));
        }
    }
    entry["obstaclePositions"] = obstaclePositions;
    // Counts every direct child of "BallParent", whatever its name; a box without that child holds
    // 0.
    const SceneObject* ballParent = object != nullptr ? object->FindChild("BallParent") : nullptr;
    entry["ballsInside"] = ballParent != nullptr ? ballParent->ChildCount() : 0;
    return entry;
}

// Looks at direct children only, and leaves out destroyed ones that are still in the list.
int CountNamed(const SceneObject& parent, const std::string& name) {
    int count = 0;
    for (const auto& child : parent.Children()) {
        count += child->name == name && !child->IsDestroyed() ? 1 : 0;
    }
    return count;
}

/// Where the children of this name stand, in order.
Json PositionsOfNamed(const SceneObject& parent, const std::string& name) {
    // Uses the same filter as CountNamed, so the list is as long as that count.
    Json positions = Json::array();
    for (const auto& child : parent.Children()) {
        if (child->name == name && !child->IsDestroyed()) {
            positions.push_back(ToJson(child->Position()));
        }
    }
    return positions;
}

/// The object's place in the hierarchy: the names from the top down, joined by '/'.
std::string PathOf(const SceneObject& object) {
    std::string path = object.name;
    // Stops before the object that has no parent, so the scene's root stays out of the path. A
    // label under root, UI and GameScreen becomes "UI/GameScreen/LevelText".
    for (const SceneObject* up = object.Parent(); up != nullptr && up->Parent() != nullptr; up = up->Parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

/// Where a character stands among its siblings (the player's: the selected character).
int SiblingIndex(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    if (parent == nullptr) {
        return -1;
    }
    // Compares addresses, since siblings may share a name. Destroyed siblings still take up a
    // place here, unlike in CountNamed.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        if (&parent->Child(i) == &object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads the label on the first child of "NickCanvas". The child count is tested before Child(0),
// and any missing link gives an empty string.
Json Nickname(const SceneObject& self) {
    const SceneObject* canvas = self.FindChild("NickCanvas");
    const TextLabel* label = canvas != nullptr && canvas->ChildCount() > 0 ? canvas->Child(0).GetComponent<TextLabel>() : nullptr;
    return label != nullptr ? label->text : "";
}

/// What the player and the opponents have in common.
Json DescribeCharacter(const CharacterCore& character) {
    Json out;
    const SceneObject& self = character.Object();
    out["position"] = ToJson(self.Position());
    out["rotation"] = ToJson(self.Rotation().EulerAngles());
    out["isActive"] = self.IsActiveInHierarchy();
    out["throwForce"] = character.throwForce;
    out["currentBoxIndex"] = character.currentBoxIndex;
    out["ballCount"] = character.ballCount;
    out["canBallThrown"] = character.canBallThrown;
    out["isNewBallReady"] = character.isNewBallReady;
    out["isBallThrown"] = character.isBallThrown;
    out["isWon"] = character.isWon;
    out["moveToNextBox"] = character.moveToNextBox;
    out["hasReachedToNextBox"] = character.hasReachedToNextBox;
    out["stackCount"] = character.stackCount;
    out["isCollidedWithObstacle"] = character.isCollidedWithObstacle;
    out["obstacleTargetPos"] = ToJson(character.obstacleTargetPos);
    out["isCollidedWithTNT"] = character.isCollidedWithTNT;
    out["tntTargetPos"] = ToJson(character.tntTargetPos);
    // Written as a place in the character's route, so it can be compared with `currentBoxIndex`.
    out["previousBoxIndex"] = character.IndexInRoute(character.previousBox);
    const SceneObject* block = character.currentStackBlock.Get();
    // The stack is found through its current block: all siblings with the same name count, the
    // block itself included. Without a block or a parent the count is 0, and `stackBlockPositions`
    // below is empty under the same condition.
    out["stackBlocks"] = block != nullptr && block->Parent() != nullptr ? CountNamed(*block->Parent(), block->name) : 0;
    out["nickname"] = Nickname(self);
    out["animation"] = Flags(character.animator.Get());
    out["stackBlockPositions"] =
        block != nullptr && block->Parent() != nullptr ? PositionsOfNamed(*block->Parent(), block->name) : Json::array();
    return out;
}

// Adds the player's own fields to the shared ones, so both kinds of character keep the same keys
// for what they have in common.
Json DescribePlayer(const PlayerController& player) {
    Json out = DescribeCharacter(player);
    out["comboCount"] = player.comboCount;
    out["isSwimming"] = player.isSwimming;
    out["characterIndex"] = SiblingIndex(player.Object());
    return out;
}

Json DescribeOpponent(const AIController& opponent) {
    Json out = DescribeCharacter(opponent);
    out["opponentIndex"] = opponent.opponentIndex;
    out["isInputEntered"] = opponent.isInputEntered;
    out["isSuper"] = opponent.isSuper;
    return out;
}

Json DescribeShark(const Shark& shark) {
    Json out;
    out["position"] = ToJson(shark.Object().Position());
    out["pointIndex"] = shark.pointIndex;
    out["isAttacked"] = shark.isAttacked;
    out["isReachedToTarget"] = shark.isReachedToTarget;
    out["canAttack"] = shark.canAttack;
    out["isOnce"] = shark.isOnce;
    const SceneObject* target = shark.currentTarget.Get();
    // Both branches are wrapped in Json because the two sides of the conditional need one type.
    out["currentTarget"] = target != nullptr ? Json(target->name) : Json(nullptr);
    Json targets = Json::array();
    // Empty references are skipped, so a name's place in this list can differ from its place in
    // the shark's own.
    for (const ObjectRef& ref : shark.targets) {
        if (const SceneObject* object = ref.Get()) {
            targets.push_back(object->name);
        }
    }
    out["targets"] = targets;
    out["rotation"] = ToJson(shark.Object().Rotation().EulerAngles());
    out["animation"] = Flags(shark.animator.Get());
    return out;
}

/// The screens of the screen manager that are shown, by the manager's field names.
Json ShownScreens(const UIManager* ui) {
    Json shown = Json::array();
    if (ui == nullptr) {
        return shown;
    }
    // Holds pointers to the manager's references, so none is copied. The order here is the order
    // of the names in the dump.
    const std::pair<const char*, const ObjectRef*> screens[] = {
        {"startScreen", &ui->startScreen},   {"instructionScreen", &ui->instructionScreen},
        {"gameScreen", &ui->gameScreen},     {"optionsScreen", &ui->optionsScreen},
        {"failScreen", &ui->failScreen},     {"rankingTablePanel", &ui->rankingTablePanel},
        {"wonScreen", &ui->wonScreen},       {"shopScreen", &ui->shopScreen},
        {"pauseScreen", &ui->pauseScreen}};
    for (const auto& [name, screen] : screens) {
        // Tests the whole hierarchy: a screen that is switched on under a hidden parent is not
        // listed.
        if (const SceneObject* object = screen->Get(); object != nullptr && object->IsActiveInHierarchy()) {
            shown.push_back(name);
        }
    }
    return shown;
}

/// Every label of the interface, shown or not, by its path from the canvas
/// ("UI/GameScreen/LevelText"), with the text it shows; `screens` says which are shown.
void AddLabels(const SceneObject& object, const std::string& path, Json& labels) {
    // Leaves out everything below a destroyed object as well.
    if (object.IsDestroyed()) {
        return;
    }
    // The first call passes an empty path, so the canvas name starts the path without a leading
    // slash.
    const std::string here = path.empty() ? object.name : path + "/" + object.name;
    // A label counts as part of the interface only if its object also has a RectTransform.
    if (const TextLabel* label = object.GetComponent<TextLabel>(); label != nullptr && object.GetComponent<RectTransform>()) {
        // Labels with equal paths share one key, and the one visited last sets its text.
        labels[here] = label->ShownText();
    }
    for (const auto& child : object.Children()) {
        AddLabels(*child, here, labels);
    }
}

Json StoreContents(const KeyValueStore& store) {
    Json contents = Json::object();
    for (const StoreEntry& entry : store.Entries()) {
        // The generic lambda is instantiated for each type an entry can hold, so a number stays a
        // number in the JSON and a string a string.
        std::visit([&](const auto& value) { contents[entry.key] = value; }, entry.value);
    }
    return contents;
}

}  // namespace

// Gives a ball the same number in every frame, so it can be followed through the dump. A ball seen
// for the first time takes `next`, which only rises: if it takes 5 and is later gone, the
// following new ball gets 6, not 5 again.
int BallIds::IdOf(const SceneObject& ball) {
    // Forgets balls that are gone, so the list doesn't grow with every ball ever thrown.
    std::erase_if(known, [](const auto& entry) { return !entry.first.IsAlive(); });
    for (const auto& [ref, id] : known) {
        if (ref.Get() == &ball) {
            return id;
        }
    }
    // The reference is built from a non-const object; here it serves only to recognise the ball
    // again.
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
    out["audio"] = run.audio;
    return out;
}

// Describes the scene as it stands at the call; the engine must have an active scene. The game is
// taken as const, but `state` is updated: new balls get ids and the player reference is refreshed.
Json DescribeFrame(const Engine& engine, long long frame, DumpState& state) {
    BallIds& ids = state.ballIds;
    const Scene& scene = *engine.ActiveScene();
    Json out;
    out["frame"] = frame;
    out["time"] = scene.Time();
    out["scene"] = scene.Name();

    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    Json game;
    // In a scene without a manager all four flags read false rather than being left out.
    game["isGameStarted"] = manager != nullptr && manager->isGameStarted;
    game["isGameFinished"] = manager != nullptr && manager->isGameFinished;
    game["isPlayerWon"] = manager != nullptr && manager->isPlayerWon;
    game["isPlayerFailed"] = manager != nullptr && manager->isPlayerFailed;
    out["game"] = game;

    // Remembers the player whenever the search finds one. In frames where it finds none, the
    // stored reference still describes that player for as long as it resolves.
    if (PlayerController* active = scene.FindObjectOfType<PlayerController>()) {
        state.player = ComponentRef<PlayerController>(active);
    }
    const PlayerController* player = state.player.Get();
    out["player"] = player != nullptr ? DescribePlayer(*player) : Json(nullptr);
    Json opponents = Json::array();
    if (manager != nullptr && manager->levelController) {
        for (const auto& ref : manager->levelController->opponents) {
            if (const AIController* opponent = ref.Get()) {
                opponents.push_back(DescribeOpponent(*opponent));
            }
        }
    }
    out["opponents"] = opponents;

    Json balls = Json::array();
    for (const Ball* ball : scene.FindObjectsOfType<Ball>()) {
        const SceneObject& object = ball->Object();
        Json entry;
        entry["id"] = ids.IdOf(object);
        entry["ownerIndex"] = ball->ownerIndex;
        entry["position"] = ToJson(object.Position());
        // A ball without a body has null velocity, mass 0 and no gravity.
        const Rigidbody* body = object.GetComponent<Rigidbody>();
        entry["velocity"] = body != nullptr ? ToJson(body->Velocity()) : Json(nullptr);
        entry["mass"] = body != nullptr ? body->Mass() : 0.0f;
        entry["useGravity"] = body != nullptr && body->UsesGravity();
        const Collider* collider = object.GetComponent<Collider>();
        entry["isTrigger"] = collider != nullptr && collider->IsTrigger();
        entry["isThrown"] = ball->isThrown;
        entry["isCollected"] = ball->isCollected;
        balls.push_back(entry);
    }
    out["balls"] = balls;

    // The player's route comes first, then the opponents' routes in list order.
    Json boxes = Json::array();
    if (player != nullptr) {
        const auto& route = player->Route();
        for (std::size_t i = 0; i < route.size(); ++i) {
            boxes.push_back(DescribeBox(0, i, route[i]));
        }
    }
    if (manager != nullptr && manager->levelController) {
        const auto& opponents = manager->levelController->opponents;
        for (std::size_t k = 0; k < opponents.size(); ++k) {
            // The owner number comes from the place in the list, so an empty entry shifts nobody:
            // the opponent at place 2 is owner 3 even if place 1 is empty.
            if (const AIController* opponent = opponents[k].Get()) {
                const auto& route = opponent->Route();
                for (std::size_t i = 0; i < route.size(); ++i) {
                    boxes.push_back(DescribeBox(static_cast<int>(k) + 1, i, route[i]));
                }
            }
        }
    }
    out["boxes"] = boxes;

    const SceneObject* ocean = manager != nullptr ? manager->ocean.Get() : nullptr;
    // Null while the ocean is hidden, whereas the follower below is written whether or not it is
    // active.
    out["water"] = ocean != nullptr && ocean->IsActiveInHierarchy() ? ToJson(ocean->Position()) : Json(nullptr);
    const Shark* shark = scene.FindObjectOfType<Shark>();
    out["shark"] = shark != nullptr ? DescribeShark(*shark) : Json(nullptr);

    const SceneObject* follower = manager != nullptr ? manager->defaultFollower.Get() : nullptr;
    out["follower"] = follower != nullptr ? ToJson(follower->Position()) : Json(nullptr);

    // These are the points the line holds, even when its object is hidden; `trajectoryShown`
    // further down tells whether they can be seen.
    Json trajectory = Json::array();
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
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    out["screens"] = ShownScreens(ui);
    Json labels = Json::object();
    // Starts only from canvases directly under the root, so the nickname labels on characters
    // standing outside them are not listed here.
    for (const auto& top : scene.Root().Children()) {
        if (top->GetComponent<Canvas>() != nullptr) {
            AddLabels(*top, "", labels);
        }
    }
    out["labels"] = labels;
    // No screen manager and a manager without a field both end as null, and the dropdown below
    // follows the same rule.
    const InputField* field = ui != nullptr ? ui->nicknameInputfield.Get() : nullptr;
    out["inputField"] = field == nullptr ? Json(nullptr)
                                         : Json{{"text", field->Text()},
                                                {"placeholder", field->placeholder ? field->placeholder->text : ""},
                                                {"isFocused", field->IsFocused()}};
    const Dropdown* dropdown = ui != nullptr ? ui->flagsDropdown.Get() : nullptr;
    out["dropdown"] = dropdown == nullptr ? Json(nullptr) : Json{{"index", dropdown->Value()}, {"isOpen", dropdown->IsOpen()}};
    out["store"] = StoreContents(engine.Store());
    out["sounds"] = DescribeSounds(engine);
    out["mix"] = DescribeMix(engine);
    out["gradient"] = DescribeGradient(scene);
    out["shop"] = DescribeShop(engine);

    out["ranking"] = DescribeRanking(scene);
    out["wheel"] = DescribeWheel(scene);
    out["popups"] = DescribePopups(scene);

    Json events = Json::array();
    for (const FrameEvent& event : engine.events.Events()) {
        events.push_back({{"kind", event.kind}, {"name", event.name}});
    }
    out["events"] = events;

    // The search is used only when there is no manager. With a manager whose camera reference is
    // empty, the result is null and no other camera is tried.
    const Camera* camera = manager != nullptr ? manager->mainCam.Get() : scene.FindObjectOfType<Camera>();
    if (camera != nullptr) {
        const ColorRgba c = camera->backgroundColor;
        out["camera"] = {{"backgroundColor", Json::array({c.r, c.g, c.b, c.a})},
                         {"clearMode", camera->isSkyClear ? "sky" : "color"}};
    } else {
        out["camera"] = nullptr;
    }
    const DrawTrajectory* preview = DrawTrajectory::instance.Get();
    const LineRenderer* previewLine = preview != nullptr ? preview->lineRenderer.Get() : nullptr;
    // Takes an active object and at least one point, so a line that is switched on but empty
    // counts as not shown.
    out["trajectoryShown"] = previewLine != nullptr && previewLine->Object().IsActiveInHierarchy() &&
                             !previewLine->Positions().empty();
    // The `objects` key exists only when the state asks for it, since it lists the whole scene in
    // every frame.
    if (state.isDescribingObjects) {
        Json objects = Json::array();
        scene.ForEachObject([&](SceneObject& object) {
            if (&object != &scene.Root() && !object.IsDestroyed()) {
                objects.push_back({{"path", PathOf(object)},
                                   {"position", ToJson(object.Position())},
                                   {"active", object.IsActiveSelf()}});
            }
        });
        out["objects"] = objects;
    }
    return out;
}

}  // namespace tt
