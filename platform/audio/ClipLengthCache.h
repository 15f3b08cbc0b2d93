// What a length-only read of a clip found (its rate, channels and frames), kept on disk by the
// bytes of the file it came from: a device that only keeps time then need not set a decoder up
// for every clip a sound list names. An entry applies only to a file of the same size and hash,
// so a changed file is read again; a cache file that does not read back whole is ignored and
// written afresh. Only clips that read well are kept: a bad one is read, and refused, every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tt {

struct ClipLength {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0;

    bool operator==(const ClipLength&) const = default;
};

class ClipLengthCache {
public:
    /// Reads `file` when it exists (a missing one is an empty cache).
    explicit ClipLengthCache(std::filesystem::path file);

    /// The cache under TOSSTIDE_CONTENT_CACHE, else the user's cache folder ($XDG_CACHE_HOME or
    /// ~/.cache, in "tosstide/content"), one per process, shared by its sessions; none when TOSSTIDE_CONTENT_CACHE is set
    /// but empty, or no folder is known.
    static std::shared_ptr<ClipLengthCache> ForUser();

    /// What the clip of these bytes was found to be, if a read of the same bytes was kept.
    std::optional<ClipLength> Find(std::string_view bytes) const;
    /// Keeps what a read of `bytes` found and writes the cache file (whole, then renamed into
    /// place, so a reader never sees half of it). A failed write only loses the entry.
    void Keep(std::string_view bytes, const ClipLength& length);

    /// True when the file was there but did not read back whole (and was ignored).
    bool WasBroken() const { return wasBroken; }
    std::size_t Size() const;

private:
    using Key = std::pair<std::size_t, std::uint64_t>;  ///< the bytes' count and hash
    static Key KeyOf(std::string_view bytes);
    void Read();
    void Write() const;

    std::filesystem::path file;
    mutable std::mutex mutex;  ///< one cache serves every session of the process
    std::map<Key, ClipLength> entries;
    bool wasBroken = false;
};

}  // namespace tt
