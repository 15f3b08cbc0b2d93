// The platform's services for one run (an audio device, a haptics device, a scene's physics),
// provided by whoever makes them and found by components through the interface they need. The
// interfaces live in their own folders (platform/audio/, platform/haptics/, ...); the core knows
// none of them. The registry owns nothing: a provider keeps its service alive while it is
// registered, and withdraws it before it goes.
//
//   // app/: the device for the whole run
//   OpenAlAudio audio;                                  // implements tt::AudioDevice
//   engine.Services().Provide<AudioDevice>(audio);
//   // game/: a component reaches it through its interface, and does without when there is none
//   if (AudioDevice* device = GetEngine().Services().Find<AudioDevice>()) { device->Play(...); }
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

namespace tt {

class ServiceRegistry {
public:
    /// Registers `service` as the one `Interface`, replacing any earlier one.
    template <class Interface>
    void Provide(Interface& service) {
        const Key key = KeyOf<Interface>();
        for (auto& entry : services) {
            if (entry.first == key) {
                entry.second = &service;
                return;
            }
        }
        services.emplace_back(key, &service);
    }

    /// Removes the `Interface`; nothing happens when there is none.
    template <class Interface>
    void Withdraw() {
        std::erase_if(services, [key = KeyOf<Interface>()](const auto& entry) { return entry.first == key; });
    }

    /// The `Interface` provided, or null.
    template <class Interface>
    Interface* Find() const {
        const Key key = KeyOf<Interface>();
        for (const auto& entry : services) {
            if (entry.first == key) {
                return static_cast<Interface*>(entry.second);
            }
        }
        return nullptr;
    }

private:
    using Key = const void*;
    /// One address per interface type for the whole program.
    template <class Interface>
    static Key KeyOf() {
        static_assert(!std::is_const_v<Interface> && !std::is_volatile_v<Interface>, "name the interface itself");
        static const char key = 0;
        return &key;
    }

    std::vector<std::pair<Key, void*>> services;
};

}  // namespace tt
