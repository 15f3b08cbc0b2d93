/*
 * Turns a clip name into a shared, loaded clip. A name goes through the map of loaded clips, the
 * name check and the arrival check before its file is read. Devices that play samples decode the
 * file; those that only keep time read its length, for Ogg files through the length cache when one
 * is set. A failed load throws before anything is stored, so asking again tries again.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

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
    const std::filesystem::path file = clipFolder / std::string(name);
    // Only Ogg clips: setting their decoder up is what a length costs; a WAV's length is cheap.
    const bool isCached = !PlaysSamples() && lengthCache != nullptr && file.extension() == ".ogg";
    auto clip = std::make_shared<const AudioClip>(isCached ? LengthOnly(file, std::string(name))
                                                           : LoadClipFile(file, std::string(name), !PlaysSamples()));
    // The backend gets the very object that is stored and shared, so it may key its own copy by
    // this address. If it throws, the clip is not stored.
    OnClipLoaded(*clip);
    clips.emplace(std::string(name), clip);
    return clip;
}

bool AudioDevice::IsClipArriving(std::string_view name) const {
    return AreFilesArriving() && IsFileArriving(clipFolder / std::string(name));
}

// Needs lengthCache to be set, which Clip checks. The whole file is read because the cache is
// keyed by its bytes; a hit then skips the decoder and leaves the samples empty.
AudioClip AudioDevice::LengthOnly(const std::filesystem::path& file, std::string name) {
    std::error_code error;
    // Opening at the end makes tellg() give the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!std::filesystem::is_regular_file(file, error) || !in) {
        return LoadOggClip(file, std::move(name), true);  // says why
    }
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return LoadOggClip(file, std::move(name), true);
    }
    if (const std::optional<ClipLength> known = lengthCache->Find(bytes)) {
        AudioClip clip;
        clip.name = std::move(name);
        clip.sampleRate = known->sampleRate;
        clip.channels = known->channels;
        clip.frames = known->frames;
        return clip;
    }
    AudioClip clip = ReadOggClip(bytes, file, std::move(name), true);
    // Reached only when the read did not throw, so bad files are not kept.
    lengthCache->Keep(bytes, {clip.sampleRate, clip.channels, clip.frames});
    return clip;
}

std::string AudioDevice::ClipNameFault(std::string_view name) {
    if (name.empty()) {
        return "names no file";
    }
    const std::filesystem::path path{std::string(name)};
    // Joining an absolute path to the clip folder would replace the folder rather than extend it.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return "must be a path inside the content folder, not an absolute one";
    }
    // Whole path parts are compared: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : path) {
        if (part == "..") {
            return "must stay inside the content folder (no '..')";
        }
    }
    return {};
}

}  // namespace tt
