#include "platform/haptics/WebVibration.h"

#include <emscripten/emscripten.h>

#include "platform/haptics/VibrationPattern.h"

namespace tt {

namespace {

// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(int, HasVibration, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; });

EM_JS(void, Vibrate, (const int* pattern, int count), {
    const steps = [];
    for (let i = 0; i < count; i++) {
        // The pointer is a byte address, while HEAP32 is indexed in four-byte steps, hence the
        // shift by 2.
        steps.push(HEAP32[(pattern >> 2) + i]);
    }
    try {
        navigator.vibrate(steps);
    } catch (e) {
        // A browser may refuse before the first tap; the game goes on without it.
    }
});

}  // namespace

std::unique_ptr<WebVibration> WebVibration::Create(std::string* error) {
    if (!HasVibration()) {
        if (error != nullptr) {
            *error = "this browser has no Vibration API";
        }
        return nullptr;
    }
    return std::unique_ptr<WebVibration>(new WebVibration());
}

void WebVibration::Play(HapticPreset preset) {
    const std::vector<int> pattern = VibrationPattern(preset);
    // The steps are copied into a JavaScript array during the call, so the local vector may go
    // afterwards.
    Vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace tt
// clang-format on
