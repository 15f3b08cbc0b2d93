/*
 * Tries the panels in a fixed order and returns at the first one it closes, so one key press
 * closes one panel.
 */
#include "game/screens/BackKey.h"

#include "game/screens/UIManager.h"
#include "game/shop/ShopManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Dropdown.h"

namespace tt {

bool CloseTopPanel(Scene& scene) {
    UIManager* ui = scene.FindObjectOfType<UIManager>();
    if (ui != nullptr && ui->IsGamePaused()) {
        return false;  // back on the pause screen: the caller quits
    }
    for (Dropdown* dropdown : scene.FindObjectsOfType<Dropdown>()) {
        // A list left open inside a hidden screen is passed over.
        if (dropdown->IsOpen() && dropdown->Object().IsActiveInHierarchy()) {
            dropdown->Hide();
            return true;
        }
    }
    if (ui != nullptr && ui->optionsScreen && ui->optionsScreen->IsActiveInHierarchy()) {
        ui->CloseOptionsScreen();
        return true;
    }
    // A ShopManager in the scene is itself taken as the shop being shown.
    if (ShopManager* shop = scene.FindObjectOfType<ShopManager>()) {
        shop->OpenMainLevel();
        return true;
    }
    return false;
}

}  // namespace tt
