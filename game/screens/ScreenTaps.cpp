/*
 * Turns a tap into a step of the game by finding the managers in the scene on each call and
 * testing their flags and the screens shown. A false result means nothing was done, which covers a
 * missing manager too.
 */
#include "game/screens/ScreenTaps.h"

#include "game/levels/GameManager.h"
#include "game/screens/UIManager.h"
#include "platform/core/Scene.h"

namespace tt {

bool StartGameOnTap(Scene& scene) {
    GameManager* manager = scene.FindObjectOfType<GameManager>();
    if (manager == nullptr || manager->isGameStarted) {
        return false;
    }
    manager->StartGame();
    return true;
}

bool ContinueAfterRaceOnTap(Scene& scene) {
    const GameManager* manager = scene.FindObjectOfType<GameManager>();
    UIManager* ui = scene.FindObjectOfType<UIManager>();
    if (manager == nullptr || ui == nullptr || !manager->isGameFinished) {
        return false;
    }
    auto isShown = [](const ObjectRef& screen) { return screen && screen->IsActiveInHierarchy(); };
    // The ranking table is tested first, so while it shows a tap leads to the won screen rather
    // than reloading the scene.
    if (isShown(ui->rankingTablePanel)) {
        ui->WonScreenTransition();
    } else if (isShown(ui->wonScreen) || isShown(ui->failScreen)) {
        ui->OpenAgain();
    } else {
        return false;
    }
    return true;
}

}  // namespace tt
