/*
 * Keeps ints and texts in one map in memory, each under its key together with its type. Setting a
 * key replaces both value and type, and reading never adds a key.
 */
#include "platform/store/MemoryStore.h"

namespace tt {

int MemoryStore::GetInt(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return 0;
    }
    const int* value = std::get_if<int>(&found->second);
    // A key that holds a text reads as 0 here, just as a missing one does; GetString likewise
    // gives an empty text for an int.
    return value ? *value : 0;
}

std::string MemoryStore::GetString(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return {};
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string();
}

bool MemoryStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryStore::SetInt(std::string_view key, int value) { values.insert_or_assign(std::string(key), value); }

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryStore::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
    }
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> entries;
    for (const auto& [key, value] : values) {
        entries.push_back({key, value});
    }
    return entries;
}

}  // namespace tt
