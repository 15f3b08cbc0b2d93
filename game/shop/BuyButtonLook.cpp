/*
 * Repaints the buy button, its caption, the notice and the arrows on each update from the shop's
 * current character, the balance and the stored ownership, so a purchase or an arrow press has no
 * need to notify it. CurrentState makes the decision; Update draws it and SayWhyNot uses it to
 * answer a press. Nothing here buys or stores: a press on a too dear character only sets the time
 * until which the notice shows and starts the shake. Start must run before Update, since it saves
 * the colours that Update paints back.
 */
#include "game/shop/BuyButtonLook.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace tt {

void BuyButtonLook::DescribeFields(FieldVisitor& visitor) {
    FieldComponent(visitor, "shop", shop);
    FieldComponent(visitor, "caption", caption);
    visitor.Field("buyText", buyText);
    visitor.Field("ownedText", ownedText);
    visitor.Field("dimmedColor", dimmedColor);
    visitor.Field("tooDearNotice", tooDearNotice);
    FieldComponent(visitor, "previousArrow", previousArrow);
    FieldComponent(visitor, "nextArrow", nextArrow);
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

void BuyButtonLook::Start() {
    buyColor = Object().GetComponent<Image>()->color;
    // Both arrows are later painted from the next arrow's colour; without a next arrow the base
    // stays white.
    if (const Image* arrow = nextArrow.Get()) {
        arrowColor = arrow->color;
    }
}

BuyButtonLook::State BuyButtonLook::CurrentState() const {
    const Character* character = shop->currentChar;
    if (character == nullptr) {
        return State::Owned;  // the shop has not started: nothing to buy yet
    }
    if (GetEngine().Store().GetInt(ShopManager::OwnershipKey(character->characterIndex)) != 0) {
        return State::Owned;
    }
    // The same comparison as in ShopManager::BuyItem: with 100 diamonds a price of 100 is CanBuy,
    // a price of 101 TooDear.
    return shop->DiamondCount() < character->price ? State::TooDear : State::CanBuy;
}

void BuyButtonLook::Update() {
    const State state = CurrentState();
    // Too dear still takes the press, to say why it buys nothing; the shop's rule refuses it.
    Object().GetComponent<Button>()->isInteractable = state != State::Owned;
    Object().GetComponent<Image>()->color = state == State::CanBuy ? buyColor : dimmedColor;
    caption->SetText(state == State::Owned ? ownedText : buyText);
    if (SceneObject* notice = tooDearNotice.Get(); notice != nullptr && notice->IsActiveSelf() != IsSayingWhyNot()) {
        notice->SetActive(IsSayingWhyNot());
    }
    const int index = shop->CurrentCharIndex();
    // With a single character index and last are both 0, so both arrows are dimmed.
    const int last = static_cast<int>(shop->characters.size()) - 1;
    const auto dim = [&](Image* arrow, bool isAtEnd) {
        if (arrow != nullptr) {
            // Scales the saved alpha, not the arrow's present one, which would fade further with
            // each update.
            arrow->color = isAtEnd ? ColorRgba{arrowColor.r, arrowColor.g, arrowColor.b, arrowColor.a * 0.35f} : arrowColor;
        }
    };
    dim(previousArrow.Get(), index <= 0);
    dim(nextArrow.Get(), index >= last);
}

void BuyButtonLook::SayWhyNot() {
    if (CurrentState() != State::TooDear) {
        return;
    }
    sayingUntil = GetSceneTime() + noticeSeconds;
    // A repeated press extends the notice but starts no second shake, which would take a shifted x
    // for its home.
    if (!isShaking) {
        StartRoutine(Shake());
    }
}

double BuyButtonLook::GetSceneTime() const { return GetScene().Time(); }

Routine BuyButtonLook::Shake() {
    RectTransform* transform = Object().GetComponent<RectTransform>();
    if (transform == nullptr) {
        co_return;
    }
    isShaking = true;
    const float homeX = transform->anchoredPosition.x;
    // A few quick swings, dying out: a head shaken "no".
    for (float elapsed = 0.0f; elapsed < shakeSeconds; elapsed += GetScene().DeltaTime()) {
        // At 0.175 s, halfway, fade is 0.5 and a swing reaches 9 pixels at most.
        const float fade = 1.0f - elapsed / shakeSeconds;
        transform->anchoredPosition.x = homeX + shakeReach * fade * std::sin(elapsed * 60.0f);
        co_await WaitEndOfFrame{};
    }
    transform->anchoredPosition.x = homeX;
    isShaking = false;
}

}  // namespace tt
