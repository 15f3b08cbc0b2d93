#include "platform/audio/ClipLengthCache.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace tt {

namespace {

// The first line; a cache written by another layout of lines is ignored, not misread.
constexpr std::string_view header = "tosstide clip lengths 1";
// A cache past this many clips starts again rather than growing without end.
constexpr std::size_t maxEntries = 4096;

std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

/// A clip's bytes eight at a time, each word mixed in by a multiply and a shift (a change of
/// any bit moves the whole hash); the size is part of the key beside it.
std::uint64_t HashOfBytes(std::string_view bytes) {
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
        hash ^= hash >> 32;
    };
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    mix(tail);
    return hash;
}

std::string EntryText(std::size_t size, std::uint64_t hash, const ClipLength& length) {
    char text[128];
    std::snprintf(text, sizeof text, "%zu %016" PRIx64 " %d %d %zu", size, hash, length.sampleRate, length.channels,
                  length.frames);
    return text;
}

}  // namespace

ClipLengthCache::ClipLengthCache(std::filesystem::path file_) : file(std::move(file_)) { Read(); }

std::shared_ptr<ClipLengthCache> ClipLengthCache::ForUser() {
#ifdef __EMSCRIPTEN__
    return nullptr;  // the page's files last only as long as the page
#else
    static const std::shared_ptr<ClipLengthCache> cache = []() -> std::shared_ptr<ClipLengthCache> {
        std::filesystem::path folder;
        if (const char* dir = std::getenv("TOSSTIDE_CONTENT_CACHE")) {
            if (*dir == '\0') {
                return nullptr;
            }
            folder = dir;
        } else if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
            folder = std::filesystem::path(xdg) / "tosstide" / "content";
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
            folder = std::filesystem::path(home) / ".cache" / "tosstide" / "content";
        } else {
            return nullptr;
        }
        return std::make_shared<ClipLengthCache>(folder / "clip-lengths.txt");
    }();
    return cache;
#endif
}

std::optional<ClipLength> ClipLengthCache::Find(std::string_view bytes) const {
    const std::lock_guard lock(mutex);
    if (const auto found = entries.find(KeyOf(bytes)); found != entries.end()) {
        return found->second;
    }
    return std::nullopt;
}

void ClipLengthCache::Keep(std::string_view bytes, const ClipLength& length) {
    const std::lock_guard lock(mutex);
    if (entries.size() >= maxEntries) {
        entries.clear();
    }
    entries[KeyOf(bytes)] = length;
    Write();
}

std::size_t ClipLengthCache::Size() const {
    const std::lock_guard lock(mutex);
    return entries.size();
}

ClipLengthCache::Key ClipLengthCache::KeyOf(std::string_view bytes) { return {bytes.size(), HashOfBytes(bytes)}; }

void ClipLengthCache::Read() {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream lines(text);
    std::string line;
    std::map<Key, ClipLength> read;
    bool isWhole = std::getline(lines, line) && line == header;
    while (isWhole && std::getline(lines, line)) {
        // "<bytes> <hash> <rate> <channels> <frames> <check>", the check a hash of what is before it.
        const std::size_t lastSpace = line.rfind(' ');
        std::size_t size = 0;
        std::uint64_t hash = 0;
        std::uint64_t check = 0;
        ClipLength length;
        int used = 0;
        isWhole = lastSpace != std::string::npos &&
                  std::sscanf(line.c_str(), "%zu %16" SCNx64 " %d %d %zu %16" SCNx64 "%n", &size, &hash, &length.sampleRate,
                              &length.channels, &length.frames, &check, &used) == 6 &&
                  static_cast<std::size_t>(used) == line.size() &&
                  EntryText(size, hash, length) == std::string_view(line).substr(0, lastSpace) &&
                  check == Fnv1a(std::string_view(line).substr(0, lastSpace)) && length.sampleRate > 0 &&
                  (length.channels == 1 || length.channels == 2) && length.frames > 0;
        if (isWhole) {
            read[{size, hash}] = length;
        }
    }
    // Every line ends with a line end: a file cut short shows even where the cut leaves a line
    // that reads.
    isWhole = isWhole && text.back() == '\n';
    if (isWhole) {
        entries = std::move(read);
    } else {
        wasBroken = true;
    }
}

void ClipLengthCache::Write() const {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::string text(header);
    text += '\n';
    for (const auto& [key, length] : entries) {
        const std::string entry = EntryText(key.first, key.second, length);
        char check[24];
        std::snprintf(check, sizeof check, " %016" PRIx64 "\n", Fnv1a(entry));
        text += entry;
        text += check;
    }
    // Processes that play side by side may write at once: each its own file, renamed over.
    std::filesystem::path written = file;
    written += ".new." + std::to_string(getpid());
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            out.close();
            std::filesystem::remove(written, error);
            return;
        }
    }
    std::filesystem::rename(written, file, error);
    if (error) {
        std::filesystem::remove(written, error);
    }
}

}  // namespace tt
