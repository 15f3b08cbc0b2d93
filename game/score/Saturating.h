// Counter arithmetic that stops at the ends of int instead of wrapping: a stored counter near
// the top stays at the top, and a balance never turns negative.
#pragma once

#include <algorithm>
#include <climits>

namespace tt {

/// a + b, held within [INT_MIN, INT_MAX].
constexpr int SaturatingAdd(int a, long long b) {
    return static_cast<int>(
        std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

/// a x b, held within [INT_MIN, INT_MAX].
constexpr int SaturatingMultiply(int a, int b) {
    return static_cast<int>(
        std::clamp(static_cast<long long>(a) * b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

/// a + b x c as a diamond balance: within [0, INT_MAX].
constexpr int BalanceAfter(int a, int b, int c) {
    const long long product =
        std::clamp(static_cast<long long>(b) * c, static_cast<long long>(INT_MIN) * 2, static_cast<long long>(INT_MAX) * 2);
    return std::max(0, SaturatingAdd(a, product));
}

}  // namespace tt
