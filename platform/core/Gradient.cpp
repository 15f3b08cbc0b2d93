/*
 * Samples a gradient by finding the nearest key on each side of a position and blending between
 * them. Evaluate runs this search separately over the colour keys and the opacity keys, so the two
 * may have different positions and counts. Both searches need at least one key, so empty lists are
 * handled before the call.
 */
#include "platform/core/Gradient.h"

#include <algorithm>

namespace tt {

namespace {

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// The keys' value at `time`: keys need not be sorted; equal times keep the later key.
template <class Key, class Value, class Get>
Value Interpolate(const std::vector<Key>& keys, float time, Get get) {
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& key : keys) {
        if (key.time <= time && (before == nullptr || key.time >= before->time)) {
            before = &key;
        }
        if (key.time >= time && (after == nullptr || key.time < after->time)) {
            after = &key;
        }
    }
    if (before == nullptr) {
        return get(*after);
    }
    // Covers the end past the last key and a position exactly on a key, where the division below
    // would be by zero. Two keys at 0.5 make a hard step: just below 0.5 blends towards the first
    // one, while 0.5 itself returns the second.
    if (after == nullptr || after->time <= before->time) {
        return get(*before);
    }
    const float t = (time - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) - get(*before)) * t;
}

struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

}  // namespace

ColorRgba Gradient::Evaluate(float time) const {
    time = Clamp01(time);
    ColorRgba out = ColorRgba::White();
    if (!colorKeys.empty()) {
        const Rgb rgb = Interpolate<GradientColorKey, Rgb>(colorKeys, time, [](const GradientColorKey& key) {
            return Rgb{key.color.r, key.color.g, key.color.b};
        });
        out.r = rgb.r;
        out.g = rgb.g;
        out.b = rgb.b;
    }
    out.a = alphaKeys.empty() ? 1.0f
                              : Interpolate<GradientAlphaKey, float>(alphaKeys, time,
                                                                     [](const GradientAlphaKey& key) { return key.alpha; });
    return out;
}

bool Gradient::IsOpaque() const {
    return std::all_of(alphaKeys.begin(), alphaKeys.end(), [](const GradientAlphaKey& key) { return key.alpha >= 1.0f; });
}

std::vector<float> Gradient::Stops() const {
    std::vector<float> stops{0.0f, 1.0f};
    for (const GradientColorKey& key : colorKeys) {
        stops.push_back(Clamp01(key.time));
    }
    for (const GradientAlphaKey& key : alphaKeys) {
        stops.push_back(Clamp01(key.time));
    }
    // Sorting comes first because std::unique drops only adjacent equals: keys at 0.5, 0.5 and 1.4
    // give 0, 0.5, 1.
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

}  // namespace tt
