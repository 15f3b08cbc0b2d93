// A purchase's writes (the balance and the ownership) land together or not at all, even when
// the process dies between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/DyingStore.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/TextLabel.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;

/// A shop of two characters, the second for 250 diamonds.
std::unique_ptr<Scene> ShopScene(Engine& engine, const std::string& name) {
    auto scene = std::make_unique<Scene>(engine, name);
    SceneObject& balance = scene->CreateObject("Balance");
    SceneObject& manager = scene->CreateObject("ShopManager");
    ShopManager& shop = manager.AddComponent<ShopManager>();
    shop.diamondText = ComponentRef<TextLabel>(&balance.AddComponent<TextLabel>());
    for (int i = 0; i < 2; ++i) {
        SceneObject& model = scene->CreateObject("Character" + std::to_string(i));
        model.SetActive(i == 0);
        SceneObject& price = scene->CreateObject("Price" + std::to_string(i));
        price.SetActive(false);
        shop.characters.push_back({ObjectRef(model), ObjectRef(price), i, i * 250, false});
    }
    return scene;
}

TEST(ShopPurchase, ThePriceAndTheOwnershipAreStoredTogetherWhenTheProcessDiesBetweenThem) {
    // The shop's start-up writes the first character's ownership (write 0); the purchase writes
    // the balance and the second character's ownership (1 and 2). A death at each, and none.
    for (int dieAtWrite = 1; dieAtWrite <= 3; ++dieAtWrite) {
        SCOPED_TRACE("dies at write " + std::to_string(dieAtWrite));
        const ScratchStoreFile scratch;
        const fs::path& file = scratch.file;
        SqliteStore::Open(file).store->SetInt("DiamondCount", 300);
        const int status = ExitStatusDyingAt(file, dieAtWrite, [](KeyValueStore& store) {
            Engine engine(store, ShopScene);
            engine.LoadScene("ShopScene");
            engine.ActiveScene()->StartPending();
            ShopManager& shop = *engine.ActiveScene()->FindObjectOfType<ShopManager>();
            shop.NextFunc();
            shop.BuyItem();
        });
        EXPECT_EQ(status, dieAtWrite == 3 ? 0 : 9);

        auto store = SqliteStore::Open(file).store;
        const bool isBought = store->GetInt(ShopManager::OwnershipKey(1)) == 1;
        EXPECT_EQ(isBought, dieAtWrite == 3) << "the purchase landed only when nothing died";
        EXPECT_EQ(store->GetInt("DiamondCount"), isBought ? 50 : 300) << "paid exactly when owned";
    }
}

}  // namespace
}  // namespace tt::test
