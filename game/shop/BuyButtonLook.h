// The shop's buy button says what a press would do: "Buy" in its colour while the character on
// show can be bought, dimmed while the balance is short of its price, and "Owned", dimmed, once
// it is owned. A dimmed button takes presses but calls nothing, as the shop's rules would.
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

    void DescribeFields(FieldVisitor& visitor) override;
    void ValidateContent(ContentFaultReport& report) const override;

    /// Remembers the button's own colour as its colour when it can buy.
    void Start() override;
    void Update() override;

    enum class State { CanBuy, TooDear, Owned };
    /// What a press would do for the character on show.
    State CurrentState() const;

private:
    ColorRgba buyColor = ColorRgba::White();
};

}  // namespace tt
