/*
 * Turns one 64-bit seed into a repeatable stream of bits and maps those bits to ints and floats.
 * Seeding fills four state words, NextBits steps them and the mappings draw from it, so results
 * depend on the seed and on the order of calls.
 */
#include "platform/core/Random.h"

namespace tt {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// The four mixed words differ from each other, so the state cannot be all zero, from which
// NextBits would yield only zeros.
void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& word : state) {
        word = SplitMix(x);
    }
}

std::uint64_t Random::NextBits() {
    // xoshiro256**
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the sequence does not move on.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = NextBits();
    // For a span of 6 the limit is UINT64_MAX - 3, a multiple of 6; the 4 values from there up are
    // drawn again.
    while (bits >= limit) {
        bits = NextBits();
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace tt
