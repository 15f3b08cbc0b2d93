/*
 * Compares the shop's character list with the characters parent of each level the play scene
 * lists, and returns the differences as content faults. It builds both scenes, then instantiates
 * one level after another in a throwaway scene and looks up each shop character there by its
 * characterIndex. What it cannot compare it passes over, so an empty result can also mean that a
 * scene did not build or that a level has no characters parent.
 */
#include "game/shop/CharacterCheck.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "game/levels/LevelController.h"
#include "game/levels/LevelCreator.h"
#include "game/shop/ShopManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace tt {

namespace {

// Turns a failed build into null, so that one broken scene ends this comparison quietly instead of
// throwing out of the whole check.
std::unique_ptr<Scene> TryBuild(ContentLibrary& library, Engine& engine, const char* name) {
    try {
        return library.BuildScene(engine, name);
    } catch (const std::exception&) {
        return nullptr;  // ValidateAll reports the scene's own faults
    }
}

/// "/components/<i>/<field>" for a component of a file's top object, else "".
template <class T>
std::string FieldOnTop(const SceneObject& top, const T* component, const char* field) {
    // Finds the component by address among those of the top object itself. The third one gives
    // "/components/2/playerCharsParent"; a component on a child object gives "", and the fault
    // then names the file alone.
    for (std::size_t i = 0; i < top.Components().size(); ++i) {
        if (top.Components()[i].get() == component) {
            return "/components/" + std::to_string(i) + "/" + field;
        }
    }
    return "";
}

}  // namespace

std::vector<ContentFault> CheckCharactersAgree(ContentLibrary& library, Engine& engine) {
    std::vector<ContentFault> faults;
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be read counts as a
    // missing scene.
    if (!std::filesystem::is_regular_file(library.Directory() / "scenes" / "ShopScene.json", error)) {
        faults.push_back({library.DisplayName("scenes/ShopScene.json"), "",
                          "the shop scene is missing: the play scene's shop button opens it"});
        return faults;
    }
    const std::unique_ptr<Scene> shopScene = TryBuild(library, engine, "ShopScene");
    const std::unique_ptr<Scene> playScene = TryBuild(library, engine, "MainLevel");
    if (!shopScene || !playScene) {
        return faults;
    }
    const std::string shopFile = library.DisplayName("scenes/ShopScene.json");
    const ShopManager* shop = shopScene->FindObjectOfType<ShopManager>();
    if (shop == nullptr) {
        faults.push_back({shopFile, "", "the shop scene has no ShopManager"});
        return faults;
    }
    const LevelCreator* creator = playScene->FindObjectOfType<LevelCreator>();
    if (creator == nullptr) {
        return faults;
    }
    for (const TemplateRef& level : creator->levels) {
        if (!level) {
            continue;
        }
        // Lives for one pass of the loop, and so do the pointers into it below; the faults keep
        // copies of the names.
        Scene scratch(engine, "CharacterCheck");
        const SceneObject& top = scratch.Instantiate(level, Vec3::Zero());
        const LevelController* controller = top.GetComponentInChildren<LevelController>();
        const SceneObject* parent = controller != nullptr ? controller->playerCharsParent.Get() : nullptr;
        if (parent == nullptr) {
            continue;  // the level's own checks name this
        }
        const std::string file = library.DisplayName(level.name + ".json");
        const std::string at = FieldOnTop(top, controller, "playerCharsParent");
        // A differing count does not end the level's check. With shop indices 0 to 4 and four
        // children, this fault is followed by one for character 4.
        if (parent->ChildCount() != shop->characters.size()) {
            faults.push_back({file, at,
                              "the characters parent \"" + parent->name + "\" holds " +
                                  std::to_string(parent->ChildCount()) + " characters but the shop (" + shopFile +
                                  ") sells " + std::to_string(shop->characters.size())});
        }
        for (std::size_t i = 0; i < shop->characters.size(); ++i) {
            const Character& character = shop->characters[i];
            // A negative index would become a huge number in the cast, so it is compared as 0;
            // ShopManager::ValidateContent reports it as a fault of its own.
            const std::size_t index = static_cast<std::size_t>(std::max(character.characterIndex, 0));
            const SceneObject* model = character.charGO.Get();
            // Must come before the name comparison, which reads Child(index).
            if (index >= parent->ChildCount()) {
                faults.push_back({file, at,
                                  "the shop's character " + std::to_string(character.characterIndex) +
                                      " has no child of that number under \"" + parent->name + "\""});
            } else if (model != nullptr && parent->Child(index).name != model->name) {
                faults.push_back({file, at,
                                  "child " + std::to_string(index) + " of \"" + parent->name + "\" is \"" +
                                      parent->Child(index).name + "\" but the shop's character " +
                                      std::to_string(character.characterIndex) + " is \"" + model->name + "\""});
            }
        }
    }
    return faults;
}

}  // namespace tt
