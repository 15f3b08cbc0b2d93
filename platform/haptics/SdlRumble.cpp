/*
 * Turns a haptic preset into timed rumble calls on one open game controller. Play stamps each
 * pulse with an absolute time and queues it; Pump, which must be called regularly, sends the
 * pulses whose time has come and also drops an unplugged controller and looks for another. Both
 * work on the same queue and controller handle.
 */
#include "platform/haptics/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tt {

namespace {

constexpr std::uint64_t searchEveryMs = 1000;

SDL_GameController* AsController(void* controller) { return static_cast<SDL_GameController*>(controller); }

// Clamps before scaling to SDL's 16-bit range, as a larger value would wrap in the cast: 0.5 gives
// 32767.5, rounded to 32768.
Uint16 MotorStrength(float strength) { return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF)); }

}  // namespace

std::unique_ptr<SdlRumble> SdlRumble::Create(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error != nullptr) {
            *error = std::string("cannot start SDL's game controllers: ") + SDL_GetError();
        }
        return nullptr;
    }
    auto rumble = std::unique_ptr<SdlRumble>(new SdlRumble());
    rumble->FindController();
    return rumble;
}

SdlRumble::~SdlRumble() {
    if (controller != nullptr) {
        SDL_GameControllerClose(AsController(controller));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumble::Play(HapticPreset preset) {
    const std::uint64_t now = SDL_GetTicks64();
    // Pulses of an earlier preset that are still waiting are dropped, so two presets never
    // interleave.
    due.clear();
    for (const HapticPulse& pulse : HapticPattern(preset)) {
        due.push_back({now + static_cast<std::uint64_t>(std::lround(pulse.start * 1000.0f)), pulse});
    }
    Pump();
}

void SdlRumble::Pump() {
    const std::uint64_t now = SDL_GetTicks64();
    if (controller != nullptr && SDL_GameControllerGetAttached(AsController(controller)) == SDL_FALSE) {
        SDL_GameControllerClose(AsController(controller));
        controller = nullptr;
    }
    if (controller == nullptr && now >= nextSearchMs) {
        nextSearchMs = now + searchEveryMs;
        FindController();
    }
    // Stops at the first pulse not yet due, which relies on the queue being in start order. Due
    // pulses are removed even without a controller, so they are not felt late on one plugged in
    // afterwards.
    while (!due.empty() && due.front().atMs <= now) {
        const HapticPulse pulse = due.front().pulse;
        due.erase(due.begin());
        if (controller != nullptr) {
            SDL_GameControllerRumble(AsController(controller), MotorStrength(pulse.low), MotorStrength(pulse.high),
                                     static_cast<Uint32>(std::lround(pulse.duration * 1000.0f)));
        }
    }
}

// Overwrites the handle without closing it, so it may run only while none is open.
void SdlRumble::FindController() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) {
            continue;
        }
        SDL_GameController* found = SDL_GameControllerOpen(i);
        if (found == nullptr) {
            continue;
        }
        if (SDL_GameControllerHasRumble(found) == SDL_TRUE) {
            controller = found;
            return;
        }
        SDL_GameControllerClose(found);
    }
}

}  // namespace tt
