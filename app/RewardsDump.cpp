/*
 * Reads the ranking table, the prize wheel and the combo pop-ups out of a scene into JSON, without
 * changing the scene. Each Describe function searches the scene anew, so nothing is kept between
 * calls. The ranking and the wheel give null unless their screen is shown, while the pop-ups give
 * an array that may be empty. Many texts are found by child index, so reordering the children of a
 * row or pop-up changes the dump without an error.
 */
#include "app/RewardsDump.h"

#include "game/score/ComboPopup.h"
#include "game/screens/PlayerRanker.h"
#include "game/screens/SpinWheel.h"
#include "game/screens/UIManager.h"
#include "platform/render/scene/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace tt {

namespace {

// A missing child, or one without a TextLabel, gives an empty string, so an incomplete row still
// gets its entry.
std::string LabelText(const SceneObject& row, std::size_t child) {
    const TextLabel* label = row.ChildCount() > child ? row.Child(child).GetComponent<TextLabel>() : nullptr;
    return label != nullptr ? label->text : std::string();
}

// Null counts as hidden. An object that is itself active is hidden too when a parent is inactive.
bool IsShown(const SceneObject* object) { return object != nullptr && object->IsActiveInHierarchy(); }

/// The button under `root` that opens `panel` (its target), or null.
const SceneObject* OpenerOf(const SceneObject& root, const SceneObject* panel) {
    // Without the null test on `panel`, a button with no target would match a null panel.
    if (const Button* button = root.GetComponent<Button>(); button != nullptr && panel != nullptr && button->target == panel) {
        return &root;
    }
    // Depth first in child order: if several buttons open the panel, the first one met wins.
    for (const auto& child : root.Children()) {
        if (const SceneObject* found = OpenerOf(*child, panel)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Json DescribeRanking(const Scene& scene) {
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    const SceneObject* panel = ui != nullptr ? ui->rankingTablePanel.Get() : nullptr;
    const PlayerRanker* ranker = panel != nullptr ? panel->GetComponent<PlayerRanker>() : nullptr;
    // Container() and rowsPlayer are used below without a null test, so the code relies on this
    // guard. A ranker also implies that `panel` and `ui` are set, since it was reached through
    // them.
    if (ranker == nullptr || !IsShown(panel) || !ranker->HasStarted()) {
        return nullptr;
    }
    Json out;
    const RectTransform* container = ranker->Container();
    out["container"] = Json::array({container->anchoredPosition.x, container->anchoredPosition.y});
    Json rows = Json::array();
    // Each row becomes a pair from children 1 and 3: labels reading "7" and "Ann" there give ["7",
    // "Ann"]. The player's own row uses children 0 and 2 instead.
    for (const auto& row : container->Object().Children()) {
        rows.push_back(Json::array({LabelText(*row, 1), LabelText(*row, 3)}));
    }
    out["rows"] = rows;
    out["player"] = Json::array({LabelText(*ranker->rowsPlayer, 0), LabelText(*ranker->rowsPlayer, 2)});
    out["isStarted"] = ranker->IsStarted();
    out["isStopped"] = ranker->IsStopped();
    out["scrollCount"] = ranker->ScrollCount();
    out["passes"] = ranker->Passes();
    out["rank"] = ranker->Rank();
    out["rankingNextBtn"] = IsShown(ui->rankingNextBtn.Get());
    return out;
}

Json DescribeWheel(const Scene& scene) {
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    // The wheel's panel is hidden until its button opens it.
    const SpinWheel* wheel = scene.Root().GetComponentInChildren<SpinWheel>();
    // Only the won screen decides here. A wheel whose own panel is still closed is described as
    // well, with isShown false.
    if (ui == nullptr || wheel == nullptr || !IsShown(ui->wonScreen.Get())) {
        return nullptr;
    }
    Json out;
    out["isShown"] = IsShown(&wheel->Object());
    out["angle"] = wheel->Angle();
    out["m_spinning"] = wheel->m_spinning;
    out["spinBtn"] = IsShown(wheel->spinBtn.Get());
    out["closeBtn"] = IsShown(wheel->closeBtn.Get());
    // The won screen's button that opens the wheel's panel.
    out["wheelBtn"] = IsShown(OpenerOf(*ui->wonScreen, wheel->Object().Parent()));
    // A label that is missing and one that is hidden both come out as null, unlike "earned" below,
    // which is an empty string when its object is missing.
    const TextLabel* multiplier = ui->multiplierText.Get();
    out["multiplierText"] = multiplier != nullptr && IsShown(&multiplier->Object()) ? Json(multiplier->text) : Json(nullptr);
    out["adRewardMultiplier"] = ui->AdRewardMultiplier();
    const SceneObject* content = ui->diamondContent.Get();
    out["earned"] = content != nullptr ? LabelText(*content, 1) : std::string();
    return out;
}

Json DescribePopups(const Scene& scene) {
    Json out = Json::array();
    for (const ComboPopup* popup : scene.FindObjectsOfType<ComboPopup>()) {
        const SceneObject& object = popup->Object();
        // The search may still return an object already marked destroyed; it must not count as
        // alive.
        if (object.IsDestroyed()) {
            continue;
        }
        Json entry;
        entry["name"] = object.name;
        entry["text"] = LabelText(object, 0);
        entry["position"] = ToJson(object.Position());
        entry["opacity"] = popup->Opacity();
        const SpriteRenderer* emoji = object.ChildCount() > 1 ? object.Child(1).GetComponent<SpriteRenderer>() : nullptr;
        // Three outcomes: no "emoji" key when child 1 has no sprite, null when it is hidden, and
        // the sprite's path when it shows.
        if (emoji != nullptr) {
            entry["emoji"] = IsShown(&object.Child(1)) ? Json(emoji->sprite.path) : Json(nullptr);
        }
        out.push_back(entry);
    }
    return out;
}

}  // namespace tt
