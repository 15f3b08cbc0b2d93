/*
 * Holds the list of component types the game knows and derives from it the operations a button or
 * script may call. RegisterAllComponents fills whichever registry it is given; GameContent runs it
 * on its own registry before building the content library over it. GameOperations runs the same
 * function on a temporary registry, so both views come from one list and cannot drift apart.
 */
#include "app/session/ComponentTypes.h"

#include "game/audio/AudioManager.h"
#include "game/audio/OptionsManager.h"
#include "game/audio/Vibrations.h"
#include "game/balls/Ball.h"
#include "game/hazards/Shark.h"
#include "game/hazards/ZombieLocator.h"
#include "game/levels/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelCreator.h"
#include "game/levels/PlayerParent.h"
#include "game/opponents/AIController.h"
#include "game/player/DrawTrajectory.h"
#include "game/player/PlayerController.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/DecalPreProcessor.h"
#include "game/presentation/LevelAppearance.h"
#include "game/presentation/WaterSplashes.h"
#include "game/score/ComboPopup.h"
#include "game/score/Score.h"
#include "game/screens/CountUp.h"
#include "game/screens/Countries.h"
#include "game/screens/PlayerRanker.h"
#include "game/screens/RaceProgress.h"
#include "game/screens/SpinWheel.h"
#include "game/screens/WheelPointer.h"
#include "game/screens/AppControls.h"
#include "game/screens/UIManager.h"
#include "game/shop/BuyButtonLook.h"
#include "game/shop/ShopManager.h"
#include "game/shop/Turntable.h"
#include "platform/core/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/CameraRig.h"
#include "game/presentation/CharacterPose.h"
#include "platform/render/scene/DecalProjector.h"
#include "platform/render/scene/GradientBackground.h"
#include "platform/render/scene/LineRenderer.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/ParticleEffect.h"
#include "platform/render/scene/ScalePop.h"
#include "platform/render/scene/TrailRenderer.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiOperation.h"

namespace tt {

// A new component type needs a line here and its header above; without the line it is missing from
// the registry that content is built with, and its operations are missing from GameOperations. The
// groups are for the reader only: every line makes the same call, whichever group it stands in.
void RegisterAllComponents(ComponentRegistry& registry) {
    // Engine
    registry.Register<Animator>();
    registry.Register<Collider>();
    registry.Register<Rigidbody>();
    registry.Register<Camera>();
    registry.Register<CameraRig>();
    registry.Register<DecalProjector>();
    registry.Register<GradientBackground>();
    registry.Register<LineRenderer>();
    registry.Register<MeshRenderer>();
    registry.Register<EffectPool>();
    registry.Register<ParticleEffect>();
    registry.Register<ScalePop>();
    registry.Register<SpriteRenderer>();
    // Grouped with the engine types, though its header is among the interface ones.
    registry.Register<TextLabel>();
    registry.Register<TrailRenderer>();
    // Interface
    registry.Register<Button>();
    registry.Register<Canvas>();
    registry.Register<Dropdown>();
    registry.Register<Image>();
    registry.Register<InputField>();
    registry.Register<Popup>();
    registry.Register<RectMask>();
    registry.Register<RectTransform>();
    // Game
    registry.Register<AIController>();
    registry.Register<AudioManager>();
    registry.Register<Ball>();
    registry.Register<BuyButtonLook>();
    registry.Register<CameraManager>();
    // A game type by its folder, though its header is included among the platform's.
    registry.Register<CharacterPose>();
    registry.Register<ComboPopup>();
    registry.Register<Countries>();
    registry.Register<CountUp>();
    registry.Register<DecalPreProcessor>();
    registry.Register<DrawTrajectory>();
    registry.Register<GameManager>();
    registry.Register<LevelAppearance>();
    registry.Register<LevelController>();
    registry.Register<LevelCreator>();
    registry.Register<OptionsManager>();
    registry.Register<PlayerController>();
    registry.Register<PlayerParent>();
    registry.Register<PlayerRanker>();
    registry.Register<RaceProgress>();
    registry.Register<Score>();
    registry.Register<Shark>();
    registry.Register<ShopManager>();
    registry.Register<SpinWheel>();
    registry.Register<Turntable>();
    registry.Register<UIManager>();
    registry.Register<AppControls>();
    registry.Register<Vibrations>();
    registry.Register<WaterSplashes>();
    registry.Register<WheelPointer>();
    registry.Register<ZombieLocator>();
}

// The reference stays valid until static objects are destroyed at exit, so callers may keep it
// while the program runs.
const std::vector<std::string>& GameOperations() {
    // Built on the first call and reused afterwards; the language makes this initialisation run
    // once even when several threads arrive together.
    static const std::vector<std::string> operations = [] {
        // This registry lives only inside the lambda. The result can outlast it because the vector
        // owns its strings.
        ComponentRegistry registry;
        RegisterAllComponents(registry);
        return OfferedOperations(registry);
    }();
    return operations;
}

}  // namespace tt
