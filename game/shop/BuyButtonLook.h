// The shop's buy button says what a press would do: "Buy" in its colour while the character on
// show can be bought, dimmed while the balance is short of its price, and "Owned", dimmed, once
// it is owned. A press while it is too dear buys nothing, as the shop's rules say, but the
// button shakes and says why for a moment. The shop's arrows are dimmed at the list's ends.
#pragma once

#include <string>

#include "game/shop/ShopManager.h"
#include "platform/core/ColorRgba.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class BuyButtonLook : public Component {
public:
    static constexpr const char* typeName = "BuyButtonLook";
    const char* TypeName() const override { return typeName; }

    ComponentRef<ShopManager> shop;
    ComponentRef<TextLabel> caption;
    std::string buyText = "Buy";
    std::string ownedText = "Owned";
    ColorRgba dimmedColor{0.55f, 0.58f, 0.62f, 1.0f};
    /// Shown for a moment after a press on a character the balance cannot pay for; optional.
    ObjectRef tooDearNotice;
    /// The arrows, dimmed at the first and the last character; optional.
    ComponentRef<Image> previousArrow;
    ComponentRef<Image> nextArrow;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override {
        operations.Add("SayWhyNot", [this] { SayWhyNot(); });
    }
    void ValidateContent(ContentFaultReport& report) const override;

    /// Remembers the button's own colour as its colour when it can buy.
    void Start() override;
    void Update() override;

    enum class State { CanBuy, TooDear, Owned };
    /// What a press would do for the character on show.
    State CurrentState() const;
    /// After a press: while too dear, the button shakes and the notice shows for a moment.
    void SayWhyNot();
    bool IsSayingWhyNot() const { return sayingUntil > GetSceneTime(); }

private:
    Routine Shake();
    double GetSceneTime() const;
    static constexpr double noticeSeconds = 1.5;
    static constexpr float shakeSeconds = 0.35f;
    static constexpr float shakeReach = 18.0f;  // reference pixels

    ColorRgba buyColor = ColorRgba::White();
    ColorRgba arrowColor = ColorRgba::White();
    double sayingUntil = -1.0;
    bool isShaking = false;
};

}  // namespace tt
