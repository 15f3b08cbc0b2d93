/*
 * Builds a play scene in code, with levels laid out from plain structs, and steps it frame by
 * frame for the game's tests. Load wraps each layout in a template, and the engine gets the scene
 * from BuildPlayScene, which hands those templates to the level creator. Objects get fixed names,
 * such as Box0 or Opp1Box0_Obstacle2, and the accessors find many of them again by name, so both
 * halves must change together. The input helpers set the engine's pointer and run a frame, and the
 * ball helpers run frames until a ball has landed or hit. Events gather in a recorder until they
 * are cleared.
 */
#include "GameFixture.h"

#include <cmath>
#include <sstream>

#include "game/audio/AudioManager.h"
#include "game/audio/OptionsManager.h"
#include "game/audio/Vibrations.h"
#include "game/balls/Ball.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelCreator.h"
#include "game/levels/PlayerParent.h"
#include "game/opponents/AIController.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "game/presentation/WaterSplashes.h"
#include "game/score/Score.h"
#include "game/screens/UIManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SilentAudio.h"
#include "platform/core/Animator.h"
#include "platform/haptics/HapticsDevice.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/render/scene/ScalePop.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {

// Marks the built object with the template it came from. shared_from_this works only while a
// shared_ptr owns the template, which is how MakeTemplate creates it.
SceneObject& LambdaTemplate::Build(Scene& scene, SceneObject* parent) const {
    SceneObject& top = build(scene, parent);
    top.source = shared_from_this();
    return top;
}

TemplateRef MakeTemplate(std::string name, LambdaTemplate::Builder build) {
    TemplateRef ref;
    // Copied before the name is moved into the template below; the other way round, the reference
    // could end up with an empty name.
    ref.name = name;
    ref.resolved = std::make_shared<LambdaTemplate>(std::move(name), std::move(build));
    return ref;
}

// The list is made on the first call and lives until the program ends, so the reference may be
// kept. BuildPlayScene turns each name into one Sound, so a name added here also gets a source in
// the test scene.
const std::vector<std::string>& GameSoundNames() {
    // Every sound the game asks the scene for, and the throw's readiness cues.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(AudioManager::gameSoundNames.begin(), AudioManager::gameSoundNames.end());
        all.insert(all.end(), {"BallReady", "NotReady"});
        return all;
    }();
    return names;
}

namespace {

// Position and scale are relative to the parent. The builders hold on to the returned references
// while they create more objects, so they rely on the scene not moving its objects in memory.
SceneObject& Child(Scene& scene, SceneObject& parent, std::string name, Vec3 localPosition, Vec3 localScale = Vec3::One()) {
    SceneObject& object = scene.CreateObject(std::move(name), &parent);
    object.localPosition = localPosition;
    object.localScale = localScale;
    return object;
}

// Sets no size: callers give the box its extent through the object's scale, as with the ground's
// 60 by 1 by 200.
Collider& AddBoxCollider(SceneObject& object, bool isTrigger = false) {
    Collider& collider = object.AddComponent<Collider>();
    collider.shape = "box";
    collider.isTrigger = isTrigger;
    return collider;
}

// The label gets an object of its own under the parent, so its text can be found by name and
// hidden by switching that object off.
TextLabel& AddLabel(Scene& scene, SceneObject& parent, std::string name, std::string text = "") {
    SceneObject& object = Child(scene, parent, std::move(name), Vec3::Zero());
    TextLabel& label = object.AddComponent<TextLabel>();
    label.text = std::move(text);
    return label;
}

}  // namespace

// The engine's scene builder holds this fixture's address, so the fixture must stay where it is
// for as long as the engine lives. No scene is built yet: the templates made here have to exist
// before Load asks for one.
GameFixture::GameFixture()
    : audioDevice(std::make_unique<SilentAudio>(TT_CONTENT_DIR)),
      engine(store, [this](Engine& e, const std::string& name) { return BuildPlayScene(e, name); }) {
    // Both devices belong to the fixture and are registered before any scene exists, so components
    // can find them from their first start-up on.
    engine.Services().Provide<AudioDevice>(*audioDevice);
    engine.Services().Provide<HapticsDevice>(haptics);
    engine.SetOutput(&recorder);
    // The sphere's radius of 0.5 is scaled by the object's 0.5, so a ball reaches 0.25 from its
    // centre. The drop and hit distances further down count on that.
    ballPrefab = MakeTemplate("templates/ball", [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& ball = scene.CreateObject("Ball", parent);
        ball.localScale = {0.5f, 0.5f, 0.5f};
        ball.AddComponent<Rigidbody>().mass = 1.0f;
        Collider& collider = ball.AddComponent<Collider>();
        collider.shape = "sphere";
        collider.radius = 0.5f;
        ball.AddComponent<Ball>();
        ball.AddComponent<ScalePop>();
        return ball;
    });
    stackBlockPrefab = MakeTemplate("templates/stack_block", [](Scene& scene, SceneObject* parent) -> SceneObject& {
        return scene.CreateObject("StackBlock", parent);
    });
    // The returned lambda copies the pointer, not the text, which is fine because the names passed
    // in are string literals. Each effect is a bare named object, enough for CountAlive to tell
    // whether it was spawned.
    auto effect = [](const char* name) {
        return [name](Scene& scene, SceneObject* parent) -> SceneObject& { return scene.CreateObject(name, parent); };
    };
    confettiPrefab = MakeTemplate("templates/effects/confetti", effect("ConfettiEffect"));
    boxClearPrefab = MakeTemplate("templates/effects/box_clear", effect("BoxClearEffect"));
    explosionPrefab = MakeTemplate("templates/effects/explosion", effect("ExplosionEffect"));
    ballReadyPrefab = MakeTemplate("templates/effects/ball_ready", effect("BallReadyEffect"));
    emptyPressPrefab = MakeTemplate("templates/effects/empty_press", effect("EmptyPressEffect"));
}

GameFixture::~GameFixture() = default;

void GameFixture::Load(std::vector<LevelLayout> levels) {
    // Stored before the templates are made, because they keep only an index and read levelLayouts
    // when a level is actually built. A later Load therefore has to replace the layouts and the
    // templates together.
    levelLayouts = std::move(levels);
    levelTemplates.clear();
    for (std::size_t i = 0; i < levelLayouts.size(); ++i) {
        // Levels are named from 1, so layout 0 becomes "levels/1".
        levelTemplates.push_back(
            MakeTemplate("levels/" + std::to_string(i + 1), [this, i](Scene& scene, SceneObject* parent) -> SceneObject& {
                return BuildLevel(scene, parent, levelLayouts[i]);
            }));
    }
    engine.LoadScene("MainLevel");
    // Play calls StartGame right after Load with no frame in between, so pending start-ups are run
    // here and not left to the first frame.
    scene().StartPending();
}

// Starts the race by a direct call, without any press on the start screen.
void GameFixture::Play(const LevelLayout& level) {
    Load(level);
    gameManager().StartGame();
}

// Objects are created in an order that matters where the comments below say so. References between
// them are filled in once both ends exist, which is why some components are added early and wired
// much later.
std::unique_ptr<Scene> GameFixture::BuildPlayScene(Engine& e, const std::string& name) {
    auto made = std::make_unique<Scene>(e, name);
    // Physics is given the same frameTime that RunSeconds divides by, so simulated time and frame
    // counts stay in step.
    PhysicsSystem::AddTo(*made, frameTime, gravity);
    Scene& s = *made;

    // Sound first, as in the content: the sources and the stored sound switch are there before
    // the level's start-up plays anything.
    SceneObject& audioObject = s.CreateObject("AudioManager");
    AudioManager& sounds = audioObject.AddComponent<AudioManager>();
    for (const std::string& sound : GameSoundNames()) {
        // As the content has them: the opponents' sounds play the player's clips from where
        // they happen; the themes loop and duck under the two jingles.
        const bool isOpponents = sound.starts_with("Opponent");
        Sound entry;
        entry.name = sound;
        // "Opponent" has 8 letters, so substr(8) leaves the player's sound name: a name OpponentX
        // plays sounds/X.ogg. OpponentTNT is the exception, as its clip is called TNT_Sound.
        entry.clip = "sounds/" + (isOpponents ? (sound == "OpponentTNT" ? "TNT_Sound" : sound.substr(8)) : sound) + ".ogg";
        entry.isMusic = sound.ends_with("Theme");
        entry.loop = entry.isMusic;
        entry.ducksMusic = sound == "Victory" || sound == "Defeat";
        entry.isPositional = isOpponents;
        // The themes get no variance in volume or pitch; the other sounds keep the defaults of
        // Sound.
        if (entry.isMusic) {
            entry.volumeVariance = 0.0f;
            entry.pitchVariance = 0.0f;
        }
        sounds.sounds.push_back(entry);
    }
    // Created here for its place in the order. Its four buttons are set further down, once the
    // options screen they belong to has been made.
    OptionsManager& options = s.CreateObject("OptionsManager").AddComponent<OptionsManager>();

    SceneObject& cameraObject = s.CreateObject("Main Camera");
    cameraObject.localPosition = {0.0f, 10.0f, -10.0f};
    Camera& mainCamera = cameraObject.AddComponent<Camera>();

    // Stands exactly where the camera does, so the two positions agree when the scene starts.
    SceneObject& followObject = s.CreateObject("CameraFollower");
    followObject.localPosition = {0.0f, 10.0f, -10.0f};

    SceneObject& oceanObject = s.CreateObject("Ocean");
    oceanObject.localPosition = {0.0f, 1.0f, 60.0f};
    // Starts switched off. The game manager and the splashes still get a reference to it below, so
    // they can reach it without a search.
    oceanObject.SetActive(false);

    SceneObject& lineObject = s.CreateObject("TrajectoryLine");
    lineObject.SetActive(false);
    LineRenderer& lineRenderer = lineObject.AddComponent<LineRenderer>();

    // The screens before the game manager, as in the content: the first launch's instructions
    // see the store before the score's start-up writes the level counter.
    SceneObject& uiObject = s.CreateObject("UI");
    UIManager& screens = uiObject.AddComponent<UIManager>();
    SceneObject& startScreen = Child(s, uiObject, "StartScreen", Vec3::Zero());
    SceneObject& nickname = Child(s, startScreen, "NicknameField", Vec3::Zero());
    InputField& field = nickname.AddComponent<InputField>();
    field.textComponent = ComponentRef<TextLabel>(&AddLabel(s, nickname, "Text"));
    field.placeholder = ComponentRef<TextLabel>(&AddLabel(s, nickname, "Placeholder", "Nickname"));
    SceneObject& flags = Child(s, startScreen, "FlagDropdown", Vec3::Zero());
    Dropdown& dropdown = flags.AddComponent<Dropdown>();
    // The options keep this order, so index 0 is Austria and index 3 is Denmark. The two paths of
    // an option differ only in the leading slash.
    for (const char* country : {"Austria", "Brazil", "Chile", "Denmark"}) {
        dropdown.options.push_back(
            {country, AssetPath{std::string("flags/") + country + ".png", std::string("/flags/") + country + ".png"}});
    }
    dropdown.captionText = ComponentRef<TextLabel>(&AddLabel(s, flags, "Label"));
    SceneObject& instructionScreen = Child(s, uiObject, "InstructionScreen", Vec3::Zero());
    // Of the full screens only StartScreen is left active. The others start hidden, so a test that
    // finds one active knows that the game opened it.
    instructionScreen.SetActive(false);
    SceneObject& gameScreen = Child(s, uiObject, "GameScreen", Vec3::Zero());
    gameScreen.SetActive(false);
    AddLabel(s, gameScreen, "LevelText", "Level 0");
    SceneObject& diamondObject = Child(s, gameScreen, "DiamondObject", Vec3::Zero());
    SceneObject& icon = Child(s, diamondObject, "Icon", Vec3::Zero());
    // A dash is no number, so a test can tell a count the game has filled in from one it never
    // touched.
    AddLabel(s, icon, "Count", "-");
    TextLabel& waterNotice = AddLabel(s, gameScreen, "WaterRisingText", "Water is rising!");
    // Only the label's own object is switched off, so the notice stays hidden even when the game
    // screen around it is shown.
    waterNotice.Object().SetActive(false);
    SceneObject& failScreen = Child(s, uiObject, "FailScreen", Vec3::Zero());
    failScreen.SetActive(false);
    SceneObject& wonScreen = Child(s, uiObject, "WonScreen", Vec3::Zero());
    wonScreen.SetActive(false);
    SceneObject& rankingPanel = Child(s, uiObject, "RankingPanel", Vec3::Zero());
    rankingPanel.SetActive(false);
    SceneObject& optionsScreen = Child(s, uiObject, "OptionsScreen", Vec3::Zero());
    optionsScreen.SetActive(false);
    options.audioTickBtn = ObjectRef(Child(s, optionsScreen, "SoundTick", Vec3::Zero()));
    options.audioCloseBtn = ObjectRef(Child(s, optionsScreen, "SoundClose", Vec3::Zero()));
    options.vibrationTickBtn = ObjectRef(Child(s, optionsScreen, "VibrationTick", Vec3::Zero()));
    options.vibrationCloseBtn = ObjectRef(Child(s, optionsScreen, "VibrationClose", Vec3::Zero()));
    SceneObject& diamondContent = Child(s, uiObject, "DiamondContent", Vec3::Zero());
    AddLabel(s, diamondContent, "Title", "Earned");
    AddLabel(s, diamondContent, "Amount", "-");
    // Wired only now that every screen exists; a screen added above also needs its reference set
    // here.
    screens.startScreen = ObjectRef(startScreen);
    screens.instructionScreen = ObjectRef(instructionScreen);
    screens.nicknameInputfield = ComponentRef<InputField>(&field);
    screens.flagsDropdown = ComponentRef<Dropdown>(&dropdown);
    screens.gameScreen = ObjectRef(gameScreen);
    screens.failScreen = ObjectRef(failScreen);
    screens.wonScreen = ObjectRef(wonScreen);
    screens.optionsScreen = ObjectRef(optionsScreen);
    screens.rankingTablePanel = ObjectRef(rankingPanel);
    screens.diamondContent = ObjectRef(diamondContent);
    screens.waterRisingText = ComponentRef<TextLabel>(&waterNotice);

    SceneObject& managerObject = s.CreateObject("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    manager.mainCam = ComponentRef<Camera>(&mainCamera);
    manager.defaultFollower = ObjectRef(followObject);
    manager.ocean = ObjectRef(oceanObject);
    manager.linePrefab = ComponentRef<LineRenderer>(&lineRenderer);
    manager.TNT_EffectPrefab = explosionPrefab;
    manager.boxDestroyEffectPrefab = boxClearPrefab;
    manager.confettiEffectPrefab = confettiPrefab;
    manager.ballReadyEffectPrefab = ballReadyPrefab;
    manager.emptyPressEffectPrefab = emptyPressPrefab;
    // The palette is a member of the fixture and is read when the scene is built, so a test that
    // wants other colours has to set it before Load.
    manager.bgColors = palette;
    managerObject.AddComponent<LevelCreator>().levels = levelTemplates;
    managerObject.AddComponent<Score>();
    managerObject.AddComponent<Vibrations>();
    DrawTrajectory& preview = managerObject.AddComponent<DrawTrajectory>();
    // The line is handed to the preview only if the test asks for it. Otherwise the preview's
    // reference stays unset, and only the manager's linePrefab points at the line.
    if (isTrajectoryLineAuthored) {
        preview.lineRenderer = ComponentRef<LineRenderer>(&lineRenderer);
    }
    SceneObject& effectsObject = s.CreateObject("Effects");
    effectsObject.AddComponent<EffectPool>();
    effectsObject.AddComponent<WaterSplashes>().water = ObjectRef(oceanObject);

    return made;
}

// Builds the level in the order in which its parts need each other: ground, route, first ball,
// stack, then the players' data that refers to them, then the opponents. All of it hangs under one
// top object that carries the LevelController.
SceneObject& GameFixture::BuildLevel(Scene& s, SceneObject* parent, const LevelLayout& layout) {
    SceneObject& levelObject = s.CreateObject(layout.name, parent);
    LevelController& controller = levelObject.AddComponent<LevelController>();
    controller.levelType = layout.type;
    controller.cameraPosition = layout.cameraPosition;
    controller.currentBallPrefab = ballPrefab;
    controller.bgColorIndex = layout.bgColorIndex;
    controller.hasSkybox = layout.hasSkybox;
    controller.hasOceanSound = layout.hasOceanSound;
    controller.hasProjectory = layout.hasProjectory;
    controller.oceanrisingTimes = layout.oceanrisingTimes;
    // The counts are taken from the lists themselves, so a layout cannot give a count that
    // disagrees with its list.
    controller.oceanrisingTimesCount = static_cast<int>(layout.oceanrisingTimes.size());
    controller.oceanTargetPositions = layout.oceanTargetPositions;
    controller.oceanTargetPositionsCount = static_cast<int>(layout.oceanTargetPositions.size());

    // One unit high and centred at -0.5, so its top is at y = 0, the height from which the columns
    // are stacked. It reaches from z = -70 to 130 and 30 units to either side, which leaves room
    // for the opponents' lanes.
    SceneObject& ground = Child(s, levelObject, "Ground", {0.0f, -0.5f, 30.0f}, {60.0f, 1.0f, 200.0f});
    ground.tag = "Ground";
    AddBoxCollider(ground);

    // Boxes and obstacles sit under a parent at the origin, so local and world positions agree.
    SceneObject& route = Child(s, levelObject, "Route", Vec3::Zero());
    // The empty box name makes each box take its numbered name, Box0, Box1 and so on, which
    // boxObject looks for.
    std::vector<Box> boxes = BuildRoute(s, route, layout.boxes, 0.0f, "Box", "", "PlayerBox");

    // The stand is 0.3 high and centred 0.4 below the ball, so its top is at 0.4 - 0.15 = 0.25
    // below the ball's centre. That is the ball's scaled radius, so the ball rests on the stand
    // without falling or overlapping.
    SceneObject& stand =
        Child(s, levelObject, "BallStand", layout.firstBallPosition - Vec3{0.0f, 0.4f, 0.0f}, {0.4f, 0.3f, 0.4f});
    AddBoxCollider(stand);
    SceneObject& firstBall = Child(s, levelObject, "FirstBall", layout.firstBallPosition, {0.5f, 0.5f, 0.5f});
    Rigidbody& firstBody = firstBall.AddComponent<Rigidbody>();
    Collider& firstCollider = firstBall.AddComponent<Collider>();
    firstCollider.shape = "sphere";
    firstCollider.radius = 0.5f;
    firstBall.AddComponent<Ball>().ownerIndex = layout.firstBallOwner;

    // A height of -100 or lower means that the level has no block; the comparison is strict, so
    // exactly -100 leaves it out too.
    if (layout.blockPosition.y > -100.0f) {
        SceneObject& block = Child(s, levelObject, "Block", layout.blockPosition, {2.0f, 0.2f, 2.0f});
        block.tag = "Block";
        AddBoxCollider(block);
    }

    SceneObject& stack = Child(s, levelObject, "Stack", Vec3::Zero());
    SceneObject& stackBlock = stackBlockPrefab.resolved->Build(s, &stack);
    // The block's centre is placed half a unit below the character's position. Its name stays the
    // template's "StackBlock", which stackBlock() searches for.
    stackBlock.localPosition = layout.characterPosition - Vec3{0.0f, 0.5f, 0.0f};

    SceneObject& levelFollower = Child(s, levelObject, "LevelFollower", Vec3::Zero());

    SceneObject& players = Child(s, levelObject, "Players", Vec3::Zero());
    PlayerParent& playerData = players.AddComponent<PlayerParent>();
    playerData.currentBall = ComponentRef<Rigidbody>(&firstBody);
    playerData.camFollower = ObjectRef(levelFollower);
    playerData.currentStackBlock = ObjectRef(stackBlock);
    playerData.runningSpeed = layout.runningSpeed;
    // The route is moved into the players' data, so the local list must not be used after this
    // line.
    playerData.boxes = std::move(boxes);
    playerData.stackForces = layout.stackForces;
    // All characters stand on the same spot and start inactive. Which one plays is the game's
    // choice: player() goes by the manager's selectedCharacterIndex, not by the number 0.
    for (int i = 0; i < layout.characterCount; ++i) {
        SceneObject& characterObject = Child(s, players, "Character" + std::to_string(i), layout.characterPosition);
        characterObject.SetActive(false);
        PlayerController& controllerOfCharacter = characterObject.AddComponent<PlayerController>();
        // These are the same six parameters as the opponents get in BuildOpponent. Keep the two
        // lists equal, since tests that run for any racer read either animator through
        // racerAnimator.
        characterObject.AddComponent<Animator>().parameters = {"isThrowingFinished", "isReady", "isThrown",
                                                               "isSwimming",         "isWon",   "isFailed"};
        SceneObject& handObject = Child(s, characterObject, "Hand", layout.handOffset);
        SceneObject& canvas = Child(s, characterObject, "NickCanvas", {0.0f, 2.6f, 0.0f});
        AddLabel(s, canvas, "Label", "Nick");
        controllerOfCharacter.ballThrowStartPoint = ObjectRef(handObject);
    }
    controller.playerCharsParent = ObjectRef(players);

    for (std::size_t i = 0; i < layout.opponents.size(); ++i) {
        BuildOpponent(s, levelObject, controller, layout, static_cast<int>(i));
    }
    if (layout.debugTarget) {
        Child(s, levelObject, "DebugTarget", *layout.debugTarget);
    }
    // Runs last, so a test's own addition can look up everything the level has already built.
    if (layout.buildExtra) {
        layout.buildExtra(s, levelObject);
    }
    return levelObject;
}

// Stacks each box on its column of obstacles. With two obstacles, their centres are at y = 0.5 and
// 1.5 and the box is at 2.5. Its floor then spans 2.0 to 2.1 and rests on the column, and its
// trigger spans 2.1 to 3.4, starting right where the floor ends. An empty column puts the box at
// 0.5, with its floor on the ground.
std::vector<Box> GameFixture::BuildRoute(Scene& s, SceneObject& route, const std::vector<BoxLayout>& layouts, float laneX,
                                         const std::string& prefix, const std::string& boxName, const char* triggerTag) {
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const BoxLayout& boxLayout = layouts[i];
        const std::string name = prefix + std::to_string(i);
        const float x = laneX + boxLayout.x;
        Box entry;
        entry.capacity = boxLayout.capacity;
        entry.throwForce = boxLayout.throwForce;
        SceneObject* column = &route;
        // A column may hang under a parent away from the origin, to have local and world positions
        // differ. The same amount is taken off each obstacle's local x: with x = 6 and a parent at
        // 2, the local x is 4 and the world x is still 6.
        if (boxLayout.columnParentX != 0.0f) {
            column = &Child(s, route, name + "_Column", {boxLayout.columnParentX, 0.0f, 0.0f});
        }
        for (std::size_t k = 0; k < boxLayout.column.size(); ++k) {
            SceneObject& obstacle = Child(s, *column, name + "_Obstacle" + std::to_string(k),
                                          {x - boxLayout.columnParentX, static_cast<float>(k) + 0.5f, boxLayout.z});
            obstacle.tag = boxLayout.column[k];
            AddBoxCollider(obstacle);
            entry.obstacles.push_back(ObjectRef(obstacle));
        }
        // Kept equal to the list's length; an obstacle added to the list by other means would need
        // the count raised as well.
        entry.obstacleCount = static_cast<int>(entry.obstacles.size());
        const float top = static_cast<float>(boxLayout.column.size());
        // The player's boxes have unique names, but an opponent's boxes all share its index as
        // their name, such as "0". A search by name cannot tell those apart, so opponentBoxObject
        // goes through the opponent's own box list. Obstacles always carry the numbered prefix.
        SceneObject& boxObject = Child(s, route, boxName.empty() ? name : boxName, {x, top + 0.5f, boxLayout.z});
        SceneObject& trigger = Child(s, boxObject, "Trigger", {0.0f, 0.25f, 0.0f}, {1.8f, 1.3f, 1.8f});
        trigger.tag = triggerTag;
        AddBoxCollider(trigger, true);
        SceneObject& ballParent = Child(s, boxObject, "BallParent", Vec3::Zero());
        // Lying balls are bare objects with neither a Ball nor a collider, so they cannot set off
        // the trigger or touch a thrown ball.
        for (int b = 0; b < boxLayout.ballsLying; ++b) {
            Child(s, ballParent, "LyingBall", {0.0f, -0.15f, 0.0f});
        }
        SceneObject& floor = Child(s, boxObject, "Floor", {0.0f, -0.45f, 0.0f}, {2.0f, 0.1f, 2.0f});
        AddBoxCollider(floor);
        entry.box = ObjectRef(boxObject);
        boxes.push_back(std::move(entry));
    }
    return boxes;
}

// Mirrors the player's side of BuildLevel, shifted sideways by the opponent's lane. The first
// ball, the character and the stack block use the layout's shared positions plus that shift, so
// moving the player's start moves every opponent's as well.
void GameFixture::BuildOpponent(Scene& s, SceneObject& levelObject, LevelController& controller, const LevelLayout& layout,
                                int index) {
    const OpponentLayout& opp = layout.opponents[static_cast<std::size_t>(index)];
    const std::string prefix = "Opp" + std::to_string(index);
    const Vec3 lane{opp.laneX, 0.0f, 0.0f};

    SceneObject& route = Child(s, levelObject, prefix + "Route", Vec3::Zero());
    std::vector<Box> boxes =
        BuildRoute(s, route, opp.boxes, opp.laneX, prefix + "Box", std::to_string(index), "OpponentBox");

    const Vec3 ballAt = layout.firstBallPosition + lane;
    SceneObject& stand = Child(s, levelObject, prefix + "BallStand", ballAt - Vec3{0.0f, 0.4f, 0.0f}, {0.4f, 0.3f, 0.4f});
    AddBoxCollider(stand);
    SceneObject& firstBall = Child(s, levelObject, prefix + "FirstBall", ballAt, {0.5f, 0.5f, 0.5f});
    Rigidbody& firstBody = firstBall.AddComponent<Rigidbody>();
    Collider& firstCollider = firstBall.AddComponent<Collider>();
    firstCollider.shape = "sphere";
    firstCollider.radius = 0.5f;
    // A negative owner in the layout means the opponent's own ball. Owner 0 is the player, so
    // opponent 0 owns 1 and opponent 1 owns 2.
    firstBall.AddComponent<Ball>().ownerIndex = opp.firstBallOwner < 0 ? index + 1 : opp.firstBallOwner;

    SceneObject& stack = Child(s, levelObject, prefix + "Stack", Vec3::Zero());
    SceneObject& stackBlock = stackBlockPrefab.resolved->Build(s, &stack);
    // The template calls every block "StackBlock". The prefix lets opponentStackBlock find this
    // one and keeps it apart from the player's.
    stackBlock.name = prefix + "StackBlock";
    stackBlock.localPosition = layout.characterPosition + lane - Vec3{0.0f, 0.5f, 0.0f};

    SceneObject& character = Child(s, levelObject, "Opponent" + std::to_string(index), layout.characterPosition + lane);
    AIController& ai = character.AddComponent<AIController>();
    character.AddComponent<Animator>().parameters = {"isThrowingFinished", "isReady", "isThrown",
                                                     "isSwimming",         "isWon",   "isFailed"};
    SceneObject& handObject = Child(s, character, "Hand", layout.handOffset);
    SceneObject& canvas = Child(s, character, "NickCanvas", {0.0f, 2.6f, 0.0f});
    AddLabel(s, canvas, "Label", "");
    ai.attackWaitingTimeOffset = opp.attackWaitingTimeOffset;
    ai.currentBall = ComponentRef<Rigidbody>(&firstBody);
    ai.ballPrefab = ballPrefab;
    ai.ballThrowStartPoint = ObjectRef(handObject);
    ai.firstPoints = opp.firstPoints;
    ai.lastPoints = opp.lastPoints;
    ai.isSuper = opp.isSuper;
    ai.ballCount = opp.ballCount;
    ai.runningSpeed = opp.runningSpeed;
    ai.currentStackBlock = ObjectRef(stackBlock);
    ai.boxes = std::move(boxes);
    ai.stackForces = opp.stackForces;
    // Added in layout order, so opponent(index) and layout.opponents[index] mean the same racer.
    controller.opponents.emplace_back(&ai);
}

void GameFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

// Rounds to the nearest frame, because the float division may come out just short: 59.9999 has to
// run 60 frames, not 59.
void GameFixture::RunSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / frameTime))); }

// Checks before each frame, so a condition that already holds costs no frame. The last check comes
// after the final frame, so a change made in that frame still counts.
bool GameFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        Frame();
    }
    return done();
}

// The pressed flag has to last for exactly the one frame run here, hence EndFrame after it and not
// before. The pointer stays held until Release clears isHeld.
void GameFixture::Press(Vec3 at) {
    engine.pointer.isPressedThisFrame = true;
    engine.pointer.isHeld = true;
    engine.pointer.position = at;
    Frame();
    engine.pointer.EndFrame();
}

void GameFixture::Hold(Vec3 at) {
    engine.pointer.isHeld = true;
    engine.pointer.position = at;
    Frame();
    engine.pointer.EndFrame();
}

// Held is cleared in the same frame that reports the release, and the position is set as well, so
// the game sees where the pointer was let go.
void GameFixture::Release(Vec3 at) {
    engine.pointer.isHeld = false;
    engine.pointer.isReleasedThisFrame = true;
    engine.pointer.position = at;
    Frame();
    engine.pointer.EndFrame();
}

// Takes exactly three frames, with the whole movement made in the second one.
void GameFixture::Drag(Vec3 from, Vec3 to) {
    Press(from);
    Hold(to);
    Release(to);
}

// This accessor and those below dereference what they find without a check. Call them only after
// Load, and only for things the loaded layout contains.
GameManager& GameFixture::gameManager() const { return *scene().FindObjectOfType<GameManager>(); }

LevelController& GameFixture::level() const { return *gameManager().levelController; }

SceneObject& GameFixture::character(int index) const { return *Find("Character" + std::to_string(index)); }

PlayerController& GameFixture::player() const {
    return *character(gameManager().selectedCharacterIndex).GetComponent<PlayerController>();
}

PlayerParent& GameFixture::playerParent() const { return *Find("Players")->GetComponent<PlayerParent>(); }

Score& GameFixture::score() const { return *scene().FindObjectOfType<Score>(); }

UIManager& GameFixture::ui() const { return *scene().FindObjectOfType<UIManager>(); }

AudioManager& GameFixture::audio() const { return *AudioManager::Find(scene()); }

OptionsManager& GameFixture::options() const { return *scene().FindObjectOfType<OptionsManager>(); }

DrawTrajectory& GameFixture::trajectory() const { return *DrawTrajectory::instance; }

LineRenderer& GameFixture::line() const { return *Find("TrajectoryLine")->GetComponent<LineRenderer>(); }

Camera& GameFixture::camera() const { return *Find("Main Camera")->GetComponent<Camera>(); }

SceneObject& GameFixture::follower() const { return *Find("CameraFollower"); }

Animator& GameFixture::animator() const { return *player().Object().GetComponent<Animator>(); }

SceneObject& GameFixture::hand() const { return *player().Object().FindChild("Hand"); }

// Gives the live entry, not a copy, so changes a test makes reach the game. An index past the
// route throws.
Box& GameFixture::box(int index) const { return playerParent().boxes.at(static_cast<std::size_t>(index)); }

SceneObject& GameFixture::boxObject(int index) const { return *Find("Box" + std::to_string(index)); }

SceneObject& GameFixture::trigger(int index) const { return *boxObject(index).FindChild("Trigger"); }

SceneObject& GameFixture::ballParent(int index) const { return *boxObject(index).FindChild("BallParent"); }

SceneObject& GameFixture::obstacle(int boxIndex, int index) const {
    return *Find("Box" + std::to_string(boxIndex) + "_Obstacle" + std::to_string(index));
}

SceneObject& GameFixture::stackBlock() const { return *Find("StackBlock"); }

Rigidbody& GameFixture::currentBall() const { return *player().currentBall; }

AIController& GameFixture::opponent(int index) const { return *level().opponents.at(static_cast<std::size_t>(index)).Get(); }

SceneObject& GameFixture::opponentCharacter(int index) const { return *Find("Opponent" + std::to_string(index)); }

Animator& GameFixture::opponentAnimator(int index) const { return *opponentCharacter(index).GetComponent<Animator>(); }

Box& GameFixture::opponentBox(int index, int box) const { return opponent(index).boxes.at(static_cast<std::size_t>(box)); }

SceneObject& GameFixture::opponentBoxObject(int index, int box) const { return *opponentBox(index, box).box; }

SceneObject& GameFixture::opponentObstacle(int index, int box, int obstacle) const {
    return *Find("Opp" + std::to_string(index) + "Box" + std::to_string(box) + "_Obstacle" + std::to_string(obstacle));
}

SceneObject& GameFixture::opponentStackBlock(int index) const { return *Find("Opp" + std::to_string(index) + "StackBlock"); }

// Racers are numbered like ball owners: 0 is the player and n is opponent n - 1. The cast gives
// both branches the common base type, which the conditional needs.
CharacterCore& GameFixture::racer(int owner) const {
    return owner == 0 ? static_cast<CharacterCore&>(player()) : opponent(owner - 1);
}

SceneObject& GameFixture::racerObject(int owner) const { return racer(owner).Object(); }

Animator& GameFixture::racerAnimator(int owner) const { return *racerObject(owner).GetComponent<Animator>(); }

Box& GameFixture::racerBox(int owner, int box) const { return racer(owner).Route().at(static_cast<std::size_t>(box)); }

SceneObject& GameFixture::racerBoxObject(int owner, int box) const { return *racerBox(owner, box).box; }

SceneObject& GameFixture::racerObstacle(int owner, int box, int obstacle) const {
    // The parameter hides the member function of the same name, so this-> is needed to call it.
    return owner == 0 ? this->obstacle(box, obstacle) : opponentObstacle(owner - 1, box, obstacle);
}

SceneObject& GameFixture::racerStackBlock(int owner) const {
    return owner == 0 ? stackBlock() : opponentStackBlock(owner - 1);
}

SceneObject& GameFixture::DropBallIntoRacerBox(int owner, int box, Vec3 offset) {
    return DropBallAbove(racerBoxObject(owner, box), owner, offset,
                         "box " + std::to_string(box) + " of " + RacerName(owner));
}

// Makes just enough opponents for the owner to exist. WithRoute(2, boxes) adds opponents 0 and 1
// in lanes 6 and 12 and gives the boxes to opponent 1; the player and opponent 0 keep their
// default routes.
LevelLayout WithRoute(int owner, std::vector<BoxLayout> boxes) {
    LevelLayout layout;
    for (int k = 0; k < owner; ++k) {
        OpponentLayout opponent;
        opponent.laneX = 6.0f * static_cast<float>(k + 1);
        opponent.attackWaitingTimeOffset = 100.0f;
        layout.opponents.push_back(opponent);
    }
    BoxesOf(layout, owner) = std::move(boxes);
    return layout;
}

// The reference points into the layout passed in and is good only as long as its opponents list is
// not changed. An owner without an opponent entry throws.
std::vector<BoxLayout>& BoxesOf(LevelLayout& layout, int owner) {
    return owner == 0 ? layout.boxes : layout.opponents.at(static_cast<std::size_t>(owner - 1)).boxes;
}

float& RunningSpeedOf(LevelLayout& layout, int owner) {
    return owner == 0 ? layout.runningSpeed : layout.opponents.at(static_cast<std::size_t>(owner - 1)).runningSpeed;
}

std::vector<float>& StackForcesOf(LevelLayout& layout, int owner) {
    return owner == 0 ? layout.stackForces : layout.opponents.at(static_cast<std::size_t>(owner - 1)).stackForces;
}

// Owner 1 gives "Opponent0", which is also the name of that opponent's object. "Player" is a label
// for messages only, since the player's object is called Character0 or the like.
std::string RacerName(int owner) { return owner == 0 ? "Player" : "Opponent" + std::to_string(owner - 1); }

bool ContactRecorder::HasTouched(const SceneObject& other) const {
    for (const ObjectRef& entry : touched) {
        // Compares identity, not names. An entry whose object is gone yields null and so never
        // matches.
        if (entry.Get() == &other) {
            return true;
        }
    }
    return false;
}

SceneObject& GameFixture::ocean() const { return *Find("Ocean"); }

SceneObject& GameFixture::waterRisingText() const { return *Find("WaterRisingText"); }

// Returns the first match in scene order, or null. Names such as Trigger and BallParent occur once
// per box, so they are looked up below their box and not with this. It also has to find objects
// that start inactive, such as Ocean.
SceneObject* GameFixture::Find(const std::string& name) const {
    SceneObject* found = nullptr;
    scene().ForEachObject([&](SceneObject& object) {
        if (found == nullptr && object.name == name) {
            found = &object;
        }
    });
    return found;
}

int GameFixture::CountAlive(const std::string& name) const {
    int count = 0;
    scene().ForEachObject([&](SceneObject& object) {
        // A destroyed object can still be in the scene for a while, so it is left out of the
        // count; Find makes no such distinction.
        if (object.name == name && !object.IsDestroyed()) {
            ++count;
        }
    });
    return count;
}

// Owner and thrown state are set before any frame runs, so the ball's first contact already sees
// them.
SceneObject& GameFixture::SpawnBall(Vec3 position, int owner, bool isThrown) {
    SceneObject& ball = scene().Instantiate(ballPrefab, position);
    Ball& component = *ball.GetComponent<Ball>();
    component.ownerIndex = owner;
    component.isThrown = isThrown;
    return ball;
}

SceneObject& GameFixture::DropBallAbove(SceneObject& box, int owner, Vec3 offset, const std::string& what) {
    // The trigger's top is 0.9 above the box's centre and the ball's lowest point starts at 1.7 -
    // 0.25 = 1.45, so the ball falls 0.55 before it enters.
    const Vec3 above = box.Position() + Vec3{0.0f, 1.7f, 0.0f} + offset;
    SceneObject& ball = SpawnBall(above, owner);
    // A ball that fills its box goes with the box at the end of the frame.
    const ObjectRef ref(ball);
    const bool isCollected = RunUntil(
        [&] {
            const SceneObject* alive = ref.Get();
            // A ball that is gone counts as collected, and it must be ruled out first, because its
            // component can no longer be read.
            return alive == nullptr || alive->GetComponent<Ball>()->isCollected;
        },
        100);
    // EXPECT and not ASSERT, since ASSERT can only be used in functions that return nothing. The
    // returned ball may already be gone if it filled its box, so callers must not touch it in that
    // case.
    EXPECT_TRUE(isCollected) << "the ball dropped above " << what << " never entered its trigger";
    return ball;
}

SceneObject& GameFixture::DropBallInto(int index, int owner, Vec3 offset) {
    return DropBallAbove(boxObject(index), owner, offset, "box " + std::to_string(index));
}

// The ball's owner is given separately from the opponent's index, so one racer's ball can be
// dropped into another's box. DropBallIntoRacerBox always uses the box's own racer.
SceneObject& GameFixture::DropBallIntoOpponentBox(int index, int box, int owner, Vec3 offset) {
    return DropBallAbove(opponentBoxObject(index, box), owner, offset,
                         "box " + std::to_string(box) + " of opponent " + std::to_string(index));
}

ObjectRef GameFixture::HitWithBall(SceneObject& target, int owner, bool isCollected) {
    // Starts 0.8 in front of the target's centre. For an obstacle one unit deep that leaves 0.8 -
    // 0.25 - 0.5 = 0.05 to travel, and with gravity off the ball flies straight along z.
    SceneObject& ball = SpawnBall(target.Position() - Vec3{0.0f, 0.0f, 0.8f}, owner);
    ball.GetComponent<Ball>()->isCollected = isCollected;
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0.0f, 0.0f, 5.0f});
    const ContactRecorder& recorder = ball.AddComponent<ContactRecorder>();
    ObjectRef ref(ball);
    const ObjectRef targetRef(target);
    const bool isDone = RunUntil(
        [&] {
            const SceneObject* alive = ref.Get();
            // The order of these checks matters: the recorder is a component of the ball and the
            // target may be destroyed by the hit, so both must be known to exist before HasTouched
            // reads them.
            return alive == nullptr || alive->IsDestroyed() || !targetRef || recorder.HasTouched(target);
        },
        20);
    EXPECT_TRUE(isDone) << "the ball sent at " << target.name << " never reached it";
    // Returned as a reference that can be tested, because the hit may have destroyed the ball.
    return ref;
}

void EventRecorder::FrameDone(const Engine& engine) {
    // Copied out because the engine's list holds only recent events, while tests ask about
    // everything since the last ClearEvents.
    events.insert(events.end(), engine.events.Events().begin(), engine.events.Events().end());
}

int GameFixture::CountEvents(const std::string& kind, const std::string& name) const {
    int count = 0;
    for (const std::string& event : EventNames()) {
        // Matches the whole "kind:name" text, such as "sound:Scream", so a name that merely begins
        // the same is not counted.
        count += event == kind + ":" + name ? 1 : 0;
    }
    return count;
}

std::vector<std::string> GameFixture::EventNames() const {
    // What earlier frames reported, then what happened since the last one (an operation called
    // between frames).
    std::vector<std::string> names;
    // Earlier frames come first, so the names are in the order they happened. This relies on the
    // engine emptying its list once a frame has been recorded; otherwise the last frame's events
    // would show up twice.
    for (const auto* list : {&recorder.events, &engine.events.Events()}) {
        for (const FrameEvent& event : *list) {
            names.push_back(event.kind + ":" + event.name);
        }
    }
    return names;
}

// Both lists have to go, or events raised since the last frame would still be counted.
void GameFixture::ClearEvents() {
    recorder.events.clear();
    engine.events.Clear();
}

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
    // Each axis is checked on its own and the limit is included: being 0.1 off on all three axes
    // passes a tolerance of 0.1, though the distance is about 0.17. A NaN fails every comparison
    // and so is reported as not near.
    const Vec3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << actual << " is not within " << tolerance << " of " << expected;
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace tt::test
