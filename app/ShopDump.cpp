/*
 * Turns the shop and the background gradient into JSON for one dumped frame, reading the scene and
 * the store without changing either. Each function returns JSON null when its subject is not in
 * the scene, so the caller can store the result under its key without checking first.
 */
#include "app/ShopDump.h"

#include "game/shop/ShopManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/scene/GradientBackground.h"

namespace tt {

namespace {

using Json = nlohmann::ordered_json;

Json DescribePriceDisplay(const SceneObject* display) {
    if (display == nullptr) {
        return nullptr;
    }
    const TextLabel* label = display->GetComponentInChildren<TextLabel>();
    // Shown means active along with all its parents, so a price under a hidden panel counts as
    // hidden.
    return {{"isShown", display->IsActiveInHierarchy()}, {"text", label != nullptr ? Json(label->text) : Json(nullptr)}};
}

}  // namespace

Json DescribeShop(const Engine& engine) {
    const Scene* scene = engine.ActiveScene();
    const ShopManager* shop = scene != nullptr ? scene->FindObjectOfType<ShopManager>() : nullptr;
    // A shop that has not started yet is treated like no shop at all.
    if (shop == nullptr || !shop->HasStarted()) {
        return nullptr;
    }
    const KeyValueStore& store = engine.Store();
    Json out;
    out["position"] = shop->CurrentCharIndex();
    out["characterOnShow"] = shop->currentChar != nullptr ? Json(shop->currentChar->characterIndex) : Json(nullptr);
    out["balance"] = shop->DiamondCount();
    const TextLabel* balance = shop->diamondText.Get();
    out["balanceText"] = balance != nullptr ? Json(balance->text) : Json(nullptr);
    out["selectedCharIndex"] = store.GetInt("SelectedCharIndex");
    Json characters = Json::array();
    for (const Character& character : shop->characters) {
        const SceneObject* model = character.charGO.Get();
        // Ownership appears twice, from the store key and from the character's own field, so a
        // dump shows it when the two disagree.
        characters.push_back({{"characterIndex", character.characterIndex},
                              {"price", character.price},
                              {"isShown", model != nullptr && model->IsActiveInHierarchy()},
                              {"priceDisplay", DescribePriceDisplay(character.priceUI.Get())},
                              {"isCharBought", store.GetInt(ShopManager::OwnershipKey(character.characterIndex))},
                              {"isBought", character.isBought}});
    }
    out["characters"] = characters;
    return out;
}

Json DescribeGradient(const Scene& scene) {
    const GradientBackground* background = scene.FindObjectOfType<GradientBackground>();
    if (background == nullptr) {
        return nullptr;
    }
    Json colors = Json::array();
    for (const GradientColorKey& key : background->gradient.colorKeys) {
        // The outer braces become an object because each entry is a pair led by a string; the four
        // colour numbers become an array.
        colors.push_back({{"color", {key.color.r, key.color.g, key.color.b, key.color.a}}, {"time", key.time}});
    }
    Json alphas = Json::array();
    for (const GradientAlphaKey& key : background->gradient.alphaKeys) {
        alphas.push_back({{"alpha", key.alpha}, {"time", key.time}});
    }
    return {{"colorKeys", colors}, {"alphaKeys", alphas}};
}

}  // namespace tt
