// The values of a store held in memory, by key: the in-memory store's whole content and the
// browser store's copy for reads. One value per key: writing a string where an int was
// replaces it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/KeyValueStore.h"

namespace tt {

class StoreValues {
public:
    using Value = std::variant<int, std::string>;

    /// 0 when absent or a string.
    int GetInt(std::string_view key) const;
    /// "" when absent or an integer.
    std::string GetString(std::string_view key) const;
    bool Has(std::string_view key) const { return values.find(key) != values.end(); }
    void Set(std::string_view key, Value value) { values.insert_or_assign(std::string(key), std::move(value)); }
    void Delete(std::string_view key);
    /// In key order.
    std::vector<StoreEntry> Entries() const;

private:
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace tt
