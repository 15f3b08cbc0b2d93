// The dump's view of the shop and of the background gradient.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tt {

/// The shop while its scene is shown, else null: `position` (in the list) and `characterOnShow`
/// (its index), `balance` and `balanceText`, `selectedCharIndex` as stored, and per character
/// in list order `characterIndex`, `price`, `isShown` (its model), `priceDisplay` (`isShown`,
/// `text`; null for none), `isCharBought` (the stored key) and `isBought`.
nlohmann::ordered_json DescribeShop(const Engine& engine);

/// The scene's background gradient, else null: `colorKeys` ([r, g, b, a] and `time`) and
/// `alphaKeys` (`alpha` and `time`); both empty while nothing is drawn.
nlohmann::ordered_json DescribeGradient(const Scene& scene);

}  // namespace tt
