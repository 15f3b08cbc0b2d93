/*
 * Runs the shop: browsing the characters, buying the one on show and going back to the play scene
 * with it. The store holds what lasts, namely the balance, one ownership key per character and the
 * selected index, while diamondCount is a working copy of the balance read in Start. Start must
 * come before browsing, buying or leaving, because these follow currentChar, which it sets.
 * currentChar points into the characters list, so that list must not grow or shrink afterwards.
 */
#include "game/shop/ShopManager.h"

#include <set>

#include "platform/core/Engine.h"
#include "platform/core/KeyValueStore.h"

namespace tt {

namespace {

// An empty reference is passed over, which lets the first character go without a price display.
void SetShown(const ObjectRef& object, bool isShown) {
    if (SceneObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

}  // namespace

void ShopManager::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "diamondText", diamondText);
    FieldRecords(visitor, "characters", characters);
}

void ShopManager::DescribeOperations(OperationList& operations) {
    operations.Add("NextFunc", [this] { NextFunc(); });
    operations.Add("PrevFunc", [this] { PrevFunc(); });
    operations.Add("BuyItem", [this] { BuyItem(); });
    operations.Add("OpenMainLevel", [this] { OpenMainLevel(); });
}

void ShopManager::ValidateContent(ContentFaultReport& report) const {
    if (!diamondText) {
        report.Fault("diamondText", "the shop needs the label that shows the balance");
    }
    // Start takes characters[0] without a check, so an empty list has to be caught here.
    if (characters.empty()) {
        report.Fault("characters", "the shop needs at least one character");
        return;
    }
    std::set<int> indices;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Character& character = characters[i];
        const std::string at = "characters/" + std::to_string(i);
        if (i == 0 && character.characterIndex != 0) {
            report.Fault(at + "/characterIndex",
                         "the first character is the free one every player owns: its index must be 0");
        }
        // A negative index is not added to the set, so two characters with -1 are each reported as
        // below 0 and not as duplicates. A first character with -1 gets this fault and the one
        // above.
        if (character.characterIndex < 0) {
            report.Fault(at + "/characterIndex", "must not be below 0");
        } else if (!indices.insert(character.characterIndex).second) {
            // Two characters with one index would share an ownership key, so buying one would make
            // both owned.
            report.Fault(at + "/characterIndex",
                         "another character has the index " + std::to_string(character.characterIndex));
        }
        if (character.price < 0) {
            report.Fault(at + "/price", "must not be below 0");
        }
        // The start-up shows and hides nothing: the scene must begin as the first visit sees it.
        const SceneObject* model = character.charGO.Get();
        if (model == nullptr) {
            // Faulty in two cases: the first model hidden, or a later one shown.
            report.Fault(at + "/charGO", "names no model");
        } else if (model->IsActiveSelf() != (i == 0)) {
            report.Fault(at + "/charGO", i == 0 ? "the first character's model must be shown when the shop opens"
                                                : "only the first character's model may be shown when the shop opens");
        }
        const SceneObject* price = character.priceUI.Get();
        if (price == nullptr && i != 0) {
            report.Fault(at + "/priceUI", "names no price display");
        } else if (price != nullptr && price->IsActiveSelf()) {
            report.Fault(at + "/priceUI", "price displays must be hidden when the shop opens");
        }
    }
}

void ShopManager::Start() {
    KeyValueStore& store = GetEngine().Store();
    diamondCount = store.GetInt("DiamondCount");
    currentChar = &characters[0];
    // Written at every start, so the character with index 0 is owned even with a fresh store and
    // BuyItem refuses to charge for it.
    store.SetInt(OwnershipKey(0), 1);
    diamondText->SetText(std::to_string(diamondCount));
}

void ShopManager::NextFunc() {
    // The size is cast before 1 is taken off, so an empty list gives -1 and not a huge unsigned
    // number. With three characters the last step goes from position 1 to 2.
    if (currentCharIndex >= static_cast<int>(characters.size()) - 1) {
        return;
    }
    ShowNeighbour(+1);
}

void ShopManager::PrevFunc() {
    if (currentCharIndex <= 0) {
        return;
    }
    ShowNeighbour(-1);
}

// Hides every model and price display before showing one, so the result does not depend on what
// was visible before. The step is not checked here: NextFunc and PrevFunc keep the position inside
// the list.
void ShopManager::ShowNeighbour(int step) {
    for (const Character& character : characters) {
        SetShown(character.charGO, false);
        SetShown(character.priceUI, false);
    }
    currentCharIndex += step;
    currentChar = &characters[static_cast<std::size_t>(currentCharIndex)];
    SetShown(currentChar->charGO, true);
    // Read from the store at each step, so a character bought a moment ago comes back without its
    // price.
    if (OwnershipOf(*currentChar) == 0) {
        SetShown(currentChar->priceUI, true);
    }
}

// Refuses an owned character first, then a balance below the price; a balance equal to the price
// is enough and leaves 0.
void ShopManager::BuyItem() {
    if (OwnershipOf(*currentChar) != 0) {
        return;
    }
    if (diamondCount < currentChar->price) {
        return;
    }
    KeyValueStore& store = GetEngine().Store();
    // The price paid and the character owned are stored together or not at all.
    StoreTransaction purchase(store);
    store.SetInt("DiamondCount", diamondCount - currentChar->price);
    store.SetInt(OwnershipKey(currentChar->characterIndex), 1);
    purchase.Commit();
    // The copy in memory and the label follow only after the commit. With 500 diamonds and a price
    // of 300 the store gets 200 first, then diamondCount and the label show 200.
    diamondCount = diamondCount - currentChar->price;
    diamondText->SetText(std::to_string(diamondCount));
    SetShown(currentChar->priceUI, false);
    currentChar->isBought = true;
}

void ShopManager::OpenMainLevel() {
    // Leaving while an unowned character is on show keeps the earlier selection; the play scene is
    // loaded either way.
    if (OwnershipOf(*currentChar) == 1) {
        GetEngine().Store().SetInt("SelectedCharIndex", currentChar->characterIndex);
    }
    GetEngine().LoadScene("MainLevel");
}

int ShopManager::OwnershipOf(const Character& character) const {
    return GetEngine().Store().GetInt(OwnershipKey(character.characterIndex));
}

void ShopManager::DescribeState(StateWriter& out) const {
    const KeyValueStore& store = GetEngine().Store();
    out.Write("position", CurrentCharIndex());
    // currentChar is null until Start has run, so the state can be described before that.
    if (currentChar != nullptr) {
        out.Write("characterOnShow", currentChar->characterIndex);
    } else {
        out.WriteNull("characterOnShow");
    }
    out.Write("balance", DiamondCount());
    if (const TextLabel* balance = diamondText.Get()) {
        out.Write("balanceText", balance->text);
    } else {
        out.WriteNull("balanceText");
    }
    out.Write("selectedCharIndex", store.GetInt("SelectedCharIndex"));
    out.BeginList("characters");
    for (const Character& character : characters) {
        out.BeginObject("");
        out.Write("characterIndex", character.characterIndex);
        out.Write("price", character.price);
        const SceneObject* model = character.charGO.Get();
        // Counts hidden parents too: a model that is active itself but sits under an inactive
        // object is written as not shown.
        out.Write("isShown", model != nullptr && model->IsActiveInHierarchy());
        if (const SceneObject* display = character.priceUI.Get()) {
            out.BeginObject("priceDisplay");
            out.Write("isShown", display->IsActiveInHierarchy());
            if (const TextLabel* label = display->GetComponentInChildren<TextLabel>()) {
                out.Write("text", label->text);
            } else {
                out.WriteNull("text");
            }
            out.End();
        } else {
            out.WriteNull("priceDisplay");
        }
        // The stored ownership, which lasts between visits; isBought on the next line is the flag
        // BuyItem sets in memory.
        out.Write("isCharBought", store.GetInt(OwnershipKey(character.characterIndex)));
        out.Write("isBought", character.isBought);
        out.End();
    }
    out.End();
}

}  // namespace tt
