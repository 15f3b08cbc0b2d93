#include "platform/audio/AudioDevice.h"

#include <stdexcept>

#include "platform/core/ArrivingFiles.h"

namespace tt {

AudioDevice::AudioDevice(std::filesystem::path clipFolder_) : clipFolder(std::move(clipFolder_)) {}

AudioDevice::~AudioDevice() = default;

std::shared_ptr<const AudioClip> AudioDevice::Clip(std::string_view name) {
    if (const auto found = clips.find(name); found != clips.end()) {
        return found->second;
    }
    if (const std::string fault = ClipNameFault(name); !fault.empty()) {
        throw std::runtime_error("clip '" + std::string(name) + "': " + fault);
    }
    if (IsClipArriving(name)) {
        throw FileArriving(clipFolder / std::string(name));
    }
    auto clip =
        std::make_shared<const AudioClip>(LoadClipFile(clipFolder / std::string(name), std::string(name), !PlaysSamples()));
    OnClipLoaded(*clip);
    clips.emplace(std::string(name), clip);
    return clip;
}

bool AudioDevice::IsClipArriving(std::string_view name) const {
    return AreFilesArriving() && IsFileArriving(clipFolder / std::string(name));
}

std::string AudioDevice::ClipNameFault(std::string_view name) {
    if (name.empty()) {
        return "names no file";
    }
    const std::filesystem::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return "must be a path inside the content folder, not an absolute one";
    }
    for (const auto& part : path) {
        if (part == "..") {
            return "must stay inside the content folder (no '..')";
        }
    }
    return {};
}

}  // namespace tt
