/*
 * Refreshes one row per racer each frame with a name and the share of the route covered. Start
 * shows the names over the racers and fills the rows once; after that ShowProgress does so on each
 * update. It asks Racers for the current list, so an opponent that drops out frees its row for the
 * next one, and RouteShare turns a racer's box index and ball count into a share from 0 to 1.
 * Nothing is cached between frames.
 */
#include "game/screens/RaceProgress.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/GameManager.h"
#include "game/opponents/AIController.h"
#include "game/player/CharacterCore.h"
#include "game/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace tt {

std::string RaceProgress::NameOver(const CharacterCore& racer) {
    const SceneObject* canvas = racer.Object().FindChild("NickCanvas");
    const TextLabel* label =
        canvas != nullptr && canvas->ChildCount() > 0 ? canvas->Child(0).GetComponent<TextLabel>() : nullptr;
    return label != nullptr ? label->text : std::string();
}

void RaceProgress::ValidateContent(ContentFaultReport& report) const {
    const SceneObject* parent = rows.Get();
    if (parent == nullptr) {
        report.Fault("rows", "names no object");
        return;
    }
    for (const auto& row : parent->Children()) {
        // ShowProgress uses these children without testing them for null, so a row has to pass
        // here first. The first bad row ends the check.
        if (row->ChildCount() < 2 || row->Child(0).GetComponent<TextLabel>() == nullptr || row->Child(1).ChildCount() == 0 ||
            row->Child(1).Child(0).GetComponent<RectTransform>() == nullptr) {
            report.Fault("rows", "row \"" + row->name + "\" needs a name label and a track with its fill as children");
            return;
        }
    }
}

float RaceProgress::RouteShare(const CharacterCore& racer, bool isStack) {
    // A winner counts as finished whatever its box index and ball count hold by then.
    if (racer.isWon) {
        return 1.0f;
    }
    const std::vector<Box>& route = racer.Route();
    if (route.empty()) {
        return 0.0f;
    }
    if (isStack) {
        // The stack grows by the balls collected towards the first box's capacity.
        const int capacity = std::max(route.front().capacity, 1);
        // With a first box of 40, 10 balls give 0.25, and more than 40 stay at 1.
        return std::clamp(static_cast<float>(racer.ballCount) / static_cast<float>(capacity), 0.0f, 1.0f);
    }
    int total = 0;
    int done = 0;
    for (std::size_t i = 0; i < route.size(); ++i) {
        // A capacity below 1 counts as 1, which keeps total above zero for the division at the
        // end.
        const int capacity = std::max(route[i].capacity, 1);
        total += capacity;
        if (static_cast<int>(i) < racer.currentBoxIndex) {
            done += capacity;
        } else if (static_cast<int>(i) == racer.currentBoxIndex) {
            // Boxes already passed count in full, the current one by its balls. With capacities
            // 10, 20 and 30, box index 1 and 5 balls, done is 15 of 60, a share of 0.25. Balls
            // beyond the capacity add nothing.
            done += std::clamp(racer.ballCount, 0, capacity);
        }
    }
    return static_cast<float>(done) / static_cast<float>(total);
}

void RaceProgress::Start() {
    for (const CharacterCore* racer : Racers()) {
        if (SceneObject* canvas = racer->Object().FindChild("NickCanvas")) {
            canvas->SetActive(true);
        }
    }
    // Fills the rows at once, so they need not wait for the first update with their authored
    // content.
    ShowProgress();
}

std::vector<const CharacterCore*> RaceProgress::Racers() const {
    std::vector<const CharacterCore*> racers;
    const GameManager* manager = GetScene().FindObjectOfType<GameManager>();
    const LevelController* level = manager != nullptr ? manager->levelController.Get() : nullptr;
    // When the level is there but its characters are not, the empty list makes ShowProgress hide
    // its rows.
    if (level == nullptr || !level->playerCharsParent) {
        return racers;
    }
    // The player goes in first because ShowProgress takes index 0 for the player when a name is
    // missing.
    if (const CharacterCore* player = manager->SelectedCharacter().GetComponent<CharacterCore>()) {
        racers.push_back(player);
    }
    for (const ComponentRef<AIController>& opponent : level->opponents) {
        if (const AIController* racer = opponent.Get(); racer != nullptr && racer->Object().IsActiveSelf()) {
            racers.push_back(racer);
        }
    }
    return racers;
}

void RaceProgress::ShowProgress() {
    SceneObject* parent = rows.Get();
    const GameManager* manager = GetScene().FindObjectOfType<GameManager>();
    const LevelController* level = manager != nullptr ? manager->levelController.Get() : nullptr;
    if (parent == nullptr || level == nullptr) {
        return;
    }
    const bool isStack = level->levelType == LevelType::Type_2;
    const std::vector<const CharacterCore*> racers = Racers();
    const UIManager* ui = GetScene().FindObjectOfType<UIManager>();
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        SceneObject& row = parent->Child(i);
        const bool isShown = i < racers.size();
        // This runs every frame, so SetActive is called only when the row's state has to change.
        if (row.IsActiveSelf() != isShown) {
            row.SetActive(isShown);
        }
        if (!isShown) {
            continue;
        }
        std::string name = NameOver(*racers[i]);
        // The nickname chosen on the start screen stands in when the player's character has no
        // name label or an empty one.
        if (name.empty() && i == 0 && ui != nullptr) {
            name = ui->playerNickName;
        }
        row.Child(0).GetComponent<TextLabel>()->SetText(name);
        row.Child(1).Child(0).GetComponent<RectTransform>()->anchorMax.x = RouteShare(*racers[i], isStack);
    }
}

}  // namespace tt
