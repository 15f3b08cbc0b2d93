// One character of the shop's list: its model on the stage, its price display, its identity
// (the suffix of its ownership key and its child number under a level's characters) and price.
#pragma once

#include "platform/core/Fields.h"

namespace tt {

struct Character {
    ObjectRef charGO;
    ObjectRef priceUI;
    int characterIndex = 0;
    int price = 0;
    /// Set when it is bought in this visit; the stored key is what counts.
    bool isBought = false;

    void DescribeFields(FieldVisitor& visitor) {
        visitor.Field("charGO", charGO);
        visitor.Field("priceUI", priceUI);
        visitor.Field("characterIndex", characterIndex);
        visitor.Field("price", price);
        visitor.Field("isBought", isBought);
    }
};

}  // namespace tt
