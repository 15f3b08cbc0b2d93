// The character shop: one character on show at a time from a fixed list, browsing forwards
// and backwards without wrapping, buying the one on show with diamonds, and going back to play
// with it as the chosen character when it is owned. Ownership, the balance and the choice live
// in the store; the rest lasts one visit.
#pragma once

#include <string>
#include <vector>

#include "game/shop/Character.h"
#include "platform/core/Component.h"
#include "platform/ui/TextLabel.h"

namespace tt {

class ShopManager : public Component {
public:
    static constexpr const char* typeName = "ShopManager";
    const char* TypeName() const override { return typeName; }

    ComponentRef<TextLabel> diamondText;
    std::vector<Character> characters;
    /// The character on show: an entry of `characters`.
    Character* currentChar = nullptr;

    void DescribeFields(FieldVisitor& visitor) override;
    void DescribeOperations(OperationList& operations) override;
    void ValidateContent(ContentFaultReport& report) const override;
    /// Its place in the list, the balance and what is stored, and each character's state.
    void DescribeState(StateWriter& out) const override;

    /// Loads the balance and shows it; the first character is on show and always owned.
    void Start() override;

    /// Shows the next character; nothing on the last.
    void NextFunc();
    /// Shows the previous character; nothing on the first.
    void PrevFunc();
    /// Buys the character on show when it is not owned and the balance covers its price.
    void BuyItem();
    /// Chooses the character on show when it is owned, then goes back to play.
    void OpenMainLevel();

    int DiamondCount() const { return diamondCount; }
    int CurrentCharIndex() const { return currentCharIndex; }

    /// The store key that says whether the character with this index is owned.
    static std::string OwnershipKey(int characterIndex) { return "isCharBought" + std::to_string(characterIndex); }

private:
    /// Browses by `step` (+1 or -1) to a neighbour that exists.
    void ShowNeighbour(int step);
    int OwnershipOf(const Character& character) const;

    int diamondCount = 0;
    int currentCharIndex = 0;
};

}  // namespace tt
