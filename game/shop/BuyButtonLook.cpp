/*
 * Polls the shop each frame and redraws the button from the result, so a purchase or a change of
 * character needs no message to it. CurrentState decides from the shop's character and balance and
 * from the stored ownership; Update turns that state into the press flag, colour and caption.
 */
#include "game/shop/BuyButtonLook.h"

#include "platform/core/Engine.h"

namespace tt {

void BuyButtonLook::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "shop", shop);
    FieldComponent(visitor, "caption", caption);
    visitor.Field("buyText", buyText);
    visitor.Field("ownedText", ownedText);
    visitor.Field("dimmedColor", dimmedColor);
}

void BuyButtonLook::ValidateContent(ContentFaultReport& report) const {
    if (!shop) {
        report.Fault("shop", "names no ShopManager");
    }
    if (!caption) {
        report.Fault("caption", "names no label for the button's caption");
    }
    if (Object().GetComponent<Button>() == nullptr || Object().GetComponent<Image>() == nullptr) {
        report.Fault("", "a BuyButtonLook sits on the buy button, with its Button and Image");
    }
}

// Must be read before Update first recolours the image; taken later, it could hold the dimmed
// colour.
void BuyButtonLook::Start() { buyColor = Object().GetComponent<Image>()->color; }

BuyButtonLook::State BuyButtonLook::CurrentState() const {
    const Character* character = shop->currentChar;
    if (character == nullptr) {
        return State::Owned;  // the shop has not started: nothing to buy yet
    }
    if (GetEngine().Store().GetInt(ShopManager::OwnershipKey(character->characterIndex)) != 0) {
        return State::Owned;
    }
    // Ownership is settled above, so the price counts for unowned characters alone. A balance
    // equal to the price is enough: 100 against 100 gives CanBuy, 99 gives TooDear.
    return shop->DiamondCount() < character->price ? State::TooDear : State::CanBuy;
}

void BuyButtonLook::Update() {
    const State state = CurrentState();
    Object().GetComponent<Button>()->isInteractable = state == State::CanBuy;
    Object().GetComponent<Image>()->color = state == State::CanBuy ? buyColor : dimmedColor;
    caption->SetText(state == State::Owned ? ownedText : buyText);
}

}  // namespace tt
