/*
 * Fingerprints a file by running 64-bit FNV-1a over its bytes, so equal bytes give equal text
 * whatever the path.
 */
#include "app/session/ContentHash.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tt {

std::string ContentFileHash(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it) {
        // The cast keeps bytes above 127 from sign-extending into the upper bits.
        hash = (hash ^ static_cast<unsigned char>(*it)) * 0x100000001b3ULL;
    }
    char text[32];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace tt
