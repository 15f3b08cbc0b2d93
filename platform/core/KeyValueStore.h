// The persistent key-value store of integers and strings, as the game sees it (the SQLite file
// and the in-memory store of tests are in platform/store/). An absent key reads as 0 or "";
// every write reaches its backing storage before the call returns.
#pragma once

#include <string>
#include <string_view>

namespace tt {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    /// The integer under `key`, or 0 when absent (or stored as a string).
    virtual int GetInt(std::string_view key) const = 0;
    /// The string under `key`, or "" when absent (or stored as an integer).
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    /// Writes go through at once; there is no explicit save.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace tt
