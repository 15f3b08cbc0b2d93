// Haptic presets on a game controller's rumble motors (SDL). Without a controller that can
// rumble nothing is felt; one plugged in later is found within a second.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/haptics/HapticsDevice.h"

namespace tt {

class SdlRumble final : public HapticsDevice {
public:
    /// Starts SDL's game-controller support; null, with the reason in `error`, when it fails.
    static std::unique_ptr<SdlRumble> Create(std::string* error);
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    const char* Kind() const override { return "rumble"; }
    void Play(HapticPreset preset) override;
    void Pump() override;
    /// Whether a controller that can rumble is open.
    bool HasController() const { return controller != nullptr; }

private:
    struct Due {
        std::uint64_t atMs;
        HapticPulse pulse;
    };
    SdlRumble() = default;
    void FindController();

    void* controller = nullptr;  // SDL_GameController, kept out of the header
    std::vector<Due> due;
    std::uint64_t nextSearchMs = 0;
};

}  // namespace tt
