// The one seedable source of random numbers. Its own mappings (not the standard
// distributions) keep a seed's sequence the same on every standard library.
#pragma once

#include <cstdint>

namespace tt {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float Value();
    std::uint64_t NextBits();

private:
    std::uint64_t state[4] = {};
};

}  // namespace tt
