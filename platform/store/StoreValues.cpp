/*
 * Looks up, removes and lists typed values in one ordered map, where a missing key or a value of
 * the other type reads as a default instead of failing.
 */
#include "platform/store/StoreValues.h"

namespace tt {

int StoreValues::GetInt(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return 0;
    }
    // get_if gives null for a string held here, where std::get would throw.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : 0;
}

std::string StoreValues::GetString(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return {};
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

void StoreValues::Delete(std::string_view key) {
    // Deleting an absent key does nothing. The lookup takes the string_view directly because the
    // map compares with std::less<>.
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
    }
}

std::vector<StoreEntry> StoreValues::Entries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        entries.push_back({key, value});
    }
    return entries;
}

}  // namespace tt
